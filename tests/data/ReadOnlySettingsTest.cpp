#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Settings/GeneralSettingsContainer.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "tests/data/SettingsTestSupport.h"
#include "tests/support/TestChild.h"

using namespace Quorvel::BrightmereApp;
using Core::Enums::PrivacyMode;
using Data::Containers::GeneralSettingsContainer;
using Data::Enums::ApplicationTheme;
using Platform::AppData::ApplicationData;

namespace {
constexpr uid_t kNobody = 65534;
class ReadOnlySettingsTest : public Brightmere::Test::SettingsTest {};
} // namespace

// Run by the test below in a folder it may not write to; root writes
// anywhere, so the child then acts as nobody.
TEST(ReadOnlySettingsChild, DISABLED_ReadsWorkAndWritesFailClearly) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::setgid(kNobody), 0);
        ASSERT_EQ(::setuid(kNobody), 0);
    }
    GeneralSettingsContainer general;
    EXPECT_EQ(general.ApplicationTheme(), ApplicationTheme::Dark);
    EXPECT_FALSE(general.IsDonationMenuActivated()); // roaming, through the roaming choice
    EXPECT_EQ(general.PrivacyMode(), PrivacyMode::Full); // never stored: the default, not written
    EXPECT_EQ(general.Audience(), "beta");
    for (const auto& write : std::initializer_list<std::function<void()>>{
             [&] { general.SetApplicationTheme(ApplicationTheme::Light); },
             [&] { general.SetIsDonationMenuActivated(true); },
             [&] { general.SetAudience(QString()); }}) {
        try {
            write();
            ADD_FAILURE() << "a write went through";
        } catch (const Platform::IOException& e) {
            EXPECT_TRUE(e.Message().contains("cannot be written: its folder is read-only")) << qPrintable(e.Message());
        }
    }
    EXPECT_EQ(general.ApplicationTheme(), ApplicationTheme::Dark);
}

TEST_F(ReadOnlySettingsTest, AReadOnlyConfigFolderIsReadAndRefusesWritesClearly) {
    {
        GeneralSettingsContainer general;
        general.SetApplicationTheme(ApplicationTheme::Dark);
        general.SetIsDonationMenuActivated(false);
        general.SetAudience("beta");
    }
    ApplicationData::CloseCurrent(); // the last connection folds the journals in
    const QString folder = Platform::Paths::ConfigDir();
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(files, (QStringList{"local.db", "roaming.db"}));
    if (::geteuid() == 0) {
        // The child acts as nobody: the folders on the way are open to it, the config folder is its own.
        for (const QString& up : {Home().Root(), Home().ConfigHome()}) ::chmod(QFile::encodeName(up).constData(), 0711);
        for (const QString& own : {folder, folder + "/local.db", folder + "/roaming.db"})
            ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    bool passed = false;
    {
        Brightmere::Test::TestChild child(QStringLiteral("ReadOnlySettingsChild.DISABLED_ReadsWorkAndWritesFailClearly"));
        passed = child.Passed();
        if (!passed) ADD_FAILURE() << child.Output().toStdString();
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_TRUE(passed);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), files); // nothing made or moved
}

// The window goes on with a store it cannot open or write: it reads what it
// can, its writes are refused without failing it, and it is told once per
// store, with the database's path and the reason.
TEST_F(ReadOnlySettingsTest, AProcessThatGoesOnReadsDefaultsAndIsToldOnceWhenAStoreCannotBeOpened) {
    ApplicationData::CloseCurrent();
    const QString folder = Platform::Paths::ConfigDir();
    struct Case {
        const char* name;
        std::function<void()> spoil;
        QString reason;
    };
    std::unique_ptr<Platform::Sqlite::Database> holder; // another program's connection, held through a case
    const std::vector<Case> cases{
        {"a folder where the database goes", [&] { QDir().mkpath(folder + "/roaming.db"); },
         "it is a folder, not a file"},
        {"a database locked by another program",
         [&] {
             Platform::Sqlite::Database::Options options;
             options.wal = false;
             holder = std::make_unique<Platform::Sqlite::Database>(folder + "/roaming.db", options);
             holder->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_schema;");
         },
         "another program holds it locked"},
    };
    std::vector<std::pair<QString, QString>> reports;
    ApplicationData::SetReportHandler([&](const Platform::Exception& e) {
        reports.emplace_back(e.GetData().value("Path").value_or(QVariant()).toString(),
                             e.GetData().value("Reason").value_or(QVariant()).toString());
    });
    ApplicationData::SetGoOnWithoutWritableStores(true);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        reports.clear();
        ApplicationData::CloseCurrent();
        holder.reset();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        tc.spoil();
        GeneralSettingsContainer general;
        EXPECT_TRUE(general.IsDonationMenuActivated()); // roaming: the default, stored nowhere
        general.SetIsDonationMenuActivated(false);      // refused, and the window goes on
        EXPECT_TRUE(general.IsDonationMenuActivated());
        general.SetApplicationTheme(ApplicationTheme::Dark); // the local store still works
        EXPECT_EQ(general.ApplicationTheme(), ApplicationTheme::Dark);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, folder + "/roaming.db");
        EXPECT_EQ(reports[0].second, tc.reason);
    }
    ApplicationData::SetGoOnWithoutWritableStores(false);
    ApplicationData::SetReportHandler(nullptr);
    ApplicationData::CloseCurrent();
    holder.reset();
    // Any other process fails as before: a run on defaults would undo the user's choices.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/roaming.db");
    EXPECT_THROW(ApplicationData::Current(), Platform::Sqlite::SqliteException);
}
