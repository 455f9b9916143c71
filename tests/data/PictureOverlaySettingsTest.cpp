/*
 * Exercises the overlay settings container against the application data store, comparing what its
 * typed getters return with the raw values kept under each key. Setters write a converted form to
 * the store, and a getter that finds no value stores the default before returning it, so a read
 * can change the state that later checks see. For that reason the tests look at raw keys through R
 * and L wherever absence matters, and call getters only when a stored default is acceptable. The
 * roaming switch, the copy between targets and the telemetry snapshots are then checked on top of
 * that behaviour. Snapshots are gathered in a list supplied by the base fixture, and a change flag
 * in the container decides whether a send produces any.
 */
#include <gtest/gtest.h>
#include <limits>

#include "data/Settings/PictureOverlaySettingsContainer.h"
#include "platform/Exception.h"
#include "tests/data/SettingsTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Containers;
using Data::Enums::PersonalizationTarget;
using Data::Enums::TextAlignment;
using Platform::FontStyle;
using Platform::FontWeight;
using Platform::SettingsValue;
using Platform::Thickness;
namespace FontWeights = Platform::FontWeights;

namespace {
using Value = std::optional<SettingsValue>;
const QString kName = "PictureOverlaySettings";

// R and L look at the raw roaming and local values without going through the container, so
// checking a key with them never causes a default to be stored.
class PictureOverlaySettingsTest : public Brightmere::Test::SettingsTest {
protected:
    Value R(const QString& key) { return Roaming(kName, key); }
    Value L(const QString& key) { return Local(kName, key); }
    // Writes behind the container's back. This lets a test plant text that no setter would
    // produce, and it leaves the container's change flag alone.
    void StoreRoaming(const QString& key, const SettingsValue& v) {
        Platform::AppData::ApplicationData::Current().RoamingSettings().Set(kName, key, v);
    }
    PictureOverlaySettingsContainer overlay;
};

// One target's ten values as the getters read them, in one comparable record.
struct Style {
    QString family;
    float size;
    FontWeight weight;
    FontStyle style;
    TextAlignment alignment;
    Thickness margins;
    QColor color;
    bool shadow;
    float shadowAmount;
    QColor shadowColor;
    // Floats are compared exactly. That works for values such as 0.1f because widening a float to
    // double for storage and narrowing it again gives back the same float.
    bool operator==(const Style&) const = default;
};
// The initialiser is positional, so the getters must follow the field order of Style. Calling this
// also stores a default for each of the ten keys that is still absent, which matters to any raw
// check made afterwards.
Style BackgroundStyle(IPictureOverlaySettingsContainer& c) {
    return {c.BackgroundFontFamily(), c.BackgroundFontSize(),        c.BackgroundFontWeight(),
            c.BackgroundFontStyle(),  c.BackgroundTextAlignment(),   c.BackgroundTextThickness(),
            c.BackgroundFontColor(),  c.BackgroundHasShadowEffect(), c.BackgroundShadowAmount(),
            c.BackgroundShadowColor()};
}
Style LockscreenStyle(IPictureOverlaySettingsContainer& c) {
    return {c.LockscreenFontFamily(), c.LockscreenFontSize(),        c.LockscreenFontWeight(),
            c.LockscreenFontStyle(),  c.LockscreenTextAlignment(),   c.LockscreenTextThickness(),
            c.LockscreenFontColor(),  c.LockscreenHasShadowEffect(), c.LockscreenShadowAmount(),
            c.LockscreenShadowColor()};
}
// These are the typed counterparts of the texts in StoredDefaults, and a changed default has to be
// altered in both places. For example, the margins {90, 60, 90, 160} here are "90|60|90|160"
// there.
const Style Defaults{"Segoe UI",
                     24,
                     FontWeights::SemiBold,
                     FontStyle::Normal,
                     TextAlignment::BottomRight,
                     Thickness{90, 60, 90, 160},
                     QColor(255, 255, 255, 255),
                     true,
                     2,
                     QColor(0, 0, 0, 255)};

// The twenty-one keys with the text forms their defaults are stored in.
std::vector<std::pair<QString, SettingsValue>> StoredDefaults() {
    std::vector<std::pair<QString, SettingsValue>> out;
    // Both targets share the same ten key suffixes, so two passes give twenty entries and the sync
    // flag below makes twenty-one. The suffix for the font colour is TextColor, although its
    // accessors say FontColor.
    for (const QString target : {"Background", "Lockscreen"}) {
        out.emplace_back(target + "FontFamily", SettingsValue("Segoe UI"));
        out.emplace_back(target + "FontWeight", SettingsValue("600"));
        out.emplace_back(target + "FontStyle", SettingsValue("Normal"));
        out.emplace_back(target + "FontSize", SettingsValue(24.0));
        // The alignment is stored as its number, not its name: 6 is BottomRight, and 8 reads back
        // as MiddleCenter in a later test.
        out.emplace_back(target + "TextAlignment", SettingsValue(std::int32_t(6)));
        out.emplace_back(target + "TextThickness", SettingsValue("90|60|90|160"));
        out.emplace_back(target + "TextColor", SettingsValue("#FFFFFFFF"));
        out.emplace_back(target + "HasShadowEffect", SettingsValue(true));
        out.emplace_back(target + "ShadowAmount", SettingsValue(2.0));
        out.emplace_back(target + "ShadowColor", SettingsValue("#FF000000"));
    }
    out.emplace_back("IsSyncSettingsEnabled", SettingsValue(true));
    return out;
}
} // namespace

