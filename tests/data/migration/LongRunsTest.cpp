#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "tests/data/RecordPicture.h"
#include "tests/data/migration/ContainerNames.h"
#include "tests/data/migration/OldStoreFixture.h"

// Stores as releases of data versions 0, 3, 12, 20 and 36 left them, migrated
// to the current version by the real registry, and the whole store compared
// afterwards: the check that the steps of all versions compose.
//
// The steps over pictures and files find no picture files here: their
// pictures are records only.

using namespace Brightmere::Test;
using namespace Brightmere::Test::Containers;
using namespace Quorvel::BrightmereApp;

namespace {

const QDateTime kNow(QDate(2024, 5, 10), QTime(12, 0), Qt::UTC);
const QDateTime kLastRun(QDate(2019, 3, 2), QTime(7, 0), Qt::UTC);
const QSizeF kLandscape(1920, 1080);
const QSizeF kPortrait(1080, 1920);

struct LongRun {
    const char* name;
    std::uint32_t from;
    StoredValues before;
    StoredValues after;
};

// A store of data version 3: picture records with their first keys, the
// daily archive's keys still named after Bing, the page as its position.
LongRun FromVersion3(const QString& missingFolder) {
    const OldRecord harbour{{"Title", "Harbour"},
                            {"PictureUri", "https://www.bing.com/th?id=Harbour_1920x1080.jpg"},
                            {"PicturePreviewUri", "https://www.bing.com/th?id=Harbour_400x240.jpg"},
                            {"PictureSize", kLandscape},
                            {"Copyright", "© Harbour"},
                            {"CopyrightLink", "https://www.bing.com/search?q=harbour"}};
    const OldRecord convertedHarbour{{"Title", "Harbour"},
                                     {"DefaultPictureUri", "https://www.bing.com/th?id=Harbour_1920x1080.jpg"},
                                     {"PictureSize", kLandscape},
                                     {"OptimalPictureSize", kLandscape},
                                     {"Description", "© Harbour"},
                                     {"PictureType", std::int32_t(0)},
                                     {"DescriptionLink", "https://www.bing.com/search?q=harbour"}};
    const OldRecord dunes{{"Title", "Dunes"},
                          {"PictureUri", "https://www.bing.com/th?id=Dunes_1920x1080.jpg"},
                          {"PictureSize", kLandscape},
                          {"Copyright", "© Dunes"},
                          {"CopyrightLink", "https://www.bing.com/search?q=dunes"}};
    const OldRecord convertedDunes{{"Title", "Dunes"},
                                   {"DefaultPictureUri", "https://www.bing.com/th?id=Dunes_1920x1080.jpg"},
                                   {"PictureSize", kLandscape},
                                   {"OptimalPictureSize", kLandscape},
                                   {"Description", "© Dunes"},
                                   {"PictureType", std::int32_t(0)},
                                   {"DescriptionLink", "https://www.bing.com/search?q=dunes"}};
    const OldRecord archive{{"Title", "Glacier"}, {"Copyright", "© Glacier"}};
    const OldRecord slideshowTask{{"Name", "SlideshowBackgroundTask"}, {"LastRun", kLastRun}};
    const OldRecord syncTask{{"Name", "SyncDailyBingImageBackgroundTask"}, {"LastRun", kLastRun}};
    return {"from version 3",
            3,
            {
                Local(kBg, "CurrentImage", harbour),
                Local(kBg, "SlideshowDirectory", "/p/A;;/p/B"),
                Local(kBg, "SlideshowLastPicture", "/p/A/1.jpg"),
                Roaming(kBg, "SelectedOption", std::int32_t(2)),
                Roaming(kBg, "PictureFitOption", std::int32_t(3)),
                // The lock screen's record of the daily picture, never converted before version 43.
                Local(kLs, "CurrentBingImage", dunes),
                Roaming(kLs, "PictureFitOption", std::int32_t(5)),
                Roaming(kBing, "IsAppTileUseDailyBingImage", true),
                Roaming(kBing, "IsAutosaveBingImage", true),
                Roaming(kBing, "AutosaveBingImagesDirectory", missingFolder),
                Roaming(kBing, "RegionalDailyBingImagesSource", std::int32_t(9999)),
                Roaming(kBing, "CurrentBingImage", archive),
                Local(kBing, "IsAutosaveImage", false), // a stale copy in the part not in use
                Roaming(kNet, "UseWiFiOnly", true),
                Local(kPage, "ShellPageSelectedSettings", std::int32_t(2)),
                Local(kGen, "OptimalPictureSize", kLandscape),
                Local(kTasks, "BackgroundTaskSlideshow", slideshowTask),
                Local(kTasks, "BackgroundTaskSyncDailyBingImage", syncTask),
            },
            {
                // Versions 4, 7, 13 and 41 on the record; it stays a Bing picture (15, 19, 38).
                Local(kBg, "CurrentImage", convertedHarbour),
                Local(kBg, "SlideshowDirectories", "/p/A;/p/B"),
                Local(kBg, "LastLocalPicture", "/p/A/1.jpg"),
                // One Bing picture that has not expired: the daily archive (34).
                Roaming(kBg, "SelectedOption", std::int32_t(1)),
                Roaming(kBg, "PictureFitOption", std::int32_t(0)),
                // Version 43 moves it and converts it as the run converted the others.
                Local(kLs, "CurrentImage", convertedDunes),
                Roaming(kLs, "PictureFitOption", std::int32_t(0)),
                Roaming(kBing, "IsAppTileUseDailyImage", true),
                Roaming(kBing, "IsAutosaveImage", true),
                // The folder moved at 12 cannot be reached: the Pictures library (30), stored as no value.
                Roaming(kBing, "RegionalDailyImagesSource", std::int32_t(0)),
                // Moved at 12, after versions 4 and 7 ran; converted by 13 and on.
                Local(kBing, "CurrentImage",
                      OldRecord{{"Title", "Glacier"}, {"Description", "© Glacier"}, {"PictureType", std::int32_t(0)}}),
                Roaming(kNet, "DoNotUseCellularConnection", true),
                Local(kPage, "ShellPageSelectedSettings", std::int32_t(4)),
                Local(kTasks, "BackgroundTaskSlideshow", slideshowTask),
                Local(kTasks, "BackgroundTaskSyncDailyPictures", syncTask),
            }};
}

// A store of data version 12: the archive's keys renamed, the records still
// with "Copyright" and no picture type.
LongRun FromVersion12(const QString& folder) {
    const OldRecord meadow{{"Title", "Meadow"},
                           {"DefaultPictureUri", "https://www.bing.com/th?id=Meadow_1920x1080.jpg"},
                           {"OptimalPictureSize", kLandscape},
                           {"Copyright", "© Meadow"}};
    const OldRecord describedMeadow{{"Title", "Meadow"},
                                    {"DefaultPictureUri", "https://www.bing.com/th?id=Meadow_1920x1080.jpg"},
                                    {"OptimalPictureSize", kLandscape},
                                    {"Description", "© Meadow"},
                                    {"PictureType", std::int32_t(0)}};
    const OldRecord syncTask{{"Name", "SyncDailyBingImageBackgroundTask"}, {"LastRun", kLastRun}};
    return {
        "from version 12",
        12,
        {
            Local(kBg, "CurrentImage", meadow),
            Local(kLs, "CurrentBingImage",
                  OldRecord{{"Title", "Old"}, {"Copyright", "© Old"}, {"CopyrightLink", "https://example.com/old"}}),
            Local(kLs, "CurrentImage", meadow),
            Local(kBing, "CurrentImage", meadow),
            Local(kBing, "AutosaveImagesDirectory", folder),
            Roaming(kBing, "RegionalDailyImagesSource", std::int32_t(7)),
            Roaming(kBg, "PictureFitOption", std::int32_t(4)),
            Roaming(kLs, "PictureFitOption", std::int32_t(1)),
            Local(kPage, "ShellPageSelectedSettings", "m_about"),
            Local(kTasks, "BackgroundTaskSyncDailyBingImage", syncTask),
        },
        {
            Local(kBg, "CurrentImage", describedMeadow),
            // Version 43 replaces the converted record by the old one, converted from 13 on.
            Local(kLs, "CurrentImage",
                  OldRecord{{"Title", "Old"},
                            {"Description", "© Old"},
                            {"PictureType", std::int32_t(0)},
                            {"DescriptionLink", "https://example.com/old"}}),
            Local(kBing, "CurrentImage", describedMeadow),
            Local(kBing, "AutosaveImagesDirectory", folder),
            Roaming(kBing, "RegionalDailyImagesSource", std::int32_t(7)),
            // Center and Fit stay; the targets no longer show the daily archive, so 44
            // applies nothing.
            Roaming(kBg, "PictureFitOption", std::int32_t(4)),
            Roaming(kLs, "PictureFitOption", std::int32_t(1)),
            // Read at 34 through the property, which stores the default when none is stored.
            Roaming(kBg, "SelectedOption", std::int32_t(6)),
            Roaming(kLs, "SelectedOption", std::int32_t(6)),
            Local(kPage, "ShellPageSelectedSettings", std::int32_t(1)),
            Local(kTasks, "BackgroundTaskSyncDailyPictures", syncTask),
        }};
}

// A store of data version 20: Windows Spotlight pictures with their native
// size, a slideshow picture, roaming switched off for the network.
LongRun FromVersion20() {
    const OldRecord spotlight{{"Title", "Cliffs"},
                              {"PictureType", std::int32_t(1)},
                              {"DefaultPictureUri", "https://img.example.com/a/b/cliffs.jpg"},
                              {"DefaultLandscapePictureUri", "https://img.example.com/a/b/cliffs.jpg"},
                              {"OptimalPictureSize", kPortrait},
                              {"NativePictureSize", kPortrait},
                              {"EndDate", kNow.addDays(-3)}};
    OldRecord sized = spotlight;
    sized.set("PictureSize", kPortrait);
    // Version 21 gives the Windows Spotlight records their identifiers.
    sized.set("PictureIds", QStringList{"cliffs.jpg", "cliffs.jpg"});
    OldRecord lockSized = spotlight;
    lockSized.remove("NativePictureSize");
    const OldRecord local{{"Title", "Garden"}, {"PictureType", std::int32_t(2)}};
    return {"from version 20",
            20,
            {
                Local(kSpot, "OptimalPictureSize", kPortrait),
                Local(kSpot, "CurrentImage", spotlight),
                Local(kLs, "CurrentImage", lockSized),
                Roaming(kLs, "SelectedOption", std::int32_t(4)),
                Roaming(kLs, "PictureFitOption", std::int32_t(0)),
                Local(kBg, "CurrentLocalImage", local),
                Local(kBg, "SelectedOption", std::int32_t(3)), // a stale copy
                Roaming(kBg, "SelectedOption", std::int32_t(3)),
                Roaming(kBg, "PictureFitOption", std::int32_t(2)),
                Local(kGen, "DisplaySize", QSizeF(2560, 1440)),
                Roaming(kNet, "RoamingState", false),
                Local(kNet, "UseWiFiOnly", false),
                Local(kPage, "ShellPageSelectedSettings", "m_winspotlight"),
            },
            {
                Local(kSpot, "OptimalPictureSize", kPortrait),
                Local(kSpot, "CurrentImage", sized),
                Local(kLs, "CurrentImage", sized),
                // Its Windows Spotlight picture expired three days ago: the option stays (34).
                Roaming(kLs, "SelectedOption", std::int32_t(4)),
                Roaming(kLs, "PictureFitOption", std::int32_t(0)),
                Local(kBg, "CurrentLocalImage",
                      OldRecord{{"Title", "Garden"},
                                {"PictureType", std::int32_t(2)},
                                {"OptimalPictureSize", QSizeF(2560, 1440)}}),
                Roaming(kBg, "SelectedOption", std::int32_t(3)),
                Roaming(kBg, "PictureFitOption", std::int32_t(2)),
                Local(kGen, "DisplaySize", QSizeF(2560, 1440)),
                Local(kNet, "DoNotUseCellularConnection", false),
                Local(kPage, "ShellPageSelectedSettings", std::int32_t(5)),
            }};
}

// A store of data version 36: copies in the parts not in use, the old
// description link, the targets' old record beside their current one.
LongRun FromVersion36() {
    const OldRecord spotlight{
        {"Title", "Cliffs"}, {"PictureType", std::int32_t(1)}, {"CopyrightLink", "https://example.com/cliffs"}};
    const OldRecord bing{
        {"Title", "Harbour"}, {"PictureType", std::int32_t(0)}, {"CopyrightLink", "https://example.com/harbour"}};
    return {"from version 36",
            36,
            {
                Local(kBg, "CurrentImage", spotlight),
                Local(kBg, "CurrentBingImage", bing),
                Roaming(kBg, "SelectedOption", std::int32_t(5)),
                Roaming(kBg, "PictureFitOption", std::int32_t(0)),
                Local(kBg, "PictureFitOption", std::int32_t(3)),
                Local(kBg, "DoNotUseCellularConnection", true),
                Roaming(kLs, "RoamingState", false),
                Local(kLs, "PictureFitOption", std::int32_t(0)),
                Roaming(kLs, "IsRandomSlideshow", true),
                Local(kSpot, "CurrentImage", spotlight),
                Local(kSpot, "IsAutosaveImage", true),
                Local(kSpot, "RegionalDailyImagesSource", std::int32_t(2)),
                Roaming(kBing, "RegionalDailyImagesSource", std::int32_t(9999)),
                Local(kBing, "RegionalDailyImagesSource", std::int32_t(9999)),
                Roaming(kNet, "DoNotUseCellularConnection", true),
                Local(kNet, "DoNotUseCellularConnection", false),
            },
            {
                // The old record replaces the current one, with the link key of 41.
                Local(kBg, "CurrentImage",
                      OldRecord{{"Title", "Harbour"},
                                {"PictureType", std::int32_t(0)},
                                {"DescriptionLink", "https://example.com/harbour"}}),
                Roaming(kBg, "SelectedOption", std::int32_t(5)),
                Roaming(kBg, "PictureFitOption", std::int32_t(0)),
                Local(kLs, "PictureFitOption", std::int32_t(0)),
                Local(kSpot, "CurrentImage",
                      OldRecord{{"Title", "Cliffs"},
                                {"PictureType", std::int32_t(1)},
                                {"DescriptionLink", "https://example.com/cliffs"},
                                {"NativePictureSize", kLandscape},
                                {"PictureSize", kLandscape}}),
                Local(kSpot, "RegionalDailyImagesSource", std::int32_t(2)),
                Roaming(kBing, "RegionalDailyImagesSource", std::int32_t(0)),
                Roaming(kNet, "DoNotUseCellularConnection", true),
                Local(kNet, "DoNotUseCellularConnection", false),
            }};
}

} // namespace

TEST_F(OldStoreTest, StoresOfEveryAgeEndAtTheCurrentVersionWithTheirSettingsConverted) {
    RecordPicture::InstallLoader();
    Platform::Clock::Set(std::make_shared<Platform::ManualClock>(kNow));
    const QString folder = Home().MakeDir("home/Pictures/Saved");
    const StoredValues fresh = {Local(kGen, "Audience", "insider"), Roaming(kBg, "SelectedOption", std::int32_t(2))};
    const std::vector<LongRun> runs = {
        {"from version 0, nothing to convert", 0, fresh, fresh},
        FromVersion3(Home().Root() + "/home/Pictures/Gone"),
        FromVersion12(folder),
        FromVersion20(),
        FromVersion36(),
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        FreshStore();
        WriteStored(run.before);

        EXPECT_FALSE(MigrateFrom(run.from));

        EXPECT_EQ(StoredVersion(), 45u);
        EXPECT_EQ(StoreLines(), Lines(run.after));
        EXPECT_TRUE(All("error:DME001").empty());
    }
    Platform::Clock::Set(nullptr);
    RecordPicture::RemoveLoader();
}
