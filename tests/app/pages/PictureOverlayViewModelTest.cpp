/*
 * Checks how edits to the picture text style reach the stored settings, and which targets are then
 * drawn again. Most tests drive a subclass that logs draw requests, so they can compare exact
 * lists of targets without making pictures; the last one runs the real model against a recording
 * desktop and a served archive. The tests work on the application's shared settings containers, so
 * values left by one case are still there for the next case in the same test. A model loads its
 * font list in the background and that load can itself write the font family, so the tests wait
 * for it to finish before they edit or compare.
 */
#include <QFile>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "OnlinePictureSupport.h"
#include "app/helpers/FontsHelper.h"
#include "app/pages/overlay/PictureOverlayViewModel.h"
#include "data/Settings.h"
#include "imaging/Startup.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tests/support/RecordingWallpaperBackend.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using ViewModels::PictureOverlayViewModel;

namespace {

Data::Containers::IPictureOverlaySettingsContainer* Overlay() { return Data::Settings::PictureOverlaySettingsContainer(); }

// Records which targets it was asked to draw again instead of drawing them.
class RecordingOverlayModel : public PictureOverlayViewModel {
public:
    using PictureOverlayViewModel::PictureOverlayViewModel;
    // Kept in the order of the requests, repeats included. Tests compare the whole vector, so a
    // second draw of one target or a swapped order fails them.
    std::vector<PersonalizationTarget> rendered;

protected:
    // Replaces the drawing step alone, so the base class still decides whether and for which
    // targets to draw. The co_return makes this a coroutine that ends without waiting for
    // anything.
    QCoro::Task<> RenderTargetAsync(PersonalizationTarget target) override {
        rendered.push_back(target);
        co_return;
    }
};

class PictureOverlayViewModelTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        Imaging::Startup::Initialize();
        // Two fixed names make the list independent of the fonts on the machine. The "font family"
        // setter below switches between exactly these two, so they have to stay in step.
        Helpers::FontsHelper::SetSource([] { return QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}; });
    }
    // The font source and the wallpaper backend are set through static calls and would outlive the
    // test, so both are put back before the base fixture is torn down, whether or not the test
    // changed them.
    void TearDown() override {
        Helpers::FontsHelper::SetSource(nullptr);
        Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
        OnlinePictureTest::TearDown();
    }
    // Reads the raw stored entry. An empty optional means the key was never written, which a
    // container's getter cannot show when it answers with a default.
    static std::optional<Platform::SettingsValue> LocalLookup(const QString& key) {
        return Platform::AppData::ApplicationData::Current().LocalSettings().Lookup(QStringLiteral("PictureOverlaySettings"), key);
    }
    static std::optional<Platform::SettingsValue> RoamingLookup(const QString& key) {
        return Platform::AppData::ApplicationData::Current().RoamingSettings().Lookup(QStringLiteral("PictureOverlaySettings"), key);
    }
    // Sets both switches on each call, so a case never inherits one from the case before.
    static void Switches(bool background, bool lockscreen) {
        Data::Settings::BackgroundSettingsContainer()->SetHasOverlayDescription(background);
        Data::Settings::LockscreenSettingsContainer()->SetHasOverlayDescription(lockscreen);
    }
};

// One setter and how its stored value reads for a target.
struct Setter {
    const char* name;
    // The number differs on each call and makes the new value differ too. Setters with few
    // possible values ignore it and move away from the current value instead.
    std::function<void(PictureOverlayViewModel&, int)> set;
    // Given as text so that sizes, colours, enums and margins can be compared by the same checks.
    std::function<QString(PersonalizationTarget)> stored;
};

// Joins all four sides, so a change of one margin shows up and two targets count as equal only
// when every side matches.
QString Margins(const Platform::Thickness& t) {
    return QStringLiteral("%1|%2|%3|%4").arg(t.Left).arg(t.Top).arg(t.Right).arg(t.Bottom);
}
// Anything but Background counts as the lock screen in the readers below, so pass one of the two
// real targets.
bool IsBackground(PersonalizationTarget t) { return t == PersonalizationTarget::Background; }

