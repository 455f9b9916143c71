/*
 * Runs one set of tests against both the background and the lockscreen container, which share the
 * ITargetSettingsContainer interface and differ here in store name, snapshot name and target. The
 * tests work from two sides: they write raw values to a store and read them through the container,
 * or set a property and look at what was stored. Nine options live in the roaming or the local
 * store depending on a switch, while the pictures, the folders and the pause date stay local.
 * Reading a missing roaming option writes its default back, so even a getter call can change the
 * store and the change mark.
 */
#include <QDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "data/Settings/BackgroundSettingsContainer.h"
#include "data/Settings/LockscreenSettingsContainer.h"
#include "data/Settings/SettingsEncodings.h"
#include "data/Settings/SettingsEvents.h"
#include "platform/Exception.h"
#include "tests/data/RecordPicture.h"
#include "tests/data/SettingsTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Containers;
using Brightmere::Test::RecordPicture;
using Data::Enums::PersonalizationTarget;
using Data::Enums::PictureChangeTimingOption;
using Data::Enums::SlideshowTimingOption;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::TimeSpan;

namespace {

using Value = std::optional<SettingsValue>;
// What a lookup gives when the key has no entry. Being typed, it lets EXPECT_EQ compare two
// optionals of the same type.
const Value Missing = std::nullopt;

// Left undefined, so adding a container to the type list without its own traits fails to compile.
template <typename C>
struct TargetTraits;
template <>
struct TargetTraits<BackgroundSettingsContainer> {
    static constexpr const char* Name = "BackgroundSettings";
    static constexpr const char* Event = "SetSettings.Background";
    static constexpr PersonalizationTarget Target = PersonalizationTarget::Background;
};
template <>
struct TargetTraits<LockscreenSettingsContainer> {
    static constexpr const char* Name = "LockscreenSettings";
    static constexpr const char* Event = "SetSettings.Lockscreen";
    static constexpr PersonalizationTarget Target = PersonalizationTarget::Lockscreen;
};

// The base depends on C, so the tests reach its members through this->.
template <typename C>
class TargetSettingsTest : public Brightmere::Test::SettingsTest {
protected:
    using Traits = TargetTraits<C>;
    const QString name = Traits::Name;
    void TearDown() override {
        // The loader is process-wide. It is removed after each test, whether or not the test
        // installed it, because one test depends on starting without a loader.
        RecordPicture::RemoveLoader();
        SettingsTest::TearDown();
    }
    Value L(const QString& key) { return Local(name, key); }
    Value R(const QString& key) { return Roaming(name, key); }
    // Goes past the container, so it neither converts the value nor sets the change mark. That
    // lets a test plant values the setters would not produce.
    void StoreRoaming(const QString& key, const SettingsValue& v) {
        Platform::AppData::ApplicationData::Current().RoamingSettings().Set(name, key, v);
    }
    void StoreLocal(const QString& key, const SettingsValue& v) {
        Platform::AppData::ApplicationData::Current().LocalSettings().Set(name, key, v);
    }
    // Built together with the fixture, which is before SetUp runs, so the constructor must not
    // depend on the store that SetUp prepares.
    C container;
};

using Containers = ::testing::Types<BackgroundSettingsContainer, LockscreenSettingsContainer>;
// Each TYPED_TEST below runs twice, once per container type.
TYPED_TEST_SUITE(TargetSettingsTest, Containers);

// The nine roaming-capable values: key, read through the getter as stored, the default as stored.
struct RoamingCase {
    const char* key;
    // Takes the shared interface, so one table serves both containers.
    std::function<SettingsValue(ITargetSettingsContainer&)> read;
    SettingsValue stored;
};
std::vector<RoamingCase> RoamingCases() {
    // Choices are stored as 32-bit integers. Converting the getter's result the same way lets the
    // read value, the stored value and the expected default be compared with each other. The
    // table's lambdas capture this helper by copy because they outlive the function.
    auto i32 = [](auto e) { return SettingsValue(std::int32_t(e)); };
    return {
        {"SelectedOption", [=](ITargetSettingsContainer& c) { return i32(c.SelectedOption()); }, i32(6)},
        {"SlideshowTimingOption", [=](ITargetSettingsContainer& c) { return i32(c.SlideshowTimingOption()); }, i32(2)},
        {"IsRandomSlideshow", [](ITargetSettingsContainer& c) { return SettingsValue(c.IsRandomSlideshow()); },
         SettingsValue(false)},
        {"IsRecursiveSlideshow", [](ITargetSettingsContainer& c) { return SettingsValue(c.IsRecursiveSlideshow()); },
         SettingsValue(false)},
        {"PictureFitOption", [=](ITargetSettingsContainer& c) { return i32(c.PictureFitOption()); }, i32(0)},
        {"HasOverlayDescription", [](ITargetSettingsContainer& c) { return SettingsValue(c.HasOverlayDescription()); },
         SettingsValue(false)},
        {"FillColor", [](ITargetSettingsContainer& c) { return SettingsValue(Encodings::ColorText(c.FillColor())); },
         SettingsValue("#FF000000")},
        {"ChangeTimeSelectedOption", [=](ITargetSettingsContainer& c) { return i32(c.ChangeTimeSelectedOption()); },
         i32(0)},
        {"CustomChangeTime", [](ITargetSettingsContainer& c) { return SettingsValue(c.CustomChangeTime()); },
         SettingsValue(TimeSpan(std::chrono::hours(7)))},
    };
}

} // namespace