TEST_F(PictureOverlaySettingsTest, AFreshStoreStoresEveryDefaultInItsTextForm) {
    // These reads are what fill the store, so they must come before the loop over the raw keys.
    // Storing a default also raises the change flag, which is why HasChanged is true although no
    // setter ran.
    EXPECT_EQ(BackgroundStyle(overlay), Defaults);
    EXPECT_EQ(LockscreenStyle(overlay), Defaults);
    EXPECT_TRUE(overlay.IsSyncSettingsEnabled());
    EXPECT_TRUE(overlay.HasChanged());
    for (const auto& [key, stored] : StoredDefaults()) {
        EXPECT_EQ(R(key), stored) << key.toStdString();
        EXPECT_EQ(L(key), std::nullopt) << key.toStdString();
    }
}

TEST_F(PictureOverlaySettingsTest, MarginsAreStoredTheSameUnderEveryLocale) {
    for (auto language : {QLocale::German, QLocale::English, QLocale::French}) {
        // The default locale is process-wide state. German and French write a decimal comma, so a
        // locale-dependent writer would store "12,5" instead of "12.5".
        QLocale::setDefault(QLocale(language));
        PictureOverlaySettingsContainer fresh;
        fresh.SetLockscreenTextThickness({12.5, 0, 7.25, 160});
        EXPECT_EQ(R("LockscreenTextThickness"), SettingsValue("12.5|0|7.25|160"));
        // The reader's locale is varied separately from the writer's, because a roaming value may
        // be read on a machine with other regional settings. In German the point is a group
        // separator, so locale-aware parsing would not give 12.5 for this text.
        for (auto reader : {QLocale::German, QLocale::English}) {
            QLocale::setDefault(QLocale(reader));
            EXPECT_EQ(fresh.LockscreenTextThickness(), (Thickness{12.5, 0, 7.25, 160}));
        }
    }
}

