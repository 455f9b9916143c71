#include "platform/TaskHost/StateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include "platform/Exception.h"
#include "platform/Storage/AtomicFile.h"

Q_LOGGING_CATEGORY(lcTaskHostState, "brightmere.platform.taskhost.state")

namespace Quorvel::BrightmereApp::Platform::TaskHost {

void WriteStateFile(const QString& path, const QJsonDocument& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Storage::WriteFileAtomically(path, content.toJson(QJsonDocument::Compact));
}

void WriteStateFileOrWarn(const QString& path, const QJsonDocument& content, const char* what) {
    try {
        WriteStateFile(path, content);
    } catch (const Exception& e) {
        qCWarning(lcTaskHostState) << what << "cannot be written:" << e.Message();
    }
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
