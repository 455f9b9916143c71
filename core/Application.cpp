/*
 * Answers what this build is: its version in several forms, its processor architecture, its
 * release flight and whether it counts as a store install. Version parts come from the build
 * configuration, whereas the flight is looked up in the local settings on each call and decides
 * whether the build is stable. The one piece of shared state is a program version that can be set
 * at run time, guarded by a mutex.
 */
#include "core/Application.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <mutex>

#include "BuildConfig.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Paths.h"

namespace Quorvel::BrightmereApp::Core {

namespace {

// The four parts of the version, missing ones 0.
QStringList VersionParts() {
    QStringList parts = QString::fromUtf8(BuildConfig::AppVersion).split(QLatin1Char('.'));
    while (parts.size() < 4) parts << QStringLiteral("0");
    // A part that is not wholly a number becomes 0 and leading zeros go: "3.01-rc.7" gives 3, 0,
    // 7, 0.
    for (QString& p : parts) p = QString::number(p.toUInt());
    return parts.mid(0, 4);
}

// Removes the word wherever it occurs, in any case: "Stable" leaves nothing, "Stable-2" leaves
// "-2".
QString WithoutStable(const QString& flight) {
    QString rest = flight.trimmed();
    rest.remove(QStringLiteral("stable"), Qt::CaseInsensitive);
    return rest;
}

std::mutex g_programVersionLock;
QString g_programVersion;

} // namespace

// An empty stored version means none was set, so setting an empty one brings the build's version
// back. The copy is made under the lock.
QString Application::ProgramVersion() {
    std::lock_guard lock(g_programVersionLock);
    return g_programVersion.isEmpty() ? QString::fromUtf8(BuildConfig::AppVersion) : g_programVersion;
}

void Application::SetProgramVersion(const QString& version) {
    std::lock_guard lock(g_programVersionLock);
    g_programVersion = version;
}

// Built from the build's version alone; SetProgramVersion has no effect here.
QString Application::StoreVersion() {
    const QStringList p = VersionParts();
    return QStringLiteral("%1.%2.%3.%4").arg(p[0], p[1], p[2], p[3]);
}

QString Application::ShortStoreVersion() {
    const QStringList p = VersionParts();
    return QStringLiteral("%1.%2.%3").arg(p[0], p[1], p[2]);
}

// The architecture the program was compiled for, which can differ from that of the machine.
QString Application::BuildPlatform() {
    const QString arch = QSysInfo::buildCpuArchitecture();
    if (arch == QLatin1String("x86_64")) return QStringLiteral("X64");
    if (arch == QLatin1String("i386")) return QStringLiteral("X86");
    if (arch == QLatin1String("arm64")) return QStringLiteral("Arm64");
    if (arch == QLatin1String("arm")) return QStringLiteral("Arm");
    return QStringLiteral("Unknown");
}

// A non-blank Audience string wins and is returned untrimmed. A missing, blank or non-string one
// falls through to FlightID, where a stored none value means no flight.
std::optional<QString> Application::FlightIdentifier() {
    try {
        auto& local = Platform::AppData::ApplicationData::Current().LocalSettings();
        if (local.HasContainer(QStringLiteral("GeneralSettings"))) {
            auto audience = local.Lookup(QStringLiteral("GeneralSettings"), QStringLiteral("Audience"));
            if (audience && audience->type() == Platform::SettingsValueType::String &&
                !audience->toString().trimmed().isEmpty())
                return audience->toString();
        }
        if (local.HasContainer(QStringLiteral("WindowsFlightInfo"))) {
            auto flight = local.Lookup(QStringLiteral("WindowsFlightInfo"), QStringLiteral("FlightID"));
            if (flight) {
                if (flight->isNone()) return std::nullopt;
                return flight->displayText().trimmed();
            }
        }
    } catch (...) {
        // Read before anything else works: any failure means no flight.
    }
    return std::nullopt;
}

// No flight is stable, and so is one with nothing left beside "stable"; "beta" is not.
bool Application::IsStable() {
    const auto flight = FlightIdentifier();
    return !flight || WithoutStable(*flight).isEmpty();
}

// Only a directory of this name counts, not a plain file. Nothing is awaited, so the check runs on
// the caller's thread, and an exception gives false.
QCoro::Task<bool> Application::IsFromStoreAsync() {
    try {
        co_return QFileInfo(QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("_WinStoreSDK_Receipt_Cache")))
            .isDir();
    } catch (...) {
        co_return false;
    }
}

} // namespace Quorvel::BrightmereApp::Core