TEST_F(PictureOverlaySettingsTest, StoredTextsReadBack) {
    struct Case {
        const char* key;
        SettingsValue stored;
        std::function<bool(PictureOverlaySettingsContainer&)> check;
    };
    // Several of these texts are malformed yet have a fixed meaning of their own rather than the
    // default: a wrong part count gives zero margins, an unknown style or weight name gives
    // Normal, and a colour of unsupported shape gives transparent black.
    const Case cases[] = {
        // margins: four parts, any other number of parts gives zeros, as a comma locale wrote them
        {"BackgroundTextThickness", SettingsValue("1|2|3"),
         [](auto& c) { return c.BackgroundTextThickness() == Thickness{}; }},
        {"BackgroundTextThickness", SettingsValue("1|2|3|4|5"),
         [](auto& c) { return c.BackgroundTextThickness() == Thickness{}; }},
        {"BackgroundTextThickness", SettingsValue("90,5|60|90|160"),
         [](auto& c) {
             // The comma counts as a decimal mark inside one part, since only "|" separates parts.
             // "90,5|60|90|160" therefore still has four parts, and the first reads as 90.5.
             return c.BackgroundTextThickness() == Thickness{90.5, 60, 90, 160};
         }},
        // styles: exact names only
        {"BackgroundFontStyle", SettingsValue("Italic"),
         [](auto& c) { return c.BackgroundFontStyle() == FontStyle::Italic; }},
        {"BackgroundFontStyle", SettingsValue("italic"),
         [](auto& c) { return c.BackgroundFontStyle() == FontStyle::Normal; }},
        {"LockscreenFontStyle", SettingsValue("Oblique"),
         [](auto& c) { return c.LockscreenFontStyle() == FontStyle::Oblique; }},
        // weights: the three-digit numbers
        {"BackgroundFontWeight", SettingsValue("700"),
         [](auto& c) { return c.BackgroundFontWeight() == FontWeights::Bold; }},
        {"BackgroundFontWeight", SettingsValue("bold"),
         [](auto& c) { return c.BackgroundFontWeight() == FontWeights::Normal; }},
        {"BackgroundFontWeight", SettingsValue(std::int32_t(350)),
         [](auto& c) { return c.BackgroundFontWeight() == FontWeights::SemiLight; }},
        // colours with alpha; six digits are opaque; no "#" is transparent
        {"BackgroundTextColor", SettingsValue("#80FF0000"),
         [](auto& c) { return c.BackgroundFontColor() == QColor(255, 0, 0, 128); }},
        {"BackgroundTextColor", SettingsValue("#00FF00"),
         [](auto& c) { return c.BackgroundFontColor() == QColor(0, 255, 0, 255); }},
        {"LockscreenShadowColor", SettingsValue("00FF00"),
         [](auto& c) { return c.LockscreenShadowColor() == QColor(0, 0, 0, 0); }},
        {"LockscreenShadowColor", SettingsValue("#FFF"),
         [](auto& c) { return c.LockscreenShadowColor() == QColor(0, 0, 0, 0); }},
        // typed values
        {"BackgroundFontSize", SettingsValue(36.5), [](auto& c) { return c.BackgroundFontSize() == 36.5f; }},
        {"LockscreenShadowAmount", SettingsValue(0.0), [](auto& c) { return c.LockscreenShadowAmount() == 0.0f; }},
        {"BackgroundTextAlignment", SettingsValue(std::int32_t(8)),
         [](auto& c) { return c.BackgroundTextAlignment() == TextAlignment::MiddleCenter; }},
        {"BackgroundFontFamily", SettingsValue("DejaVu Serif"),
         [](auto& c) { return c.BackgroundFontFamily() == "DejaVu Serif"; }},
    };
    for (const auto& c : cases) {
        StoreRoaming(c.key, c.stored);
        EXPECT_TRUE(c.check(overlay)) << c.key << " = " << c.stored.displayText().toStdString();
        // Only an absent value is replaced by a default. Text that is present stays as it is, even
        // when it reads as a fallback, such as "1|2|3" giving zeros.
        EXPECT_EQ(R(c.key), c.stored) << "a read of a present value rewrote " << c.key;
    }
    // Neither the direct writes nor the reads of present values count as changes made through the
    // container.
    EXPECT_FALSE(overlay.HasChanged());
}

