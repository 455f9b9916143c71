/*
 * Runs single migration steps by name against a store and a local folder filled with old data,
 * then compares the store, a folder listing or a written file with the expected result. The
 * OldStoreTest fixture carries the flow: WriteStored puts in the old values,
 * RealStep(name).Run(version) performs one step as if coming from that version, and StoreLines
 * reads back what is left. Expected results also hold the values a step must leave alone, so a
 * step that removes or rewrites too much fails here too.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "data/migration/steps/StepSupport.h"
#include "platform/Paths.h"
#include "tests/data/migration/ContainerNames.h"
#include "tests/data/migration/OldStoreFixture.h"

using namespace Brightmere::Test;
using namespace Brightmere::Test::Containers;
using namespace Quorvel::BrightmereApp;
using Data::DataMigration::Migrations::Steps::GetPictureIdentifier;

namespace {

// The parent folder must exist already, hence the mkpath calls in the tests. A failed ASSERT here
// returns from this helper alone; the calling test goes on without the file.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Sorted by name, so the comparisons don't depend on the order in which the file system lists its
// entries.
QStringList Names(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

} // namespace

TEST(PictureIdentifierTest, TakesTheFolderOrTheFileNameOfTheAddress) {
    struct Case {
        const char* address;
        const char* identifier;
    };
    // With two or more folders in the path the file name is taken and the query dropped; with one
    // folder, that folder. Without a folder, or with http instead of https, the result is "1".
    const std::vector<Case> cases = {
        {"https://img.example.com/a/b/cliffs.jpg", "cliffs.jpg"},
        {"https://img.example.com/a/b/c/cliffs.jpg?w=1", "cliffs.jpg"},
        {"https://img.example.com/abc123/cliffs.jpg", "abc123"},
        {"https://img.example.com/cliffs.jpg", "1"},
        {"http://img.example.com/a/b/cliffs.jpg", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(GetPictureIdentifier(QUrl(QString::fromUtf8(c.address))), QString::fromUtf8(c.identifier));
    }
}

TEST_F(OldStoreTest, SpotlightRecordsGetTheirPictureIdsOnce) {
    const OldRecord fresh{{"PictureType", std::int32_t(1)},
                          {"DefaultPictureUri", "https://img.example.com/a/b/cliffs.jpg"},
                          {"DefaultLandscapePictureUri", "https://img.example.com/x/wide.jpg"}};
    OldRecord converted = fresh;
    // One identifier per address, the default picture first: /a/b/cliffs.jpg has two folders and
    // gives "cliffs.jpg", /x/wide.jpg has one and gives "x".
    converted.set("PictureIds", QStringList{"cliffs.jpg", "x"});
    OldRecord done = fresh;
    // These ids differ from what the addresses would give, so a step that computed them afresh
    // would show.
    done.set("PictureIds", QStringList{"kept", "kept"});
    OldRecord blank = fresh;
    blank.set("PictureIds", "  ");
    const OldRecord bing{{"PictureType", std::int32_t(0)}, {"DefaultPictureUri", "https://www.bing.com/a/b.jpg"}};
    const std::vector<CurrentPictureCase> cases = {
        {"without ids", fresh, converted},         {"ids already there", done, done},
        {"blank ids", blank, converted},           {"a daily-archive picture", bing, bing},
        {"no record", std::nullopt, std::nullopt},
    };
    ExpectCurrentPictureRewrites("V0021", {kBg, kLs}, cases, 20);
}

TEST_F(OldStoreTest, TheSpotlightStepListsOnlyNewIdentifiersAsUsed) {
    const OldRecord done{{"PictureType", std::int32_t(1)},
                         {"DefaultPictureUri", "https://img.example.com/a/b/cliffs.jpg"},
                         {"DefaultLandscapePictureUri", "https://img.example.com/a/b/cliffs.jpg"},
                         {"PictureIds", QStringList{"kept", "kept"}}};
    const QString used = Platform::Paths::LocalFolder() + "/WinSpotlight/Settings.dat";
    WriteStored({Local(kSpot, "CurrentImage", done)});
    RealStep("V0021_WinSpotlightMigration").Run(20);
    EXPECT_EQ(StoreLines({kSpot}), Lines({Local(kSpot, "CurrentImage", done)}));
    QFile kept(used);
    // The file may be absent or blank. It is opened inside the condition because the text can be
    // read only after that, and only if the file exists.
    EXPECT_TRUE(!kept.exists() || (kept.open(QIODevice::ReadOnly) && kept.readAll().trimmed().isEmpty()));

    FreshStore();
    OldRecord fresh = done;
    // Without its ids the same record counts as new. The file was absent or blank above, so the
    // text found below comes from these two runs.
    fresh.remove("PictureIds");
    WriteStored({Local(kSpot, "CurrentImage", fresh)});
    RealStep("V0021_WinSpotlightMigration").Run(20);
    RealStep("V0023_WinSpotlightMigration").Run(20);
    QFile listed(used);
    ASSERT_TRUE(listed.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(listed.readAll());
    EXPECT_TRUE(text.contains("cliffs.jpg")) << text.toStdString();
    EXPECT_TRUE(text.contains("a/b")) << text.toStdString();
}

TEST_F(OldStoreTest, SpotlightFileNamesLoseTheirDoubleDotsUntilANameIsTaken) {
    const QString folder = Platform::Paths::LocalFolder() + "/WinSpotlight";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"a..b.jpg", "c....d.png", "e.jpg", "f..g.txt"}) Touch(folder + "/" + name);

    // Coming from version 0 the step does nothing, although three names have double dots.
    RealStep("V0022_WinSpotlightMigration").Run(0);
    EXPECT_EQ(Names(folder), (QStringList{"a..b.jpg", "c....d.png", "e.jpg", "f..g.txt"}));

    RealStep("V0022_WinSpotlightMigration").Run(21);
    // Each pair of dots becomes one dot in a single pass: four dots in "c....d.png" leave two,
    // which are not shortened again. The .txt file keeps its name.
    EXPECT_EQ(Names(folder), (QStringList{"a.b.jpg", "c..d.png", "e.jpg", "f..g.txt"}));

    // "a.b.jpg" is taken: the step stops at the first file and the later ones keep their names.
    for (const char* name : {"a..b.jpg", "z..y.jpg"}) Touch(folder + "/" + name);
    EXPECT_ANY_THROW(RealStep("V0022_WinSpotlightMigration").Run(21));
    EXPECT_EQ(Names(folder), (QStringList{"a..b.jpg", "a.b.jpg", "c..d.png", "e.jpg", "f..g.txt", "z..y.jpg"}));
}

TEST_F(OldStoreTest, OldAnalyticsAndFeedbackLeftoversGo) {
    const QString local = Platform::Paths::LocalFolder();
    ASSERT_TRUE(QDir().mkpath(local + "/ApplicationInsights/sub"));
    ASSERT_TRUE(QDir().mkpath(local + "/Feedback/logs"));
    // A file two levels down makes sure the folder is removed with its contents, not just when
    // empty.
    Touch(local + "/Feedback/logs/a.txt");
    WriteStored({Local("AppInsight", "Id", "x"), Roaming("AppInsight", "Id", "x"),
                 Roaming("FeedbackSettings", "Sent", true), Local(kGen, "Audience", "insider")});

    RealStep("V0021_PreMigration").Run(20);
    RealStep("V0024_PreMigration").Run(20);
    RealStep("V0042_FeedbackDataMigration").Run(41);

    // The local AppInsight value goes while the roaming one of the same name stays.
    EXPECT_EQ(StoreLines(), Lines({Roaming("AppInsight", "Id", "x"), Local(kGen, "Audience", "insider")}));
    EXPECT_FALSE(QDir(local + "/ApplicationInsights").exists());
    EXPECT_FALSE(QDir(local + "/Feedback").exists());
    // Nothing left to remove is no failure.
    RealStep("V0021_PreMigration").Run(20);
    RealStep("V0042_FeedbackDataMigration").Run(41);
}

TEST_F(OldStoreTest, TheServicingTaskRecordIsCarriedOverUnderTheUpdatedName) {
    const OldRecord old{{"Name", "servicingcompletebackgroundtask"},
                        {"EntryPoint", "Brightmere.Tasks.ServicingCompleteBackgroundTask"},
                        {"LastRun", "2020"}};
    WriteStored({Local(kTasks, "BackgroundTaskServicing", old),
                 Local(kTasks, "BackgroundTaskUpdated", OldRecord{{"Name", "replaced"}})});

    RealStep("V0040_BackgroundTasksMigration").Run(39);

    // LastRun survives, so the old record is moved and two of its fields rewritten. The record
    // already stored as BackgroundTaskUpdated is replaced as a whole, not merged.
    EXPECT_EQ(StoreLines({kTasks}), Lines({Local(kTasks, "BackgroundTaskUpdated",
                                                 OldRecord{{"Name", "UpdatedBackgroundTask"},
                                                           {"EntryPoint", "Brightmere.Tasks.UpdatedBackgroundTask"},
                                                           {"LastRun", "2020"}})}));
}