TYPED_TEST(TargetSettingsTest, AFreshStoreWritesBackEachRoamingDefaultAndNothingLocal) {
    for (const auto& c : RoamingCases()) {
        // A new container per option, so the change mark checked below can only come from this one
        // read.
        TypeParam fresh;
        // The read has to come before the store is checked, since it is the getter that puts the
        // default there.
        const SettingsValue read = c.read(fresh);
        EXPECT_EQ(read, c.stored) << c.key;
        EXPECT_EQ(this->R(c.key), c.stored) << c.key;
        EXPECT_EQ(this->L(c.key), Missing) << c.key;
        // Writing a default back counts as a change, just as a setter call on an option does.
        EXPECT_TRUE(fresh.HasChanged()) << c.key;
    }
    // Finding out which store to use reads the roaming switch, and that too writes its default
    // back: roaming is on.
    EXPECT_EQ(this->R("RoamingState"), SettingsValue(true));

    // The local-only values take their defaults without storing them.
    auto& c = this->container;
    EXPECT_EQ(c.DelayUpdateExpireDate(), std::nullopt);
    EXPECT_EQ(c.LastLocalFolder(), std::nullopt);
    EXPECT_EQ(c.LastLocalPicture(), std::nullopt);
    EXPECT_EQ(c.CurrentImage(), nullptr); // no record: the loader is not asked
    EXPECT_EQ(c.CurrentLocalImage(), nullptr);
    EXPECT_TRUE(c.SlideshowDisabledDirectories().isEmpty());
    // This container has served only the local reads above, so a mark here would mean that one of
    // them wrote something.
    EXPECT_FALSE(c.HasChanged());
    EXPECT_TRUE(Platform::AppData::ApplicationData::Current().LocalSettings().Values(this->name).empty());
}