// Built once and kept for the whole run. The lambdas capture nothing and ask for the container
// when called, so no pointer from an earlier test is held.
const std::vector<Setter>& Setters() {
    // With 11 setters, two targets and two sync states, n runs from 1 to 44. Font size gets n = 1,
    // 12, 23 and 34, so it is set to 21, 32, 43 and 54, and the colours stay within 0 to 255. The
    // switching setters pick one of two entries: weight takes entry 5, or entry 1 when 5 is
    // already selected. A new row needs the same property, a value that differs from the stored
    // one.
    static const std::vector<Setter> setters = {
        {"font size", [](auto& vm, int n) { vm.SetFontSize(20 + n); },
         [](auto t) { return QString::number(IsBackground(t) ? Overlay()->BackgroundFontSize() : Overlay()->LockscreenFontSize()); }},
        {"font colour", [](auto& vm, int n) { vm.SetFontColor(QColor(n, 20, 30)); },
         [](auto t) { return (IsBackground(t) ? Overlay()->BackgroundFontColor() : Overlay()->LockscreenFontColor()).name(); }},
        {"weight", [](auto& vm, int) { vm.SetSelectedFontWeight(vm.FontWeights().at(vm.SelectedFontWeight() == vm.FontWeights().at(5) ? 1 : 5)); },
         [](auto t) { return QString::number((IsBackground(t) ? Overlay()->BackgroundFontWeight() : Overlay()->LockscreenFontWeight()).Weight); }},
        {"style", [](auto& vm, int) { vm.SetSelectedFontStyle(vm.FontStyles().at(vm.SelectedFontStyle() == vm.FontStyles().at(1) ? 2 : 1)); },
         [](auto t) { return QString::number(int(IsBackground(t) ? Overlay()->BackgroundFontStyle() : Overlay()->LockscreenFontStyle())); }},
        {"alignment", [](auto& vm, int) { vm.SetSelectedTextAlignment(vm.TextAlignments().at(vm.SelectedTextAlignment() == vm.TextAlignments().at(0) ? 4 : 0)); },
         [](auto t) { return QString::number(int(IsBackground(t) ? Overlay()->BackgroundTextAlignment() : Overlay()->LockscreenTextAlignment())); }},
        {"left margin", [](auto& vm, int n) { vm.SetPositionLeft(7 + n); },
         [](auto t) { return Margins(IsBackground(t) ? Overlay()->BackgroundTextThickness() : Overlay()->LockscreenTextThickness()); }},
        {"bottom margin", [](auto& vm, int n) { vm.SetPositionBottom(33 + n); },
         [](auto t) { return Margins(IsBackground(t) ? Overlay()->BackgroundTextThickness() : Overlay()->LockscreenTextThickness()); }},
        {"shadow switch", [](auto& vm, int) { vm.SetHasShadowEffect(!vm.HasShadowEffect()); },
         [](auto t) { return QString::number(IsBackground(t) ? Overlay()->BackgroundHasShadowEffect() : Overlay()->LockscreenHasShadowEffect()); }},
        {"shadow size", [](auto& vm, int n) { vm.SetShadowSize(5.5 + n); },
         [](auto t) { return QString::number(IsBackground(t) ? Overlay()->BackgroundShadowAmount() : Overlay()->LockscreenShadowAmount()); }},
        {"shadow colour", [](auto& vm, int n) { vm.SetShadowColor(QColor(200, n, 0)); },
         [](auto t) { return (IsBackground(t) ? Overlay()->BackgroundShadowColor() : Overlay()->LockscreenShadowColor()).name(); }},
        {"font family", [](auto& vm, int) { vm.SetSelectedFontFamilyName(vm.SelectedFontFamilyName() == QStringLiteral("Noto Sans") ? QStringLiteral("DejaVu Sans") : QStringLiteral("Noto Sans")); },
         [](auto t) { return IsBackground(t) ? Overlay()->BackgroundFontFamily() : Overlay()->LockscreenFontFamily(); }},
    };
    return setters;
}

TEST_F(PictureOverlayViewModelTest, EachSetterWritesItsTargetAndTheOtherOnlyWhenSynced) {
    int n = 0;
    for (const bool sync : {false, true}) {
        for (const auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
            for (const auto& setter : Setters()) {
                SCOPED_TRACE(QStringLiteral("%1 sync=%2 target=%3").arg(setter.name).arg(sync).arg(int(target)).toStdString());
                Overlay()->SetIsSyncSettingsEnabled(sync);
                const auto other = IsBackground(target) ? PersonalizationTarget::Lockscreen : PersonalizationTarget::Background;
                RecordingOverlayModel vm(target);
                // The first font load may write the family to one or both targets. Reading the
                // "before" values ahead of it would blame that write on the setter.
                ASSERT_TRUE(WaitUntil([&] { return !vm.IsFontsLoading(); }));
                const QString ownBefore = setter.stored(target);
                const QString otherBefore = setter.stored(other);
                setter.set(vm, ++n);
                const QString own = setter.stored(target);
                // Shows that the setter really changed something. Without it, the unsynced check
                // that the other target kept its value would also pass for a setter that does
                // nothing.
                EXPECT_NE(own, ownBefore);
                if (sync)
                    EXPECT_EQ(setter.stored(other), own);
                else
                    EXPECT_EQ(setter.stored(other), otherBefore);
                Platform::WaitFor(vm.DisposeAsync());
                // Back to one style for the next case.
                Overlay()->SetIsSyncSettingsEnabled(false);
                // An unsynced case leaves the two targets different. Margins are compared with all
                // four sides, so a leftover difference could upset a later synced case that
                // changes just one side.
                Overlay()->SyncSettings(other);
            }
        }
    }
}

