#include "tests/support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <QThreadPool>
#include <cstdlib>

#include "platform/Analytics/AnalyticsClient.h"
#include "platform/AppData/ApplicationData.h"

namespace Brightmere::Test {

namespace {
// The home's own variables, and the buses' that a test may point elsewhere
// (a test without a session bus): all come back as they were.
constexpr const char* kVars[] = {
    "XDG_DATA_HOME", "XDG_CONFIG_HOME",          "XDG_CACHE_HOME",         "XDG_RUNTIME_DIR",
    "HOME",          "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"};

// How long the pool's work may still take once its test is through.
constexpr int kPoolEndsMs = 30000;

// A fault of the test that used the home; outside a gtest test (the QML
// tests), a message in the log.
void Fault(const QString& why) {
    if (::testing::UnitTest::GetInstance()->current_test_info()) ADD_FAILURE() << why.toStdString();
    else qCritical("%s", qPrintable(why));
}
} // namespace

TempHome::TempHome() {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    for (const char* v : kVars) {
        const char* old = std::getenv(v);
        saved_[v] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    const std::pair<const char*, QString> values[] = {
        {"XDG_DATA_HOME", DataHome()},
        {"XDG_CONFIG_HOME", ConfigHome()},
        {"XDG_CACHE_HOME", CacheHome()},
        {"XDG_RUNTIME_DIR", RuntimeDir()},
        {"HOME", Home()},
    };
    for (const auto& [name, path] : values) {
        QDir().mkpath(path);
        setenv(name, path.toLocal8Bit().constData(), 1);
    }
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Settings stores opened in another home are not this home's.
    Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
}

TempHome::~TempHome() {
    // The analytics client keeps its queue and upload lock in this home: it
    // ends before the home goes, so no round of it writes there afterwards,
    // and the next home's start-up starts it in that one.
    Quorvel::BrightmereApp::Platform::Analytics::AnalyticsClient::Stop();
    // So are the settings stores: the next use opens them in the home of that time.
    Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
    // Work on the pool reads this home's paths and stores: it ends before the
    // home goes, however long it takes on a loaded machine.
    if (!QThreadPool::globalInstance()->waitForDone(kPoolEndsMs))
        Fault(QStringLiteral("work on the thread pool still ran %1 s after its test").arg(kPoolEndsMs / 1000));
    for (const auto& [name, value] : saved_) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    // Nothing writes here once the test and its work are through: a file the
    // removal leaves was made by a writer that outlived them, and is named.
    // Folders left empty are not: a file that went by itself meanwhile (a
    // database's log removed as its last connection closes) fails its removal
    // and so keeps every folder above it.
    const QString root = Root();
    dir_.remove();
    if (QFileInfo::exists(root)) {
        QStringList files;
        for (QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            files << QDir(root).relativeFilePath(it.next());
        if (!files.isEmpty())
            Fault(QStringLiteral("the test home was written to as it was removed: ") + files.join(QStringLiteral(", ")));
        QDir(root).removeRecursively();
    }
}

QString TempHome::MakeDir(const QString& relative) const {
    QString path = QDir(Root()).filePath(relative);
    QDir().mkpath(path);
    return path;
}

} // namespace Brightmere::Test
