/*
 * Tests the Bing and Windows Spotlight settings side by side, since both are used through
 * IOnlineSourceSettingsContainer and share most of their rules. The first tests cover defaults,
 * picture sizes, the current image, telemetry and the move between roaming and local storage. The
 * later ones cover the auto-save folder, first as a stored text with its FolderMapEntry and then
 * as a real folder below the test's home directory. Telemetry events are collected beside the
 * snapshots, so a test can also tell whether a failure was reported.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "data/Settings.h"
#include "data/Settings/BingSettingsContainer.h"
#include "data/Settings/SettingsEvents.h"
#include "data/Settings/WinSpotlightSettingsContainer.h"
#include "platform/Exception.h"
#include "platform/Storage/FutureAccessList.h"
#include "platform/WaitFor.h"
#include "tests/data/RecordPicture.h"
#include "tests/data/SettingsTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Containers;
using Brightmere::Test::RecordPicture;
using Data::Enums::PersonalizationTarget;
using Data::Enums::TimeAlertOption;
using Data::Pictures::BingRegionalSource;
using Data::Pictures::PictureFormat;
using Data::Pictures::PictureType;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::TimeSpan;
using Platform::WaitFor;

namespace {
using Value = std::optional<SettingsValue>;
// Local and Roaming return an empty optional for a key that is not stored. Comparing with it tells
// an absent key from one that holds a default.
const Value Missing = std::nullopt;

class OnlineSourceSettingsTest : public Brightmere::Test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The privacy mode of Core::Telemetry is static, so it is set here and not left to
        // whatever ran before.
        Core::Telemetry::SetPrivacyMode(Core::Enums::PrivacyMode::Full);
        reports_ = Core::Telemetry::CustomEventLogged().Subscribe(
            [this](const Core::TelemetryEventArgs& e) { events << e.Name; });
        // Gives Bing's quality keys known sizes. The 1920 by 1200 of "auto" differs on purpose
        // from the general display size of 1920 by 1080, so a test can see which of the two a
        // picture size came from.
        Data::Pictures::PictureLoader::GetFormatAction = [](const QString& key) {
            if (key == "auto") return PictureFormat(key, 1920, 1200);
            if (key == "UHD") return PictureFormat(key, 3840, 2160);
            return PictureFormat(key);
        };
    }
    void TearDown() override {
        // Runs after every test although just one installs the loader. Doing it here removes the
        // loader even if that test ends early on a failed ASSERT.
        RecordPicture::RemoveLoader();
        SettingsTest::TearDown();
    }
    // Writes to the store beneath the containers. This can plant values of a type that the setters
    // do not take, and it leaves the containers' changed mark alone.
    static void Store(bool roaming, const QString& container, const QString& key, const SettingsValue& v) {
        auto& data = Platform::AppData::ApplicationData::Current();
        (roaming ? data.RoamingSettings() : data.LocalSettings()).Set(container, key, v);
    }
    // Creates the Pictures folder below the test's home. Tests about an account without that
    // folder must not call this.
    QString Pictures() {
        const QString path = Home().Home() + "/Pictures";
        QDir().mkpath(path);
        return path;
    }

    BingSettingsContainer bing;
    WinSpotlightSettingsContainer spotlight;
    // Names of the logged custom events, in order. Tests filter them for the exception codes of
    // the two sources.
    QStringList events;

private:
    Platform::Event<const Core::TelemetryEventArgs&>::Subscription reports_;
};

// The five values both sources roam, with the text their default is stored in.
const std::vector<std::pair<QString, SettingsValue>> SharedRoamingDefaults{
    {"IsAppTileUseDailyImage", SettingsValue(false)},
    {"IsThrowAlertWhenNewImageAvailableEnabled", SettingsValue(false)},
    {"IsAutosaveImage", SettingsValue(false)},
    {"AlertSelectedOption", SettingsValue(std::int32_t(0))},
    {"CustomTimeForAlert", SettingsValue(TimeSpan(std::chrono::hours(7)))},
};
// Kept apart from the shared list because Windows Spotlight must not have these keys; the tests
// check that they are missing there.
const std::vector<std::pair<QString, SettingsValue>> BingOnlyRoamingDefaults{
    {"RegionalDailyImagesSource", SettingsValue(std::int32_t(0))},
    {"PictureQualityLevelKey", SettingsValue("auto")},
};

// Called for its side effect: reading a value that is not stored writes its default back. The
// results are therefore thrown away.
void ReadAll(IOnlineSourceSettingsContainer& c) {
    c.IsAppTileUseDailyImage();
    c.IsThrowAlertWhenNewImageAvailableEnabled();
    c.IsAutoSaveImage();
    c.AlertSelectedOption();
    c.CustomTimeForAlert();
}
} // namespace

TEST_F(OnlineSourceSettingsTest, AFreshStoreWritesBackTheRoamingDefaults) {
    ReadAll(bing);
    EXPECT_EQ(bing.RegionalDailyImagesSource(), BingRegionalSource::Auto);
    EXPECT_EQ(bing.PictureQualityLevelKey(), "auto");
    ReadAll(spotlight);
    // The reads alone have marked both containers, because storing a default counts as a change.
    EXPECT_TRUE(bing.HasChanged());
    EXPECT_TRUE(spotlight.HasChanged());
    for (const auto& [key, stored] : SharedRoamingDefaults) {
        EXPECT_EQ(Roaming("BingSettings", key), stored) << key.toStdString();
        EXPECT_EQ(Roaming("WinSpotlightSettings", key), stored) << key.toStdString();
        EXPECT_EQ(Local("BingSettings", key), Missing) << key.toStdString();
    }
    for (const auto& [key, stored] : BingOnlyRoamingDefaults) {
        EXPECT_EQ(Roaming("BingSettings", key), stored) << key.toStdString();
        EXPECT_EQ(Roaming("WinSpotlightSettings", key), Missing) << key.toStdString();
    }
    // The key keeps its lower-case "s", unlike the property.
    EXPECT_EQ(Roaming("BingSettings", "IsAutoSaveImage"), Missing);
    // The folder is an exception to the rule above: its default entry is returned but not written,
    // and it belongs to the local store.
    EXPECT_EQ(bing.AutoSaveImagesDirectory(), (FolderMapEntry{"$v1-default", std::nullopt}));
    EXPECT_EQ(Local("BingSettings", "AutosaveImagesDirectory"), Missing);
}

TEST_F(OnlineSourceSettingsTest, StoredOptionsReadBackAndWrongTypesFail) {
    Store(true, "BingSettings", "RegionalDailyImagesSource", SettingsValue(std::int32_t(13)));
    Store(true, "BingSettings", "PictureQualityLevelKey", SettingsValue("UHD"));
    Store(true, "WinSpotlightSettings", "AlertSelectedOption", SettingsValue(std::int32_t(1)));
    Store(true, "WinSpotlightSettings", "CustomTimeForAlert", SettingsValue(TimeSpan(std::chrono::minutes(75))));
    EXPECT_EQ(bing.RegionalDailyImagesSource(), BingRegionalSource::ES);
    EXPECT_EQ(bing.PictureQualityLevelKey(), "UHD");
    EXPECT_EQ(spotlight.AlertSelectedOption(), TimeAlertOption::SpecificTime);
    EXPECT_EQ(spotlight.CustomTimeForAlert(), TimeSpan(std::chrono::minutes(75)));
    // Values of the right type are returned without being written back, so reading them leaves the
    // container unmarked.
    EXPECT_FALSE(bing.HasChanged());

    // Values of another type read as the defaults, and stay stored.
    Store(true, "BingSettings", "PictureQualityLevelKey", SettingsValue(std::int32_t(4)));
    EXPECT_FALSE(bing.PictureQualityLevelKey().isEmpty());
    EXPECT_EQ(Roaming("BingSettings", "PictureQualityLevelKey"), SettingsValue(std::int32_t(4)));
    Store(true, "WinSpotlightSettings", "IsAutosaveImage", SettingsValue("yes"));
    EXPECT_FALSE(spotlight.IsAutoSaveImage());
    EXPECT_EQ(Roaming("WinSpotlightSettings", "IsAutosaveImage"), SettingsValue("yes"));

    // A blank key removes the stored one, here an integer that the getter had refused to touch.
    // The next read then starts again from "auto".
    bing.SetPictureQualityLevelKey("  ");
    EXPECT_EQ(Roaming("BingSettings", "PictureQualityLevelKey"), Missing);
    EXPECT_EQ(bing.PictureQualityLevelKey(), "auto");
}

TEST_F(OnlineSourceSettingsTest, OptimalPictureSizeDefaultsAndItsEvent) {
    // The archive's default is the size of its quality's format: only the key is stored.
    EXPECT_EQ(bing.OptimalPictureSize(), QSizeF(1920, 1200));
    EXPECT_EQ(Roaming("BingSettings", "PictureQualityLevelKey"), SettingsValue("auto"));
    EXPECT_EQ(Local("BingSettings", "OptimalPictureSize"), Missing);
    // No size has been stored, so changing the quality key changes the answer at once, from 1920
    // by 1200 to 3840 by 2160.
    bing.SetPictureQualityLevelKey("UHD");
    EXPECT_EQ(bing.OptimalPictureSize(), QSizeF(3840, 2160));

    // Windows Spotlight follows the general display size.
    EXPECT_EQ(spotlight.OptimalPictureSize(), QSizeF(1920, 1080));
    // The new display size shows up in the Spotlight settings without being copied there, which is
    // why its own key is still missing below.
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(2560, 1440));
    EXPECT_EQ(spotlight.OptimalPictureSize(), QSizeF(2560, 1440));
    EXPECT_EQ(Local("WinSpotlightSettings", "OptimalPictureSize"), Missing);
    Store(false, "WinSpotlightSettings", "OptimalPictureSize", SettingsValue("3840x2160"));
    EXPECT_EQ(spotlight.OptimalPictureSize(), QSizeF(2560, 1440)); // not a size: missing

    // The earlier reads and the quality setter have touched the mark, so it is cleared before
    // checking that a new size leaves it alone.
    bing.SetHasChanged(false);
    snapshots.clear();
    bing.SetOptimalPictureSize(QSizeF(3840, 2160));
    EXPECT_EQ(Local("BingSettings", "OptimalPictureSize"), SettingsValue(QSizeF(3840, 2160)));
    EXPECT_FALSE(bing.HasChanged());
    // Setting the size sends an event of its own at once, with the numbers as metrics and no
    // properties, in place of the usual settings snapshot.
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].name, "SetOptimalImgSize.Bing");
    EXPECT_TRUE(snapshots[0].properties.empty());
    EXPECT_EQ(snapshots[0].metrics.value("Width"), 3840.0);
    EXPECT_EQ(snapshots[0].metrics.value("Height"), 2160.0);
    spotlight.SetOptimalPictureSize(QSizeF(1280, 720));
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].name, "SetOptimalImgSize.WinSpotlight");
    // Once a size of the right type is stored it wins over the display size, which is still 2560
    // by 1440.
    EXPECT_EQ(spotlight.OptimalPictureSize(), QSizeF(1280, 720));
}

TEST_F(OnlineSourceSettingsTest, CurrentImageIsOfTheSourcesKindAndAnnouncedForNoTarget) {
    RecordPicture::InstallLoader();
    std::vector<std::pair<PersonalizationTarget, std::shared_ptr<Data::Pictures::IPicture>>> seen;
    auto subscription = Data::SettingsEvents::PictureChanging().Subscribe(
        [&](const Data::Pictures::PictureChangingEventArgs& e) { seen.emplace_back(e.Target, e.Picture); });

    auto daily = RecordPicture::Of(PictureType::Bing, "Dunes");
    bing.SetCurrentImage(daily);
    EXPECT_EQ(Local("BingSettings", "CurrentImage"), SettingsValue(daily->Record()));
    ASSERT_TRUE(bing.CurrentImage());
    // The picture is compared by its title because the getter works from the stored record and
    // need not return the object that was set.
    EXPECT_EQ(std::dynamic_pointer_cast<RecordPicture>(bing.CurrentImage())->Title(), "Dunes");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, PersonalizationTarget::None);
    EXPECT_FALSE(bing.HasChanged());

    // The record is stored without an announcement, so seen stays at one entry. The getter gives
    // null because a Bing record is no valid current image for Spotlight.
    spotlight.SetCurrentImageCompositeValue(daily->Record()); // a record of the other kind
    EXPECT_EQ(spotlight.CurrentImage(), nullptr);
    EXPECT_EQ(seen.size(), 1u);

    // Setting null deletes the key and is still announced, with a null picture, so listeners learn
    // that the image is gone.
    bing.SetCurrentImage(nullptr);
    EXPECT_EQ(Local("BingSettings", "CurrentImage"), Missing);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, PersonalizationTarget::None);
    EXPECT_EQ(seen[1].second, nullptr);
}

TEST_F(OnlineSourceSettingsTest, SnapshotsSendSourceAndAlertEvents) {
    // Nothing has changed yet, so nothing is sent. The same call after a send, further down, also
    // stays silent because the first one has used up the change.
    bing.SendTelemetryData();
    EXPECT_TRUE(snapshots.empty());
    bing.SetRegionalDailyImagesSource(BingRegionalSource::JP);
    bing.SetIsAutoSaveImage(true);
    bing.SendTelemetryData();
    // One send gives two snapshots for a source: the general settings first, then the alert
    // settings under their own name.
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].name, "SetSettings.Bing");
    EXPECT_EQ(snapshots[0].properties.keys(), (std::vector<QString>{"IsRoamingEnabled", "IsAppTileUseDailyImage",
                                                                    "IsAutosaveImage", "RegionalDailyImageSource"}));
    EXPECT_EQ(snapshots[0].properties.value("IsAutosaveImage"), "True");
    // Enumerators are reported by name, although the store holds their numbers.
    EXPECT_EQ(snapshots[0].properties.value("RegionalDailyImageSource"), "JP");
    EXPECT_TRUE(snapshots[0].metrics.empty());
    EXPECT_EQ(snapshots[1].name, "SetSettings.Alert.Bing");
    EXPECT_EQ(snapshots[1].properties.keys(),
              (std::vector<QString>{"IsThrowAlertWhenNewImageAvailableEnabled", "AlertSelectedOption"}));
    EXPECT_EQ(snapshots[1].properties.value("AlertSelectedOption"), "Automatic");
    EXPECT_EQ(snapshots[1].metrics.keys(), std::vector<QString>{"CustomTimeForAlert"});
    // The alert time is reported in minutes: the default of 7 hours gives 420.
    EXPECT_EQ(snapshots[1].metrics.value("CustomTimeForAlert"), 420.0);
    bing.SendTelemetryData();
    EXPECT_EQ(snapshots.size(), 2u);

    spotlight.SetCustomTimeForAlert(TimeSpan(std::chrono::seconds(6 * 3600 + 30 * 60 + 30)));
    spotlight.SetAlertSelectedOption(TimeAlertOption::SpecificTime);
    spotlight.SendTelemetryData();
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(snapshots[2].name, "SetSettings.WinSpotlight");
    // Three properties against four for Bing, as Spotlight has no regional source to report.
    EXPECT_EQ(snapshots[2].properties.size(), 3u);
    EXPECT_EQ(snapshots[3].name, "SetSettings.Alert.WinSpotlight");
    EXPECT_EQ(snapshots[3].properties.value("AlertSelectedOption"), "SpecificTime");
    // Seconds survive as a fraction of a minute: 6 hours, 30 minutes and 30 seconds are 360 + 30 +
    // 0.5 = 390.5.
    EXPECT_EQ(snapshots[3].metrics.value("CustomTimeForAlert"), 390.5);
}

TEST_F(OnlineSourceSettingsTest, RoamingSwitchMovesSevenAndFiveValues) {
    bing.SetPictureQualityLevelKey("UHD");
    bing.SetIsAppTileUseDailyImage(true);
    bing.SetOptimalPictureSize(QSizeF(800, 600));
    // The size above and this folder belong to the local store from the start. They are set here
    // to show that the switch leaves them where they are.
    bing.SetAutoSaveImagesDirectory({"$v1-1", QString("/saved")});
    spotlight.SetIsThrowAlertWhenNewImageAvailableEnabled(true);
    // Setting the picture size has already sent an event, which must not be counted with those of
    // the switch.
    snapshots.clear();

    bing.SwitchContextualDataContainer(false);
    spotlight.SwitchContextualDataContainer(false);
    auto moved = SharedRoamingDefaults;
    for (const auto& [key, stored] : moved) {
        EXPECT_EQ(Roaming("BingSettings", key), Missing) << key.toStdString();
        // This asks whether the optional holds a value, not whether the stored value is true. Keys
        // that were never set must arrive as well, with their defaults.
        EXPECT_TRUE(Local("BingSettings", key)) << key.toStdString();
        EXPECT_EQ(Roaming("WinSpotlightSettings", key), Missing) << key.toStdString();
        EXPECT_TRUE(Local("WinSpotlightSettings", key)) << key.toStdString();
    }
    for (const auto& [key, stored] : BingOnlyRoamingDefaults) {
        EXPECT_EQ(Roaming("BingSettings", key), Missing) << key.toStdString();
        EXPECT_TRUE(Local("BingSettings", key)) << key.toStdString();
        EXPECT_EQ(Local("WinSpotlightSettings", key), Missing) << key.toStdString();
    }
    EXPECT_EQ(Local("BingSettings", "PictureQualityLevelKey"), SettingsValue("UHD"));
    EXPECT_EQ(Local("BingSettings", "IsAppTileUseDailyImage"), SettingsValue(true));
    EXPECT_EQ(Local("WinSpotlightSettings", "IsThrowAlertWhenNewImageAvailableEnabled"), SettingsValue(true));
    EXPECT_EQ(Local("BingSettings", "OptimalPictureSize"), SettingsValue(QSizeF(800, 600)));
    EXPECT_EQ(Local("BingSettings", "AutosaveImagesDirectory"), SettingsValue("/saved"));
    // The choice itself stays in the roaming store, under its own key, even when all the values
    // have moved to the local one.
    EXPECT_EQ(Roaming("BingSettings", "RoamingState"), SettingsValue(false));
    // Two sources with two snapshots each. The switch sends them without a call to
    // SendTelemetryData.
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(snapshots[0].name, "SetSettings.Bing");
    EXPECT_EQ(snapshots[0].properties.value("IsRoamingEnabled"), "False");
    EXPECT_EQ(snapshots[1].name, "SetSettings.Alert.Bing");
    EXPECT_EQ(snapshots[2].name, "SetSettings.WinSpotlight");

    // Switching to the store already in use does nothing, so no further snapshot appears.
    bing.SwitchContextualDataContainer(false);
    EXPECT_EQ(snapshots.size(), 4u);
    // The way back carries the values along too: the quality is still "UHD" and its local key is
    // gone, while the size remains local.
    bing.SwitchContextualDataContainer(true);
    EXPECT_EQ(bing.PictureQualityLevelKey(), "UHD");
    EXPECT_EQ(Local("BingSettings", "PictureQualityLevelKey"), Missing);
    EXPECT_EQ(Local("BingSettings", "OptimalPictureSize"), SettingsValue(QSizeF(800, 600)));
}

TEST_F(OnlineSourceSettingsTest, AutoSaveFolderTextsAndTheirEntries) {
    struct Case {
        Value stored;
        FolderMapEntry entry;
    };
    // A text starting with "$v2-" holds a token, and the entry is what follows the prefix:
    // "$v2-{TOKEN}" gives "{TOKEN}", and "$v2-$v1-default" gives the default. Any other text that
    // is not blank or the default is a path and gets the key "$v1-1". A value of another type
    // counts as the default.
    const Case cases[] = {
        {Missing, {"$v1-default", std::nullopt}},
        {SettingsValue("   "), {"$v1-default", std::nullopt}},
        {SettingsValue("$v1-default"), {"$v1-default", std::nullopt}},
        {SettingsValue("$v2-$v1-default"), {"$v1-default", std::nullopt}},
        {SettingsValue("$v2-{TOKEN}"), {"{TOKEN}", std::nullopt}},
        {SettingsValue("/home/u/Saved"), {"$v1-1", QString("/home/u/Saved")}},
        {SettingsValue(std::int32_t(3)), {"$v1-default", std::nullopt}},
    };
    for (const auto& c : cases) {
        // A case without a value stores nothing and deletes nothing. It has to stay first in the
        // table, or it would find the text of the case before it.
        if (c.stored) Store(false, "WinSpotlightSettings", "AutosaveImagesDirectory", *c.stored);
        EXPECT_EQ(spotlight.AutoSaveImagesDirectory(), c.entry);
        EXPECT_EQ(Local("WinSpotlightSettings", "AutosaveImagesDirectory"), c.stored) << "the getter stores nothing";
    }
    spotlight.SetAutoSaveImagesDirectory({"{T}", std::nullopt});
    EXPECT_EQ(Local("WinSpotlightSettings", "AutosaveImagesDirectory"), SettingsValue("$v2-{T}"));
    // With a path present only the path is stored. The key "$v1-7" is lost, and reading the entry
    // back gives "$v1-1".
    spotlight.SetAutoSaveImagesDirectory({"$v1-7", QString("/p")});
    EXPECT_EQ(Local("WinSpotlightSettings", "AutosaveImagesDirectory"), SettingsValue("/p"));
    EXPECT_EQ(spotlight.AutoSaveImagesDirectory(), (FolderMapEntry{"$v1-1", QString("/p")}));
    // Choosing the default removes the key, so the default entry is expressed by the absence of a
    // text.
    spotlight.SetAutoSaveImagesDirectory({"$v1-default", std::nullopt});
    EXPECT_EQ(Local("WinSpotlightSettings", "AutosaveImagesDirectory"), Missing);
    // An empty key without a path describes no folder at all, so it is refused with an exception
    // and not treated as the default.
    EXPECT_THROW(spotlight.SetAutoSaveImagesDirectory({"", std::nullopt}), Platform::ArgumentException);
    // None of the folder writes above marks the container or sends a snapshot.
    EXPECT_FALSE(spotlight.HasChanged());
    EXPECT_TRUE(snapshots.empty());
}

// ---- the auto-save folder as a folder

TEST_F(OnlineSourceSettingsTest, WithNothingSetTheProgramsFolderIsMadeAndKept) {
    const QString pictures = Pictures();
    // The flag decides only about a choice that cannot be reached. With nothing chosen, both
    // values must give the program's folder.
    for (bool replace : {false, true}) {
        for (const Value& stored : {Missing, Value(SettingsValue("$v1-default")),
                                    Value(SettingsValue("$v2-$v1-default")), Value(SettingsValue("  "))}) {
            // The previous round has left a token in the store. The case without a value therefore
            // needs the default to be set, which deletes the key again.
            if (stored) Store(false, "BingSettings", "AutosaveImagesDirectory", *stored);
            else bing.SetAutoSaveImagesDirectory({"$v1-default", std::nullopt});
            auto folder = WaitFor(bing.InitializeAutosaveDirectoryIfEmptyAsync(replace));
            ASSERT_TRUE(folder);
            EXPECT_EQ(folder->Path(), pictures + "/Bing daily pictures");
            const auto entry = bing.AutoSaveImagesDirectory();
            // The folder is remembered by its token in the access list and not by its path, so the
            // second part stays empty and the first must lead back to the folder.
            EXPECT_FALSE(entry.second);
            EXPECT_EQ(Platform::Storage::FutureAccessList::PathOf(entry.first), folder->Path());
        }
    }
    auto folder = WaitFor(spotlight.InitializeAutosaveDirectoryIfEmptyAsync(false));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), pictures + "/Windows Spotlight pictures");
    EXPECT_TRUE(events.filter("Exception_").isEmpty()) << events.join(',').toStdString();
}

TEST_F(OnlineSourceSettingsTest, AReachableChoiceIsGivenAndLeftAlone) {
    const QString chosen = Home().MakeDir("saved/by-path");
    spotlight.SetAutoSaveImagesDirectory({"$v1-1", chosen});
    auto folder = WaitFor(spotlight.InitializeAutosaveDirectoryIfEmptyAsync(false));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), chosen);
    // A folder chosen by its path stays stored as that path; reaching it does not turn it into a
    // token.
    EXPECT_EQ(Local("WinSpotlightSettings", "AutosaveImagesDirectory"), SettingsValue(chosen));

    const QString picked = Home().MakeDir("saved/picked");
    const QString token = Core::Helpers::StorageHelper::AddToFutureAccessList(
        Platform::Storage::StorageFolder::GetFolderFromPath(picked));
    ASSERT_FALSE(token.isEmpty());
    spotlight.SetAutoSaveImagesDirectory({token, std::nullopt});
    // Even with replacement allowed, a folder that can be reached is returned as it is and its
    // token is kept.
    folder = WaitFor(spotlight.InitializeAutosaveDirectoryIfEmptyAsync(true));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), picked);
    EXPECT_EQ(Local("WinSpotlightSettings", "AutosaveImagesDirectory"), SettingsValue("$v2-" + token));
}

TEST_F(OnlineSourceSettingsTest, AnUnreachableChoiceIsReplacedOnlyWhenAsked) {
    Pictures();
    const QString gone = Home().Root() + "/unplugged-drive/Saved";
    const QString picked = Home().MakeDir("saved/picked");
    const QString token = Core::Helpers::StorageHelper::AddToFutureAccessList(
        Platform::Storage::StorageFolder::GetFolderFromPath(picked));
    // The token was issued while the folder existed. Removing the folder now gives a token that is
    // still well formed but leads nowhere.
    ASSERT_TRUE(QDir(picked).removeRecursively());

    // Three ways for a choice to be out of reach: a path that does not exist, a token whose folder
    // was removed, and a token that the list never held.
    for (const QString& text : {gone, "$v2-" + token, QString("$v2-{NOT-IN-THE-LIST}")}) {
        Store(false, "BingSettings", "AutosaveImagesDirectory", SettingsValue(text));
        // Without permission to replace, the answer is null and the stored text stays, so a drive
        // that is missing for a while does not cost the user the choice.
        EXPECT_EQ(WaitFor(bing.InitializeAutosaveDirectoryIfEmptyAsync(false)), nullptr) << text.toStdString();
        EXPECT_EQ(Local("BingSettings", "AutosaveImagesDirectory"), SettingsValue(text)) << "the choice stays";

        auto replaced = WaitFor(bing.InitializeAutosaveDirectoryIfEmptyAsync(true));
        ASSERT_TRUE(replaced) << text.toStdString();
        EXPECT_TRUE(replaced->Path().endsWith("/Pictures/Bing daily pictures"));
        const auto stored = Local("BingSettings", "AutosaveImagesDirectory");
        ASSERT_TRUE(stored);
        // The replacement is stored as a new token, so the text must have the token form and
        // differ from the old choice.
        EXPECT_TRUE(stored->toString().startsWith("$v2-{"));
        EXPECT_NE(stored->toString(), text);
    }
    // An unreachable choice is an expected outcome here and is not reported as an exception.
    // Saving pictures treats it differently and does report it.
    EXPECT_TRUE(events.filter("Exception_BSC").isEmpty()) << events.join(',').toStdString();
}

TEST_F(OnlineSourceSettingsTest, SavingInANewAccountMakesItsPicturesFolder) {
    const QString pictures = Home().Home() + "/Pictures";
    // Guards the premise of the test: if the fixture ever began to create Pictures, the rest would
    // pass without proving anything.
    ASSERT_FALSE(QFileInfo::exists(pictures));
    auto folder = WaitFor(bing.GetAutosaveDirectoryForSavingAsync());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), pictures + "/Bing daily pictures");
    EXPECT_TRUE(QFileInfo(folder->Path()).isDir());
    EXPECT_TRUE(events.filter("Exception_").isEmpty()) << events.join(',').toStdString();
}

TEST_F(OnlineSourceSettingsTest, WithoutAPicturesFolderTheFailureIsReportedAndNothingStored) {
    // No Pictures folder in this home, and none can be made in its place.
    QFile blocker(Home().Home() + "/Pictures");
    // A plain file now occupies the name, so no directory can be created there and the program's
    // folder has no parent.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(WaitFor(bing.InitializeAutosaveDirectoryIfEmptyAsync(true)), nullptr);
    // The store is written only after the folder has been obtained, so a failure leaves the
    // setting as it was, even with replacement allowed.
    EXPECT_EQ(Local("BingSettings", "AutosaveImagesDirectory"), Missing);
    // The sources report under different codes, BSC for Bing and WSC for Spotlight, so the event
    // tells which of them failed.
    EXPECT_TRUE(events.contains("Exception_BSC001")) << events.join(',').toStdString();
    EXPECT_EQ(WaitFor(spotlight.InitializeAutosaveDirectoryIfEmptyAsync(false)), nullptr);
    EXPECT_TRUE(events.contains("Exception_WSC001")) << events.join(',').toStdString();
}

TEST_F(OnlineSourceSettingsTest, SavingWhileTheChoiceIsUnreachableUsesTheProgramsFolderAndKeepsTheChoice) {
    const QString pictures = Pictures();
    const QString gone = Home().Root() + "/unplugged-drive/Saved";
    Store(false, "BingSettings", "AutosaveImagesDirectory", SettingsValue(gone));
    // Saving needs some folder, so an unreachable choice neither gives null nor gets replaced: the
    // program's folder is used for now and the stored text stays.
    auto folder = WaitFor(bing.GetAutosaveDirectoryForSavingAsync());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), pictures + "/Bing daily pictures");
    EXPECT_EQ(Local("BingSettings", "AutosaveImagesDirectory"), SettingsValue(gone)) << "the choice stays";
    // Falling back is reported once, so that it does not go unnoticed that pictures went somewhere
    // other than the chosen folder.
    EXPECT_EQ(events.filter("Exception_BSC001").size(), 1) << events.join(',').toStdString();

    // Once the folder is back it is used again.
    QDir().mkpath(gone);
    // The stored path was never changed, so making the folder reachable is enough; the choice does
    // not have to be set again.
    folder = WaitFor(bing.GetAutosaveDirectoryForSavingAsync());
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->Path(), gone);

    // With nothing chosen it is the program's folder, stored, and nothing is reported.
    auto spot = WaitFor(spotlight.GetAutosaveDirectoryForSavingAsync());
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->Path(), pictures + "/Windows Spotlight pictures");
    EXPECT_TRUE(events.filter("Exception_WSC").isEmpty()) << events.join(',').toStdString();
}