TEST_F(PictureOverlaySettingsTest, BrokenStoredValuesReadAsTheDefaultsAndStay) {
    struct Case {
        const char* key;
        SettingsValue stored;
        std::function<bool(PictureOverlaySettingsContainer&)> readsDefault;
    };
    // Unlike the malformed texts in the previous test, these fall back to the default. "1|x|3|4"
    // has the right four parts, but one is not a number, so the result is 90, 60, 90, 160 and not
    // zeros. "nan" is refused as a margin in the same way, and so is a value of the wrong stored
    // type, such as an integer under a boolean key.
    const Case cases[] = {
        {"BackgroundTextThickness", SettingsValue("1|x|3|4"),
         [](auto& c) { return c.BackgroundTextThickness() == Defaults.margins; }},
        {"LockscreenTextThickness", SettingsValue("nan|0|0|0"),
         [](auto& c) { return c.LockscreenTextThickness() == Defaults.margins; }},
        {"BackgroundTextColor", SettingsValue("#GG000000"),
         [](auto& c) { return c.BackgroundFontColor() == Defaults.color; }},
        {"BackgroundFontSize", SettingsValue("24"),
         [](auto& c) { return c.BackgroundFontSize() == Defaults.size; }},
        {"LockscreenHasShadowEffect", SettingsValue(std::int32_t(1)),
         [](auto& c) { return c.LockscreenHasShadowEffect() == Defaults.shadow; }},
        {"BackgroundFontFamily", SettingsValue(std::int32_t(1)),
         [](auto& c) { return c.BackgroundFontFamily() == Defaults.family; }},
    };
    for (const auto& c : cases) {
        StoreRoaming(c.key, c.stored);
        EXPECT_TRUE(c.readsDefault(overlay)) << c.key;
        // The getter returns the default without writing it over the unreadable value, in contrast
        // to an absent key, where the default is stored.
        EXPECT_EQ(R(c.key), c.stored) << "nothing stored is lost: " << c.key;
    }
}

TEST_F(PictureOverlaySettingsTest, NonNumbersAreRefusedAndNothingIsStored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A valid size is stored first so that the refused NaN can be shown to leave the earlier value
    // in place, not just to throw.
    overlay.SetBackgroundFontSize(30);
    EXPECT_THROW(overlay.SetBackgroundFontSize(nan), Platform::ArgumentException);
    EXPECT_THROW(overlay.SetLockscreenShadowAmount(inf), Platform::ArgumentException);
    EXPECT_THROW(overlay.SetBackgroundTextThickness({0, std::numeric_limits<double>::quiet_NaN(), 0, 0}),
                 Platform::ArgumentException);
    EXPECT_EQ(R("BackgroundFontSize"), SettingsValue(30.0));
    // This has to be a raw lookup. Calling the getter would store the default 2 and hide whether
    // the refused write had left anything behind.
    EXPECT_EQ(R("LockscreenShadowAmount"), std::nullopt);
    EXPECT_EQ(R("BackgroundTextThickness"), std::nullopt);
}

TEST_F(PictureOverlaySettingsTest, WritesRoundTripAndABlankFamilyFallsBackToTheDefault) {
    overlay.SetLockscreenFontFamily("Noto Sans");
    overlay.SetLockscreenFontSize(31.5f);
    overlay.SetLockscreenFontWeight(FontWeights::Black);
    overlay.SetLockscreenFontStyle(FontStyle::Italic);
    overlay.SetLockscreenFontColor(QColor(1, 2, 3, 4));
    overlay.SetLockscreenTextAlignment(TextAlignment::TopLeft);
    overlay.SetLockscreenTextThickness({1, 2, 3, 4});
    overlay.SetLockscreenHasShadowEffect(false);
    // 0.1 has no exact binary form, so this value would expose any rounding on the way to the
    // store and back.
    overlay.SetLockscreenShadowAmount(0.1f);
    overlay.SetLockscreenShadowColor(QColor(9, 8, 7, 6));
    const Style written{"Noto Sans",
                        31.5f,
                        FontWeights::Black,
                        FontStyle::Italic,
                        TextAlignment::TopLeft,
                        Thickness{1, 2, 3, 4},
                        QColor(1, 2, 3, 4),
                        false,
                        0.1f,
                        QColor(9, 8, 7, 6)};
    EXPECT_EQ(LockscreenStyle(overlay), written);
    // The stored colour puts alpha first, while QColor takes it last: QColor(1, 2, 3, 4) becomes
    // "#04010203".
    EXPECT_EQ(R("LockscreenTextColor"), SettingsValue("#04010203"));
    EXPECT_EQ(R("LockscreenFontWeight"), SettingsValue("900"));
    EXPECT_EQ(R("LockscreenFontStyle"), SettingsValue("Italic"));

    // A family of nothing but spaces removes the key instead of storing the blanks. The order of
    // the next three checks matters: the key is absent until the getter runs, and that read puts
    // "Segoe UI" into the store.
    overlay.SetLockscreenFontFamily("   ");
    EXPECT_EQ(R("LockscreenFontFamily"), std::nullopt);
    EXPECT_EQ(overlay.LockscreenFontFamily(), "Segoe UI");
    EXPECT_EQ(R("LockscreenFontFamily"), SettingsValue("Segoe UI"));
}