TYPED_TEST(TargetSettingsTest, StoredValuesReadBackAsTheirProperties) {
    auto& c = this->container;
    // The numbers are the storage format: 3 is Slideshow, 15 is UserPresent, 5 is Span and 1 is
    // SpecificTime. Renumbering the enumerators would change the meaning of settings already
    // stored.
    this->StoreRoaming("SelectedOption", SettingsValue(std::int32_t(3)));
    this->StoreRoaming("SlideshowTimingOption", SettingsValue(std::int32_t(15)));
    this->StoreRoaming("IsRandomSlideshow", SettingsValue(true));
    this->StoreRoaming("PictureFitOption", SettingsValue(std::int32_t(5)));
    this->StoreRoaming("ChangeTimeSelectedOption", SettingsValue(std::int32_t(1)));
    // 23 * 60 + 59 = 1439 minutes, the last full minute of a day.
    this->StoreRoaming("CustomChangeTime", SettingsValue(TimeSpan(std::chrono::minutes(23 * 60 + 59))));
    EXPECT_EQ(c.SelectedOption(), PictureSourceOption::Slideshow);
    EXPECT_EQ(c.SlideshowTimingOption(), SlideshowTimingOption::UserPresent);
    EXPECT_TRUE(c.IsRandomSlideshow());
    EXPECT_EQ(c.PictureFitOption(), PictureFitOption::Span);
    EXPECT_EQ(c.ChangeTimeSelectedOption(), PictureChangeTimingOption::SpecificTime);
    EXPECT_EQ(c.CustomChangeTime(), TimeSpan(std::chrono::minutes(23 * 60 + 59)));
    // The six options read so far were present, so no default was written and no mark was set.
    EXPECT_FALSE(c.HasChanged());

    // A stored none reads as missing: the default is written back.
    this->StoreRoaming("IsRecursiveSlideshow", SettingsValue());
    EXPECT_FALSE(c.IsRecursiveSlideshow());
    EXPECT_EQ(this->R("IsRecursiveSlideshow"), SettingsValue(false));

    // A value of another type, or a number naming no choice, reads as the
    // default and is left as it was.
    this->StoreRoaming("SelectedOption", SettingsValue());
    this->StoreRoaming("SlideshowTimingOption", SettingsValue());
    const auto selected = c.SelectedOption(); // the defaults
    const auto interval = c.SlideshowTimingOption();
    // One value has the wrong type although its text names a choice, the other has the right type
    // but a number outside the choices. Neither is overwritten, unlike a missing value, so data
    // this version cannot read survives being looked at.
    for (const SettingsValue& stored : {SettingsValue("Slideshow"), SettingsValue(std::int32_t(42))}) {
        this->StoreRoaming("SelectedOption", stored);
        EXPECT_EQ(c.SelectedOption(), selected);
        EXPECT_EQ(this->R("SelectedOption"), stored);
    }
    // A number too large and a negative one, to cover both ends of the range.
    for (const std::int32_t stored : {999, -5}) {
        this->StoreRoaming("SlideshowTimingOption", SettingsValue(stored));
        EXPECT_EQ(c.SlideshowTimingOption(), interval);
        EXPECT_EQ(this->R("SlideshowTimingOption"), SettingsValue(stored));
    }
    // A 64-bit integer is not taken for a time span here. What matters is that reading it does not
    // throw and does not replace it.
    this->StoreRoaming("CustomChangeTime", SettingsValue(std::int64_t(5)));
    EXPECT_NO_THROW(c.CustomChangeTime());
    EXPECT_EQ(this->R("CustomChangeTime"), SettingsValue(std::int64_t(5)));

    // The type-tested local values read a value of another type as missing.
    this->StoreLocal("LastLocalFolder", SettingsValue(std::int32_t(1)));
    this->StoreLocal("DelayUpdateExpireDate", SettingsValue("tomorrow"));
    this->StoreLocal("CurrentImage", SettingsValue("not a record"));
    this->StoreLocal("SlideshowDirectories", SettingsValue(true));
    EXPECT_EQ(c.LastLocalFolder(), std::nullopt);
    EXPECT_EQ(c.DelayUpdateExpireDate(), std::nullopt);
    EXPECT_EQ(c.CurrentImage(), nullptr);
    EXPECT_EQ(c.CurrentImageCompositeValue(), std::nullopt);
    EXPECT_EQ(c.SlideshowDirectories().size(), 1u); // the default entry
}