TEST_F(PictureOverlayViewModelTest, NonFiniteSizesAndMarginsAreRefused) {
    using Set = std::function<void(PictureOverlayViewModel&, double)>;
    const std::vector<std::pair<const char*, Set>> setters = {
        {"font size", [](auto& vm, double v) { vm.SetFontSize(v); }},
        {"shadow size", [](auto& vm, double v) { vm.SetShadowSize(v); }},
        {"left", [](auto& vm, double v) { vm.SetPositionLeft(v); }},
        {"top", [](auto& vm, double v) { vm.SetPositionTop(v); }},
        {"right", [](auto& vm, double v) { vm.SetPositionRight(v); }},
        {"bottom", [](auto& vm, double v) { vm.SetPositionBottom(v); }},
    };
    // With both switches on, an accepted edit would ask for a draw, which gives the final check
    // for an empty list its meaning.
    Switches(true, true);
    RecordingOverlayModel vm(PersonalizationTarget::Background);
    ASSERT_TRUE(WaitUntil([&] { return !vm.IsFontsLoading(); }));
    // Attached after the font load, so it counts signals from the edits alone.
    QSignalSpy size(&vm, &PictureOverlayViewModel::fontSizeChanged);
    for (const auto& [name, set] : setters) {
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(name);
            // All three stored values are checked after each call, whichever setter ran, so a
            // write to the wrong setting is caught too. A stored NaN cannot slip through, because
            // NaN is not equal even to itself.
            const auto margins = Overlay()->BackgroundTextThickness();
            const float fontSize = Overlay()->BackgroundFontSize();
            const float shadow = Overlay()->BackgroundShadowAmount();
            EXPECT_NO_THROW(set(vm, bad));
            EXPECT_EQ(Overlay()->BackgroundTextThickness(), margins);
            EXPECT_EQ(Overlay()->BackgroundFontSize(), fontSize);
            EXPECT_EQ(Overlay()->BackgroundShadowAmount(), shadow);
        }
    }
    EXPECT_EQ(size.count(), 0);
    // The value shown by the model is checked as well as the stored one, since a refused number
    // must not remain in the editor either.
    EXPECT_TRUE(std::isfinite(vm.FontSize()));
    EXPECT_TRUE(vm.rendered.empty());
}

// The edited target's own overlay switch decides; applying to all draws both
// targets again without asking the other target's switch.
TEST_F(PictureOverlayViewModelTest, TheEditedTargetsSwitchDecidesForBothTargetsWhenApplyingToAll) {
    using T = PersonalizationTarget;
    struct Case {
        T edited;
        // The last two are the overlay switches of the desktop and the lock screen.
        bool sync, background, lockscreen;
        std::vector<T> rendered;
    };
    // For example, editing the desktop with sync on, its switch off and the lock screen's on draws
    // nothing, while the reverse switches draw both. When both are drawn the desktop comes first,
    // even if the lock screen was the one edited.
    const std::vector<Case> cases = {
        {T::Background, false, true, false, {T::Background}},
        {T::Background, false, false, true, {}},
        {T::Lockscreen, false, false, true, {T::Lockscreen}},
        {T::Background, true, true, true, {T::Background, T::Lockscreen}},
        {T::Background, true, true, false, {T::Background, T::Lockscreen}},
        {T::Background, true, false, true, {}},
        {T::Lockscreen, true, false, true, {T::Background, T::Lockscreen}},
        {T::Lockscreen, true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(int(c.edited)).arg(c.sync).arg(c.background).arg(c.lockscreen).toStdString());
        Overlay()->SetIsSyncSettingsEnabled(c.sync);
        Switches(c.background, c.lockscreen);
        RecordingOverlayModel vm(c.edited);
        ASSERT_TRUE(WaitUntil([&] { return !vm.IsFontsLoading(); }));
        EXPECT_TRUE(vm.rendered.empty()) << "loading draws nothing";
        // Relative to the current size, because the size stored by the previous case carries over
        // and a fixed number could equal it, leaving no change to draw.
        vm.SetFontSize(vm.FontSize() + 3);
        // The list is compared exactly, so it is read once the model has stopped rendering; an
        // earlier look could miss the second target.
        EXPECT_TRUE(WaitUntil([&] { return !vm.IsRendering(); }));
        EXPECT_EQ(vm.rendered, c.rendered);
        Platform::WaitFor(vm.DisposeAsync());
        // After disposal edits are written and draw nothing.
        vm.rendered.clear();
        vm.SetFontSize(vm.FontSize() + 3);
        EXPECT_TRUE(vm.rendered.empty());
    }
}