TEST_F(PictureOverlaySettingsTest, SyncSettingsCopiesOneTargetsStyleToTheOther) {
    overlay.SetBackgroundFontFamily("Cantarell");
    overlay.SetBackgroundFontSize(40);
    overlay.SetBackgroundTextThickness({5, 6, 7, 8});
    overlay.SetBackgroundShadowColor(QColor(1, 1, 1, 1));
    // Set to false, the opposite of its default, so that a copy which reset the flag would be
    // noticed. It also shows that SyncSettings copies when called directly, whatever the flag
    // says.
    overlay.SetIsSyncSettingsEnabled(false);
    // Taken before the copy as the expected result. It holds the four values set above and
    // defaults for the other six.
    const Style background = BackgroundStyle(overlay);

    overlay.SyncSettings(PersonalizationTarget::None);
    // None copies nothing. If it had copied in either direction, the lockscreen family would now
    // exist in the store.
    EXPECT_EQ(R("LockscreenFontFamily"), std::nullopt);

    // The argument names the source of the copy, so Background overwrites the lockscreen values
    // and the later call with Lockscreen goes the other way.
    overlay.SyncSettings(PersonalizationTarget::Background);
    EXPECT_EQ(LockscreenStyle(overlay), background);
    EXPECT_FALSE(overlay.IsSyncSettingsEnabled()); // neither read nor written
    // Copying between targets sends no snapshot, even though the setters above have left changes
    // pending.
    EXPECT_TRUE(snapshots.empty());

    overlay.SetLockscreenFontStyle(FontStyle::Oblique);
    overlay.SyncSettings(PersonalizationTarget::Lockscreen);
    EXPECT_EQ(overlay.BackgroundFontStyle(), FontStyle::Oblique);
}

TEST_F(PictureOverlaySettingsTest, RoamingSwitchMovesAllTwentyOneValues) {
    overlay.SetBackgroundFontFamily("Cantarell");
    overlay.SetLockscreenTextThickness({1.5, 2, 3, 4});
    overlay.SetIsSyncSettingsEnabled(false);
    // Asking for the store already in use does nothing. The pending changes from the setters are
    // not sent here, so both snapshots counted below come from the real switch.
    overlay.SwitchContextualDataContainer(true); // already roaming
    EXPECT_TRUE(snapshots.empty());

    overlay.SwitchContextualDataContainer(false);
    EXPECT_FALSE(overlay.IsRoamingEnabled());
    // Only the keys of StoredDefaults are used here, since some values differ from the defaults.
    // Each must have left the roaming store and be present in the local one, including those this
    // test never set.
    for (const auto& [key, stored] : StoredDefaults()) {
        EXPECT_EQ(R(key), std::nullopt) << key.toStdString();
        EXPECT_TRUE(L(key).has_value()) << key.toStdString();
    }
    EXPECT_EQ(L("BackgroundFontFamily"), SettingsValue("Cantarell"));
    EXPECT_EQ(L("LockscreenTextThickness"), SettingsValue("1.5|2|3|4"));
    EXPECT_EQ(L("IsSyncSettingsEnabled"), SettingsValue(false));
    // The lockscreen size was never set, so what arrives in the local store is its default of 24.
    EXPECT_EQ(L("LockscreenFontSize"), SettingsValue(24.0));
    // One real switch reports both targets, the background first, because changes were pending.
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].name, "SetSettings.BackgroundPictureOverlay");
    EXPECT_EQ(snapshots[1].name, "SetSettings.LockscreenPictureOverlay");

    // Moving back must carry the values over as they were. False for the sync flag and "Cantarell"
    // for the family both differ from the defaults, so a switch that lost them would show in the
    // last two checks.
    overlay.SwitchContextualDataContainer(true);
    for (const auto& [key, stored] : StoredDefaults()) {
        EXPECT_EQ(L(key), std::nullopt) << key.toStdString();
        EXPECT_TRUE(R(key).has_value()) << key.toStdString();
    }
    EXPECT_FALSE(overlay.IsSyncSettingsEnabled());
    EXPECT_EQ(overlay.BackgroundFontFamily(), "Cantarell");
}