TYPED_TEST(TargetSettingsTest, FillColorTexts) {
    struct Case {
        SettingsValue stored;
        QColor read;
    };
    // With eight digits the first pair is the alpha: in "#80FF0010" the 80 is dropped and FF, 00,
    // 10 become 255, 0, 16. A missing '#', five digits or blanks give opaque black. The number 7
    // is turned into the text "7", which is no colour either.
    const Case cases[] = {
        {SettingsValue("#80FF0010"), QColor(255, 0, 16, 255)}, // the stored alpha is not used
        {SettingsValue("#ff0010"), QColor(255, 0, 16, 255)},    {SettingsValue("FF0010"), QColor(0, 0, 0, 255)},
        {SettingsValue("#12345"), QColor(0, 0, 0, 255)},        {SettingsValue("   "), QColor(0, 0, 0, 255)},
        {SettingsValue(std::int32_t(7)), QColor(0, 0, 0, 255)}, // read through its text
    };
    for (const auto& c : cases) {
        this->StoreRoaming("FillColor", c.stored);
        EXPECT_EQ(this->container.FillColor(), c.read) << c.stored.displayText().toStdString();
        EXPECT_EQ(this->R("FillColor"), c.stored) << "a present value is never rewritten";
    }
    // A text that is no colour reads as the default, and stays.
    this->StoreRoaming("FillColor", SettingsValue("#GG000000"));
    EXPECT_EQ(this->container.FillColor(), QColor(0, 0, 0, 255));
    EXPECT_EQ(this->R("FillColor"), SettingsValue("#GG000000"));

    // Alpha 128 is stored as 80 but comes back as 255, so a half-transparent colour does not
    // survive being written and read.
    this->container.SetFillColor(QColor(255, 0, 16, 128));
    EXPECT_EQ(this->R("FillColor"), SettingsValue("#80FF0010"));
    EXPECT_EQ(this->container.FillColor(), QColor(255, 0, 16, 255));
}

TYPED_TEST(TargetSettingsTest, LocalWritesDeleteOnNothingAndMarkOnlyThePause) {
    auto& c = this->container;
    c.SetLastLocalFolder(QString("/home/u/Pictures/Trips"));
    c.SetLastLocalPicture(QString("/home/u/Pictures/Trips/a.jpg"));
    EXPECT_EQ(this->L("LastLocalFolder"), SettingsValue("/home/u/Pictures/Trips"));
    EXPECT_EQ(c.LastLocalPicture(), QString("/home/u/Pictures/Trips/a.jpg"));
    EXPECT_FALSE(c.HasChanged());
    // A path of blanks counts as no path and removes the entry, just as nullopt does on the next
    // line.
    c.SetLastLocalFolder(QString("   "));
    c.SetLastLocalPicture(std::nullopt);
    EXPECT_EQ(this->L("LastLocalFolder"), Missing);
    EXPECT_EQ(this->L("LastLocalPicture"), Missing);
    EXPECT_EQ(c.LastLocalFolder(), std::nullopt);
    EXPECT_FALSE(c.HasChanged());

    // 3600 seconds east of UTC, that is +01:00.
    const QDateTime until(QDate(2024, 3, 1), QTime(7, 30), QTimeZone(3600));
    c.SetDelayUpdateExpireDate(until);
    EXPECT_TRUE(c.HasChanged());
    ASSERT_TRUE(c.DelayUpdateExpireDate());
    EXPECT_EQ(*c.DelayUpdateExpireDate(), until);
    // Checked separately because QDateTime compares moments: 07:30 at +01:00 equals 06:30 UTC, so
    // the comparison above would pass even if the offset were lost.
    EXPECT_EQ(c.DelayUpdateExpireDate()->offsetFromUtc(), 3600);
    // Cleared so that the check at the end shows that deleting the pause sets the mark as well.
    c.SetHasChanged(false);
    c.SetDelayUpdateExpireDate(std::nullopt);
    EXPECT_EQ(this->L("DelayUpdateExpireDate"), Missing);
    EXPECT_TRUE(c.HasChanged());
}