TEST_F(PictureOverlayViewModelTest, AnUninstalledDefaultFamilyShowsWhatTheRendererUses) {
    // The real installed families, as fontconfig lists them.
    Helpers::FontsHelper::SetSource(nullptr);
    // Asks the model's own lookup for the substitute instead of naming a font, since the answer
    // depends on what is installed.
    const QString drawnIn = PictureOverlayViewModel::RenderedFamilyOf(QStringLiteral("Segoe UI"));
    ASSERT_FALSE(drawnIn.isEmpty());
    // The order is target, then key, then local before roaming, which gives 2 x 10 x 2 = 40
    // entries. An entry sits at 20 x target + 2 x key, plus 1 for roaming. FontFamily is key 0, so
    // its entries are 0 and 1 for the desktop and 20 and 21 for the lock screen. Moving or adding
    // keys shifts the indices used further down.
    const auto stored = [] {
        std::vector<std::optional<Platform::SettingsValue>> values;
        for (const char* target : {"Background", "Lockscreen"})
            for (const char* key : {"FontFamily", "FontSize", "FontWeight", "FontStyle", "FontColor", "TextAlignment",
                                    "TextThickness", "HasShadowEffect", "ShadowAmount", "ShadowColor"}) {
                values.push_back(LocalLookup(QLatin1String(target) + QLatin1String(key)));
                values.push_back(RoamingLookup(QLatin1String(target) + QLatin1String(key)));
            }
        return values;
    };
    RecordingOverlayModel vm(PersonalizationTarget::Lockscreen);
    // Attached after construction, which is early enough only while the load is still running; the
    // next assertion confirms that.
    QSignalSpy loaded(&vm, &PictureOverlayViewModel::fontsLoaded);
    // The list is read off this thread: what is stored now is what the model read.
    ASSERT_TRUE(vm.IsFontsLoading());
    const auto before = stored();
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(vm.SelectedFontFamilyName(), drawnIn);
    EXPECT_TRUE(vm.FontFamilyNames().contains(drawnIn)) << "the list shows the choice";
    // The stored name stays what it was, now written; nothing else was.
    EXPECT_EQ(Overlay()->LockscreenFontFamily(), QStringLiteral("Segoe UI"));
    // Applying to all (the default), the desktop's family is written too.
    EXPECT_EQ(Overlay()->BackgroundFontFamily(), QStringLiteral("Segoe UI"));
    auto after = stored();
    // The two FontFamily keys, local and roaming: the only values written.
    for (std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(20), std::size_t(21)}) after[i] = before[i];
    // The family entries were copied over from the earlier snapshot, so this compares the other
    // 36. A key that was unset and has since been written with its default value would also fail
    // here.
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(vm.rendered.empty());

    // A family of the user's that is gone is forgotten, so the default applies.
    Overlay()->SetBackgroundFontFamily(QStringLiteral("Gone Sans"));
    RecordingOverlayModel gone(PersonalizationTarget::Background);
    ASSERT_TRUE(WaitUntil([&] { return !gone.IsFontsLoading(); }));
    // The setting goes back to the default name although that font is not installed either, while
    // the model shows the family really used for drawing.
    EXPECT_EQ(Overlay()->BackgroundFontFamily(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(gone.SelectedFontFamilyName(), drawnIn);
    EXPECT_TRUE(gone.rendered.empty());
}

// Applying to all, the first load of the list writes the edited target's
// family to the other target as well, and draws nothing.
TEST_F(PictureOverlayViewModelTest, TheFirstFontLoadWritesTheFamilyToBothTargetsWhenApplyingToAll) {
    Helpers::FontsHelper::SetSource(nullptr);
    // Both switches are on so that the missing draw is due to the load itself and not to a switch
    // that is off.
    Switches(true, true);
    Overlay()->SetIsSyncSettingsEnabled(true);
    Overlay()->SetBackgroundFontFamily(QStringLiteral("Segoe UI"));
    // Differs from the desktop's family on purpose, so that finding the same name on both targets
    // later proves a write.
    Overlay()->SetLockscreenFontFamily(QStringLiteral("Other Sans"));
    RecordingOverlayModel vm(PersonalizationTarget::Background);
    ASSERT_TRUE(WaitUntil([&] { return !vm.IsFontsLoading(); }));
    EXPECT_EQ(Overlay()->BackgroundFontFamily(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(Overlay()->LockscreenFontFamily(), QStringLiteral("Segoe UI"));
    EXPECT_TRUE(vm.rendered.empty());
    // A later load of the list (a refresh) writes nothing more.
    Overlay()->SetLockscreenFontFamily(QStringLiteral("Other Sans"));
    vm.Refresh();
    // The spy is attached once Refresh has returned, so the test counts on the load reporting its
    // end later, from the event loop.
    QSignalSpy loaded(&vm, &PictureOverlayViewModel::fontsLoaded);
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(Overlay()->LockscreenFontFamily(), QStringLiteral("Other Sans"));
}

TEST_F(PictureOverlayViewModelTest, AFontSizeChangeDrawsThePictureAgainWithTheNewStyle) {
    auto desktop = std::make_shared<RecordingWallpaperBackend>();
    Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(desktop);
    auto* bing = Data::Settings::BingSettingsContainer();
    bing->SetRegionalDailyImagesSource(Data::Pictures::BingRegionalSource::USA);
    // The picture size, the display size and the served JPEG are all 1920 by 1080.
    bing->SetOptimalPictureSize(QSizeF(1920, 1080));
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
    Archive(QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg"), FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
    server_.Route("GET", "/HPImageArchive.aspx",
                  FixtureResponse::Json(QByteArray::fromStdString(Fixture("bing_archive.json").dump())));
    // The day's picture on both targets; only the desktop draws its text.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::OneBing);
    Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(PictureSourceOption::OneBing);
    Switches(true, false);
    for (auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen})
        ASSERT_TRUE(Platform::WaitFor(Imaging::Helpers::PersonalizationHelper::UseDailyImageAsAsync(
            target, Data::Pictures::PictureType::Bing, true)));
    // Stops the test here if a call is missing, because the next line reads the first entry.
    ASSERT_EQ(desktop->calls.size(), 2u);
    // The desktop was set first, so this is its picture with the old style. Clearing the log
    // afterwards lets the redraw be read from index 0 again.
    const QByteArray before = desktop->calls[0].content;
    desktop->calls.clear();
    auto picture = Data::Settings::BackgroundSettingsContainer()->CurrentImage();
    ASSERT_NE(picture, nullptr);
    // Opens the file anew on each call, so it sees the redrawn preview. A file that cannot be
    // opened reads as empty, which is why the first result is checked before it serves as the old
    // preview.
    const auto previewBytes = [&] {
        QFile file(QDir(Folder("Bing")).filePath(picture->PreviewBackgroundFileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray previewBefore = previewBytes();
    ASSERT_FALSE(previewBefore.isEmpty());

    // The real model, not the recording one, so the drawing and the setting of the wallpaper are
    // carried out.
    PictureOverlayViewModel vm(PersonalizationTarget::Background);
    ASSERT_TRUE(WaitUntil([&] { return !vm.IsFontsLoading(); }));
    QSignalSpy drawn(&vm, &PictureOverlayViewModel::targetRendered);
    // Three times the size makes a change large enough to show in the encoded picture bytes.
    vm.SetFontSize(vm.FontSize() * 3);
    // Applying to all (the default) draws both targets again and sets them,
    // the lock screen too, though its own switch is off.
    ASSERT_TRUE(WaitUntil([&] { return drawn.count() == 2; }, 30000));
    EXPECT_EQ(drawn[0][0].toInt(), int(PersonalizationTarget::Background));
    EXPECT_EQ(drawn[1][0].toInt(), int(PersonalizationTarget::Lockscreen));
    // Exactly two calls also rules out a target being set twice for one edit.
    ASSERT_EQ(desktop->calls.size(), 2u);
    EXPECT_EQ(desktop->calls[0].target, RecordingWallpaperBackend::WallpaperTarget::Background);
    EXPECT_EQ(desktop->calls[1].target, RecordingWallpaperBackend::WallpaperTarget::Lockscreen);
    EXPECT_NE(desktop->calls[0].content, before) << "the fitted file was drawn again";
    EXPECT_NE(previewBytes(), previewBefore) << "the preview was drawn again";
    Platform::WaitFor(vm.DisposeAsync());
}

} // namespace
