#pragma once
#include <QByteArray>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace Brightmere::Test {

// The warnings of one logging category, from any thread, while it lives; the
// handler before it comes back however the case ends.
class WarningLog {
public:
    explicit WarningLog(const char* category) {
        category_ = category;
        lines_.clear();
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type != QtWarningMsg || !context.category || category_ != context.category) return;
            std::lock_guard lock(mutex_);
            lines_ << text;
        });
    }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    QStringList Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Those that contain `text`.
    QStringList Containing(const QString& text) const { return Lines().filter(text); }

private:
    QtMessageHandler previous_;
    static inline QByteArray category_;
    static inline std::mutex mutex_;
    static inline QStringList lines_;
};

} // namespace Brightmere::Test