TYPED_TEST(TargetSettingsTest, SnapshotListsItsValuesOnlyAfterAChange) {
    // The pause date is written in the format of the default locale, so the expected text needs a
    // fixed one. The fixture's TearDown sets the C locale again.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto& c = this->container;
    // Without a change mark nothing is sent.
    c.SendTelemetryData();
    EXPECT_TRUE(this->snapshots.empty());

    c.SetCustomChangeTime(TimeSpan(std::chrono::hours(6))); // marks, but is not in the snapshot
    c.SetSelectedOption(PictureSourceOption::Slideshow);
    c.SetSlideshowTimingOption(SlideshowTimingOption::ThreeHours);
    c.SetIsRecursiveSlideshow(true);
    c.SetPictureFitOption(PictureFitOption::Center);
    c.SetFillColor(QColor(1, 2, 3, 4));
    c.SetDelayUpdateExpireDate(QDateTime(QDate(2024, 3, 1), QTime(7, 30, 5), QTimeZone(-5 * 3600)));
    c.SendTelemetryData();
    // The first call cleared the mark, so this one sends nothing and a single snapshot is
    // expected.
    c.SendTelemetryData();
    ASSERT_EQ(this->snapshots.size(), 1u);
    const auto& s = this->snapshots[0];
    EXPECT_EQ(s.name, TargetTraits<TypeParam>::Event);
    // Compares the order as well as the names, so a property that is added or moved has to be
    // changed here too. Neither of the two change time options is listed.
    const std::vector<QString> order{"IsRoamingEnabled",
                                     "Option",
                                     "SlideshowTimingOption",
                                     "IsRandomSlideshow",
                                     "IsRecursiveSlideshow",
                                     "PictureFitOption",
                                     "DelayUpdateExpireDate",
                                     "HasOverlayDescription",
                                     "FillColor"};
    EXPECT_EQ(s.properties.keys(), order);
    EXPECT_EQ(s.properties.value("IsRoamingEnabled"), "True");
    EXPECT_EQ(s.properties.value("Option"), "Slideshow");
    EXPECT_EQ(s.properties.value("SlideshowTimingOption"), "ThreeHours");
    // Never set in this test, so the snapshot carries its default.
    EXPECT_EQ(s.properties.value("IsRandomSlideshow"), "False");
    EXPECT_EQ(s.properties.value("IsRecursiveSlideshow"), "True");
    EXPECT_EQ(s.properties.value("PictureFitOption"), "Center");
    // The time is shown with the offset it was set with, -5 * 3600 seconds or -05:00, and is not
    // converted to local time.
    EXPECT_EQ(s.properties.value("DelayUpdateExpireDate"), "3/1/2024 7:30:05 AM -05:00");
    EXPECT_EQ(s.properties.value("HasOverlayDescription"), "False");
    // The colour was set with alpha 4 but is reported with FF, the same opaque value the getter
    // gives; 1, 2, 3 become 01, 02, 03.
    EXPECT_EQ(s.properties.value("FillColor"), "#FF010203");
    EXPECT_TRUE(s.metrics.empty());
    EXPECT_FALSE(c.HasChanged());

    // Not paused: the property is there without a value.
    c.SetDelayUpdateExpireDate(std::nullopt);
    // Clearing the pause set the mark again, otherwise there would be no second snapshot.
    c.SendTelemetryData();
    ASSERT_EQ(this->snapshots.size(), 2u);
    EXPECT_TRUE(this->snapshots[1].properties.value("DelayUpdateExpireDate")->isNull());
}