TEST_F(PictureOverlaySettingsTest, SnapshotsPerTargetAndTheirTexts) {
    // The German default locale separates the two number formats: telemetry texts follow the
    // locale, while stored texts do not.
    QLocale::setDefault(QLocale(QLocale::German));
    overlay.SetBackgroundFontSize(24.5f);
    overlay.SetBackgroundShadowAmount(2.1f);
    overlay.SendTelemetryData(PersonalizationTarget::Lockscreen);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].name, "SetSettings.LockscreenPictureOverlay");
    // The change flag is shared by both targets. The lockscreen snapshot above cleared it, so the
    // background changes are not reported by this call although they were the ones made.
    overlay.SendTelemetryData();
    EXPECT_EQ(snapshots.size(), 1u) << "the flag was cleared by the first snapshot";

    // A new change raises the flag again, so the silence of the next call is due to None and not
    // to a lack of changes.
    overlay.SetBackgroundHasShadowEffect(false);
    overlay.SendTelemetryData(PersonalizationTarget::None);
    EXPECT_EQ(snapshots.size(), 1u);
    EXPECT_FALSE(overlay.HasChanged()) << "cleared even though nothing was sent";

    overlay.SetBackgroundHasShadowEffect(true);
    overlay.SendTelemetryData();
    // One snapshot from the first send plus two from this one, which names no target and so covers
    // both. Index 1 is therefore the background and index 2 the lockscreen.
    ASSERT_EQ(snapshots.size(), 3u);
    const auto& s = snapshots[1];
    EXPECT_EQ(s.name, "SetSettings.BackgroundPictureOverlay");
    // The order of the properties is checked too, not just their presence. The sync flag leads,
    // followed by the target's ten values.
    const std::vector<QString> order{"IsSyncSettingsEnabled",   "BackgroundFontFamily", "BackgroundFontWeight",
                                     "BackgroundFontStyle",     "BackgroundFontSize",   "BackgroundTextAlignment",
                                     "BackgroundTextThickness", "BackgroundTextColor",  "BackgroundHasShadowEffect",
                                     "BackgroundShadowAmount",  "BackgroundShadowColor"};
    EXPECT_EQ(s.properties.keys(), order);
    EXPECT_EQ(s.properties.value("IsSyncSettingsEnabled"), "True");
    EXPECT_EQ(s.properties.value("BackgroundFontFamily"), "Segoe UI");
    EXPECT_EQ(s.properties.value("BackgroundFontWeight"), "600");
    EXPECT_EQ(s.properties.value("BackgroundFontStyle"), "Normal");
    EXPECT_EQ(s.properties.value("BackgroundFontSize"), "24,5");
    EXPECT_EQ(s.properties.value("BackgroundTextAlignment"), "BottomRight");
    // Margins are joined with commas here, unlike the "90|60|90|160" form in the store, so this
    // text is meant for reporting and not for parsing back.
    EXPECT_EQ(s.properties.value("BackgroundTextThickness"), "90,60,90,160");
    EXPECT_EQ(s.properties.value("BackgroundTextColor"), "#FFFFFFFF");
    EXPECT_EQ(s.properties.value("BackgroundHasShadowEffect"), "True");
    // The text is made with float precision. Widened to double, 2.1f is slightly off 2.1, and
    // printing that in full would give a long tail of digits instead of "2,1".
    EXPECT_EQ(s.properties.value("BackgroundShadowAmount"), "2,1");
    EXPECT_EQ(s.properties.value("BackgroundShadowColor"), "#FF000000");
    EXPECT_EQ(snapshots[2].name, "SetSettings.LockscreenPictureOverlay");
    EXPECT_EQ(snapshots[2].properties.keys().at(1), "LockscreenFontFamily");
    // The lockscreen amount was never set, so the default is reported, and a whole number carries
    // no decimal part.
    EXPECT_EQ(snapshots[2].properties.value("LockscreenShadowAmount"), "2");
}
