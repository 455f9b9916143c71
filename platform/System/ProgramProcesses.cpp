#include "platform/System/ProgramProcesses.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>

namespace Quorvel::BrightmereApp::Platform::System {

namespace {

const char* const kPrograms[] = {"brightmere", "brightmere-task", "brightmere-taskhost"};
// Senders remembered; a bus with more callers than this is asked again.
constexpr std::size_t kKept = 256;

QString ExecutableOf(const QString& pid) {
    QString path = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // A program replaced by an update still runs from its old file.
    path.remove(QStringLiteral(" (deleted)"));
    return path;
}

bool IsProgramExecutable(const QString& path) {
    if (path.isEmpty()) return false;
    static const QString own = ExecutableOf(QStringLiteral("self"));
    if (path == own) return true;
    const QFileInfo file(path);
    if (file.absolutePath() != QFileInfo(own).absolutePath()) return false;
    for (const char* name : kPrograms)
        if (file.fileName() == QLatin1String(name)) return true;
    return false;
}

} // namespace

bool ProgramProcesses::IsProgramSender(const QDBusConnection& bus, const QString& sender) {
    if (sender.isEmpty() || !bus.isConnected()) return false;
    if (sender == bus.baseService()) return true;
    static std::mutex mutex;
    static std::map<QString, bool> known; // by unique name, never reused on one bus
    {
        std::lock_guard lock(mutex);
        if (auto it = known.find(bus.name() + QLatin1Char(' ') + sender); it != known.end()) return it->second;
    }
    const QDBusReply<uint> pid = bus.interface()->servicePid(sender);
    const bool ours = pid.isValid() && IsProgramExecutable(ExecutableOf(QString::number(pid.value())));
    std::lock_guard lock(mutex);
    if (known.size() >= kKept) known.clear();
    known.emplace(bus.name() + QLatin1Char(' ') + sender, ours);
    return ours;
}

} // namespace Quorvel::BrightmereApp::Platform::System