TYPED_TEST(TargetSettingsTest, RoamingSwitchMovesExactlyTheNineOptions) {
    auto& c = this->container;
    c.SetDelayUpdateExpireDate(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    c.SetLastLocalFolder(QString("/f"));
    c.SetSlideshowDirectories(FolderMap{{"$v1-1", QString("/p")}, {"tok", std::nullopt}});
    // Three of the nine options get values other than their defaults, so the checks can tell a
    // moved value from one made up again. The others are left unset on purpose.
    c.SetIsRandomSlideshow(true);
    c.SetFillColor(QColor(10, 20, 30));
    c.SetCustomChangeTime(TimeSpan(std::chrono::minutes(90)));
    // With the mark cleared, the snapshot expected after the switch has to come from the switch
    // itself.
    c.SetHasChanged(false);

    // Asking for the state already in force does nothing, not even a snapshot.
    c.SwitchContextualDataContainer(true); // already roaming
    EXPECT_TRUE(this->snapshots.empty());

    c.SwitchContextualDataContainer(false);
    EXPECT_EQ(this->R("RoamingState"), SettingsValue(false));
    EXPECT_FALSE(c.IsRoamingEnabled());
    // The switch is a move and not a copy: each option is gone from the old store and present in
    // the new one, those never set included.
    for (const auto& rc : RoamingCases()) {
        EXPECT_EQ(this->R(rc.key), Missing) << rc.key;
        EXPECT_TRUE(this->L(rc.key).has_value()) << rc.key;
    }
    EXPECT_EQ(this->L("IsRandomSlideshow"), SettingsValue(true));
    // 10, 20, 30 in hex are 0A, 14, 1E; QColor without an alpha argument is opaque, hence FF.
    EXPECT_EQ(this->L("FillColor"), SettingsValue("#FF0A141E"));
    EXPECT_EQ(this->L("CustomChangeTime"), SettingsValue(TimeSpan(std::chrono::minutes(90))));
    EXPECT_EQ(this->L("SelectedOption"), SettingsValue(std::int32_t(6))); // defaulted on the way
    ASSERT_EQ(this->snapshots.size(), 1u);
    // The snapshot is sent after the state has changed, so it reports the new one.
    EXPECT_EQ(this->snapshots[0].properties.value("IsRoamingEnabled"), "False");

    c.SwitchContextualDataContainer(true);
    for (const auto& rc : RoamingCases()) {
        EXPECT_EQ(this->L(rc.key), Missing) << rc.key;
        EXPECT_TRUE(this->R(rc.key).has_value()) << rc.key;
    }
    // The values come back unchanged after travelling to the local store and back.
    EXPECT_TRUE(c.IsRandomSlideshow());
    EXPECT_EQ(c.CustomChangeTime(), TimeSpan(std::chrono::minutes(90)));
    ASSERT_EQ(this->snapshots.size(), 2u);
    EXPECT_EQ(this->snapshots[1].properties.value("IsRoamingEnabled"), "True");

    // The local-only values never moved.
    for (const char* key :
         {"DelayUpdateExpireDate", "LastLocalFolder", "SlideshowDirectories", "SlideshowTokenDirectories"}) {
        // The folder map held one path and one token, which is why both folder keys have an entry.
        EXPECT_TRUE(this->L(key).has_value()) << key;
        EXPECT_EQ(this->R(key), Missing) << key;
    }
}

TYPED_TEST(TargetSettingsTest, SettingRoamingStateAloneMovesNothing) {
    auto& c = this->container;
    c.SetIsRandomSlideshow(true);
    // Changes only which store the options use. SwitchContextualDataContainer is the one that
    // carries the values along.
    c.SetIsRoamingEnabled(false);
    EXPECT_FALSE(c.IsRandomSlideshow()); // the local part has none yet: its default
    EXPECT_EQ(this->L("IsRandomSlideshow"), SettingsValue(false));
    // The earlier value stays behind in the roaming store, where it is found again if roaming is
    // switched back on without a move.
    EXPECT_EQ(this->R("IsRandomSlideshow"), SettingsValue(true));
}

// ---- current pictures

TYPED_TEST(TargetSettingsTest, CurrentPicturesAreStoredAsTheirRecordAndAnnounced) {
    // Needed for the reads below: a picture is stored as a record, and the getter asks the loader
    // to turn it into a picture again.
    RecordPicture::InstallLoader();
    std::vector<std::pair<PersonalizationTarget, std::shared_ptr<Data::Pictures::IPicture>>> seen;
    auto subscription = Data::SettingsEvents::PictureChanging().Subscribe(
        [&](const Data::Pictures::PictureChangingEventArgs& e) { seen.emplace_back(e.Target, e.Picture); });
    auto& c = this->container;

    auto bing = RecordPicture::Of(PictureType::Bing, "Lighthouse");
    c.SetCurrentImage(bing);
    // One call does two things: the record goes to the local store and the event goes out with the
    // picture object that was passed in.
    EXPECT_EQ(this->L("CurrentImage"), SettingsValue(bing->Record()));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, TargetTraits<TypeParam>::Target);
    EXPECT_EQ(seen[0].second, bing);
    auto read = std::dynamic_pointer_cast<RecordPicture>(c.CurrentImage());
    ASSERT_TRUE(read);
    // Compared by title and not by pointer, since the picture read back is made from the stored
    // record.
    EXPECT_EQ(read->Title(), "Lighthouse");
    EXPECT_FALSE(c.HasChanged());

    // The local picture is asked for as the local kind: another kind reads as none.
    c.SetCurrentLocalImage(bing);
    EXPECT_EQ(c.CurrentLocalImage(), nullptr);
    auto local = RecordPicture::Of(PictureType::Local, "Garden");
    c.SetCurrentLocalImage(local);
    ASSERT_TRUE(c.CurrentLocalImage());
    EXPECT_EQ(std::dynamic_pointer_cast<RecordPicture>(c.CurrentLocalImage())->Title(), "Garden");
    // Three calls, three events: the Bing picture as current, the same one as local, then the
    // garden. The second was announced although it reads back as none.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].first, TargetTraits<TypeParam>::Target);

    // Clearing deletes the record and still announces, with no picture.
    c.SetCurrentImage(nullptr);
    EXPECT_EQ(this->L("CurrentImage"), Missing);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].second, nullptr);
    EXPECT_EQ(c.CurrentImage(), nullptr);

    // The raw record goes in and out unchanged and unannounced.
    const CompositeValue raw{{"PictureType", std::int32_t(1)}, {"PictureIds", "x;y"}};
    // The composite setters skip both the loader and the event, so the count of seen events stays
    // at 4 to the end.
    c.SetCurrentImageCompositeValue(raw);
    c.SetCurrentLocalImageCompositeValue(std::nullopt);
    EXPECT_EQ(c.CurrentImageCompositeValue(), raw);
    EXPECT_EQ(this->L("CurrentLocalImage"), Missing);
    EXPECT_EQ(seen.size(), 4u);
}

