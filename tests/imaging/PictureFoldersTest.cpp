/*
 * Checks how the Bing, Spotlight and local picture providers obtain the folders they keep pictures
 * in. A table pairs each provider's folder name with an error code and an accessor, so two of the
 * tests run the same steps over all three. The first successful access settles the folder object
 * for the rest of the process, while a failed one is reported and tried again. A test must
 * therefore prepare the disk before it first calls an accessor.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "core/Telemetry.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp;
using Imaging::Providers::BingPictureProvider;
using Imaging::Providers::LocalPictureProvider;
using Imaging::Providers::WinSpotlightPictureProvider;
using Platform::Storage::StorageFolderPtr;

namespace {

struct Source {
    const char* folder;
    // A failed access is reported as "Exception_" plus this code, for example Exception_BPR003 for
    // Bing.
    const char* code;
    std::function<StorageFolderPtr()> get;
};

// The lambdas run only when a test calls get, so building this table at program start obtains no
// folder.
const Source kSources[] = {
    {"Bing", "BPR003", [] { return BingPictureProvider::StorageFolder(); }},
    {"WinSpotlight", "SPR004", [] { return WinSpotlightPictureProvider::StorageFolder(); }},
    {"LocalPic", "LRP002", [] { return LocalPictureProvider::StorageFolder(); }},
};

QString LocalFolder(const Brightmere::Test::TempHome& home) { return home.DataHome() + QStringLiteral("/brightmere"); }

} // namespace

// Each test runs in a process of its own, so the folders start unobtained.
using PictureFoldersTest = Brightmere::Test::TempHomeTest;

TEST_F(PictureFoldersTest, MadeInTheLocalFolderAndKept) {
    for (const auto& source : kSources) {
        const auto folder = source.get();
        ASSERT_NE(folder, nullptr) << source.folder;
        EXPECT_EQ(QDir::cleanPath(folder->Path()),
                  QDir::cleanPath(LocalFolder(Home()) + u'/' + QLatin1String(source.folder)));
        EXPECT_TRUE(QFileInfo(folder->Path()).isDir());
        EXPECT_EQ(source.get(), folder) << "the folder obtained first stays in use";
    }
}

TEST_F(PictureFoldersTest, AnExistingFolderIsOpenedWithWhatItHolds) {
    const QString bing = Home().MakeDir(QStringLiteral("data/brightmere/Bing"));
    QFile keep(bing + QStringLiteral("/kept.jpg"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    const auto folder = BingPictureProvider::StorageFolder();
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(QFile::exists(folder->Path() + QStringLiteral("/kept.jpg")));
}

TEST_F(PictureFoldersTest, AFailureIsReportedAndTriedAgain) {
    Core::Telemetry::SetPrivacyMode(Core::Enums::PrivacyMode::Full);
    QStringList reports;
    auto subscription =
        Core::Telemetry::CustomEventLogged().Subscribe([&](const Core::TelemetryEventArgs& e) { reports << e.Name; });

    for (const auto& source : kSources) {
        // A plain file where the folder belongs.
        const QString path = LocalFolder(Home()) + u'/' + QLatin1String(source.folder);
        // Opening the blocker creates no missing parent folders, so the local folder has to exist
        // first; mkpath also succeeds when it is already there.
        QDir().mkpath(LocalFolder(Home()));
        QFile blocker(path);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        // Cleared for each source, since the comparison below wants exactly one report.
        reports.clear();
        EXPECT_EQ(source.get(), nullptr) << source.folder;
        EXPECT_EQ(reports, QStringList{QStringLiteral("Exception_%1").arg(QLatin1String(source.code))});

        ASSERT_TRUE(QFile::remove(path));
        const auto folder = source.get();
        ASSERT_NE(folder, nullptr) << "tried again at the next access: " << source.folder;
        EXPECT_TRUE(QFileInfo(path).isDir());

        // Once obtained the same folder stays in use; removed since, it is made again.
        ASSERT_TRUE(QDir(path).removeRecursively());
        // The access itself remakes the directory, so it must come before the isDir check; the
        // object stays the same although its directory is new.
        EXPECT_EQ(source.get(), folder);
        EXPECT_TRUE(QFileInfo(path).isDir()) << "made again after it was removed: " << source.folder;
    }
    Core::Telemetry::SetPrivacyMode(Core::Enums::PrivacyMode::Disabled);
}

TEST_F(PictureFoldersTest, ThreadsAskingAtOnceGetTheSameFolder) {
    constexpr int threads = 8;
    // Sized up front, so each thread writes an element of its own, nothing reallocates and no lock
    // is needed.
    std::vector<StorageFolderPtr> seen(threads);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&seen, i] { seen[i] = WinSpotlightPictureProvider::StorageFolder(); });
    for (auto& t : pool) t.join();
    // Comes first because eight null pointers would also equal one another.
    ASSERT_NE(seen[0], nullptr);
    for (const auto& folder : seen) EXPECT_EQ(folder, seen[0]) << "one folder object for every thread";
}
