#pragma once
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QThread>
#include <QTime>
#include <chrono>
#include <utility>

#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Infrastructure {
class RelayCommand;
}

namespace Quorvel::BrightmereApp::Pages {

// A view model's option list as QML sees it.
template <typename Item>
QList<QObject*> ObjectList(const QList<Item*>& items) {
    QList<QObject*> out;
    out.reserve(items.size());
    for (auto* item : items) out.append(item);
    return out;
}

// A stored time of day as the time pickers show it, and back.
inline QTime TimeOfDay(Platform::TimeSpan span) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(((ms % 86'400'000) + 86'400'000) % 86'400'000));
}
inline Platform::TimeSpan TimeSpanOf(const QTime& time) {
    return std::chrono::duration_cast<Platform::TimeSpan>(std::chrono::milliseconds(time.msecsSinceStartOfDay()));
}

// Runs `work` on the GUI thread: at once when already there, else queued on
// `context`'s thread (dropped when `context` goes first).
template <typename F>
void OnGuiThread(QObject* context, F&& work) {
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) work();
    else QMetaObject::invokeMethod(context, std::forward<F>(work), Qt::QueuedConnection);
}

// Registers the daily-picture sync task again, from the options now stored;
// not awaited.
void StartDailySyncRegistration(const QString& scope);

// The command of a page's system settings rows: its parameter is the key of
// the settings page ("SystemNetworkSettings" and the like). Owned by `owner`.
Infrastructure::RelayCommand* NewOpenSystemSettingCommand(QObject* owner);

} // namespace Quorvel::BrightmereApp::Pages