TYPED_TEST(TargetSettingsTest, StoredPictureNeedsTheLoader) {
    auto& c = this->container;
    c.SetCurrentImageCompositeValue(CompositeValue{{"PictureType", std::int32_t(2)}});
    // The store does hold a record here. With an empty one the getter returns null and needs no
    // loader.
    EXPECT_THROW(c.CurrentImage(), Data::Pictures::NullReferenceException);
    RecordPicture::InstallLoader();
    EXPECT_TRUE(c.CurrentImage());
    // A record without PictureType gives nothing to choose the kind by, so it is refused even with
    // the loader in place.
    c.SetCurrentImageCompositeValue(CompositeValue{{"Title", "no kind"}});
    EXPECT_THROW(c.CurrentImage(), Platform::ArgumentException);
}

// ---- slideshow folders

TYPED_TEST(TargetSettingsTest, WithoutFoldersThePicturesLibraryStandsIn) {
    auto& c = this->container;
    // No Pictures folder in this home: the entry holds one blank.
    EXPECT_EQ(c.SlideshowDirectories(), (FolderMap{{"$v1-default", QString(" ")}}));
    const QString pictures = this->Home().Home() + "/Pictures";
    ASSERT_TRUE(QDir().mkpath(pictures));
    // The same container now finds the folder created a moment ago, so the default entry is worked
    // out on each read and not remembered.
    EXPECT_EQ(c.SlideshowDirectories(), (FolderMap{{"$v1-default", pictures}}));
    EXPECT_EQ(this->L("SlideshowDirectories"), Missing); // reading writes nothing

    // Written back, the default entry is stored as its path and comes back
    // under its own key: switched off by that key, it stays off.
    c.SetSlideshowDirectories(c.SlideshowDirectories());
    // The key is not stored, just the path, and no token entry is made for it.
    EXPECT_EQ(this->L("SlideshowDirectories"), SettingsValue(pictures));
    EXPECT_EQ(this->L("SlideshowTokenDirectories"), Missing);
    // A stored path normally comes back under a numbered key such as "$v1-1". One equal to the
    // Pictures folder gets the default key again, and the switch-off below depends on that.
    EXPECT_EQ(c.SlideshowDirectories(), (FolderMap{{"$v1-default", pictures}}));
    c.SetSlideshowDisabledDirectories(QStringList{"$v1-default"});
    EXPECT_TRUE(c.SlideshowActiveDirectories().empty());
}

TYPED_TEST(TargetSettingsTest, FolderMapTextsAndTheirReadBack) {
    auto& c = this->container;
    this->StoreLocal("SlideshowDirectories", SettingsValue("A;B"));
    this->StoreLocal("SlideshowTokenDirectories", SettingsValue("T"));
    // The semicolon separates the stored paths, which get keys numbered from 1 by position: A is
    // "$v1-1" and B is "$v1-2". A token is its own key, has no path and comes after the paths.
    const FolderMap map{{"$v1-1", QString("A")}, {"$v1-2", QString("B")}, {"T", std::nullopt}};
    EXPECT_EQ(c.SlideshowDirectories(), map);

    // A folder is switched off by its token or by its path. T matches a key and B matches a path,
    // which leaves A.
    c.SetSlideshowDisabledDirectories(QStringList{"T", "B"});
    EXPECT_EQ(this->L("SlideshowDisabledDirectories"), SettingsValue("T;B"));
    EXPECT_EQ(c.SlideshowActiveDirectories(), (FolderMap{{"$v1-1", QString("A")}}));
    c.SetSlideshowDisabledDirectories(QStringList{"$v1-2"});
    // A numbered key switches nothing off. It stands for a position, so after a change of the list
    // it could mean another folder. The default key of the test above does work, as it is fixed.
    EXPECT_EQ(c.SlideshowActiveDirectories(), map);
    c.SetSlideshowDisabledDirectories(std::nullopt);
    EXPECT_EQ(this->L("SlideshowDisabledDirectories"), Missing);
    c.SetSlideshowDisabledDirectories(QStringList{});
    // An empty list is treated like no list: the entry is removed and not stored as an empty text.
    EXPECT_EQ(this->L("SlideshowDisabledDirectories"), Missing);

    // Paths are stored untrimmed, tokens trimmed; an empty map deletes both.
    c.SetSlideshowDirectories(FolderMap{{"$v1-1", QString(" ")}, {"  ", std::nullopt}});
    // The path of one blank is kept as it is, whereas the token of two blanks trims down to
    // nothing and leaves no entry.
    EXPECT_EQ(this->L("SlideshowDirectories"), SettingsValue(" "));
    EXPECT_EQ(this->L("SlideshowTokenDirectories"), Missing);
    c.SetSlideshowDirectories(FolderMap{});
    EXPECT_EQ(this->L("SlideshowDirectories"), Missing);
    // With nothing stored the default entry is back. Its key is compared alone because its path
    // depends on the home folder.
    EXPECT_EQ(c.SlideshowDirectories().keys(), std::vector<QString>{"$v1-default"});
    // None of the folder writes above sets the change mark.
    EXPECT_FALSE(c.HasChanged());
}

TYPED_TEST(TargetSettingsTest, AFolderWithTheSeparatorIsRefusedAndNothingIsLost) {
    auto& c = this->container;
    const FolderMap kept{{"$v1-1", QString("/photos/2023")}, {"tok", std::nullopt}};
    c.SetSlideshowDirectories(kept);
    // Stored in one text, "/photos/a;b" would come back as the two folders "/photos/a" and "b".
    // The check has to cover the whole map before anything is written: t2 is acceptable, but if it
    // were stored before the path is refused, tok would be lost.
    EXPECT_THROW(c.SetSlideshowDirectories(FolderMap{{"$v1-1", QString("/photos/a;b")}, {"t2", std::nullopt}}),
                 Platform::ArgumentException);
    EXPECT_EQ(c.SlideshowDirectories(), (FolderMap{{"$v1-1", QString("/photos/2023")}, {"tok", std::nullopt}}));
    EXPECT_THROW(c.SetSlideshowDisabledDirectories(QStringList{"/x;y"}), Platform::ArgumentException);
    // The refused list leaves no entry either, not even a partial one.
    EXPECT_EQ(this->L("SlideshowDisabledDirectories"), Missing);
}
