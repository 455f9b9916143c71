/*
 * Checks SystemPreviewController in two ways. Its static rules, which choose addresses, colours
 * and sizes, are run through tables without an instance. Its behaviour over time is driven through
 * load(), picture changes and unload(), with signal spies as witnesses and replaceable delays so
 * that nothing really waits for long. Whether a first picture was already shown is remembered
 * outside the instance, and the animation service and the clock are shared too, so tests reset
 * what they touch. The clock texts depend on the locale, so they are printed by a child process
 * and read from its output.
 */
#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <iostream>
#include <gtest/gtest.h>

#include "app/controls/ConnectedAnimationService.h"
#include "app/controls/ControlHelpers.h"
#include "app/controls/SystemPreviewController.h"
#include "data/Settings/SettingsEvents.h"
#include "platform/WaitFor.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/GatedDelay.h"
#include "tests/support/LocaleChild.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using Controls::PreviewPictureAddresses;
using Controls::PreviewPictures;
using Controls::SystemPreviewController;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureType;
using Enums::SystemPreviewMode;

namespace {

// Each picture's addresses name the picture and the file.
PreviewPictureAddresses Named(const QString& picture) {
    const auto url = [&](const char* file) { return QUrl(QStringLiteral("file:///") + picture + u'/' + QLatin1String(file)); };
    PreviewPictureAddresses a;
    a.Present = true;
    a.PictureUri = url("picture");
    a.PreviewUri = url("preview");
    a.BackgroundPreviewUri = url("background-preview");
    a.LockscreenPreviewUri = url("lockscreen-preview");
    return a;
}
PreviewPictureAddresses Named(const QString& picture, PictureType type) {
    PreviewPictureAddresses a = Named(picture);
    // The type tells which source a current picture came from, which decides whether it may stand
    // for the mode shown.
    a.Type = type;
    return a;
}

TEST(SystemPreviewRulesTest, PreviewAddressByModeTargetAndLayer) {
    PreviewPictures p;
    p.BackgroundLocal = Named("bg-local");
    p.LockscreenLocal = Named("lock-local");
    p.BackgroundCurrent = Named("bg-current");
    p.LockscreenCurrent = Named("lock-current");
    p.Bing = Named("bing");
    p.WindowsSpotlight = Named("spotlight");
    using M = SystemPreviewMode;
    using T = PersonalizationTarget;
    struct Case {
        M mode;
        T target;
        bool layer;
        const char* expected; // "picture/file", or "" for none
    };
    // With a target and a layer, the preview made for that layer is used. Without the layer, a
    // custom photo shows the picture itself and the online modes show its plain preview. Without a
    // target, an online mode shows its source's own preview whatever the layer, and a custom photo
    // shows nothing. A mode outside the enumeration must also give no address.
    const Case cases[] = {
        {M::CustomPhoto, T::Background, true, "bg-local/background-preview"},
        {M::CustomPhoto, T::Background, false, "bg-local/picture"},
        {M::CustomPhoto, T::Lockscreen, true, "lock-local/lockscreen-preview"},
        {M::CustomPhoto, T::Lockscreen, false, "lock-local/picture"},
        {M::Bing, T::Background, true, "bg-current/background-preview"},
        {M::Bing, T::Background, false, "bg-current/preview"},
        {M::WindowsSpotlight, T::Background, true, "bg-current/background-preview"},
        {M::WindowsSpotlight, T::Lockscreen, true, "lock-current/lockscreen-preview"},
        {M::Bing, T::Lockscreen, false, "lock-current/preview"},
        {M::Bing, T::None, true, "bing/preview"},
        {M::Bing, T::None, false, "bing/preview"},
        {M::WindowsSpotlight, T::None, true, "spotlight/preview"},
        {M::CustomPhoto, T::None, true, ""},
        {M::None, T::Background, true, ""},
        {M::None, T::Lockscreen, false, ""},
        {static_cast<M>(42), T::Background, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " target " << int(c.target) << " layer "
                                          << c.layer);
        const QUrl url = SystemPreviewController::PreviewAddress(c.mode, c.target, c.layer, p);
        const QString expected = *c.expected ? QStringLiteral("file:///") + QLatin1String(c.expected) : QString();
        EXPECT_EQ(url.toString(), expected);
    }
    // A missing picture gives no address.
    EXPECT_TRUE(SystemPreviewController::PreviewAddress(M::Bing, T::Background, true, PreviewPictures{}).isEmpty());

    // A target without a picture of the shown source (a lock screen the
    // desktop does not show never gets one) shows the source's own.
    PreviewPictures none;
    none.Bing = Named("bing", PictureType::Bing);
    none.WindowsSpotlight = Named("spotlight", PictureType::WindowsSpotlight);
    // The desktop's current picture is of type Bing and the lock screen has none. Bing on the
    // desktop therefore still shows bg-current, while Spotlight on the desktop must turn that
    // picture down and fall back to spotlight/preview.
    none.BackgroundCurrent = Named("bg-current", PictureType::Bing);
    const struct {
        M mode;
        T target;
        bool layer;
        const char* expected;
    } fallbacks[] = {
        {M::WindowsSpotlight, T::Lockscreen, true, "spotlight/preview"},
        {M::Bing, T::Lockscreen, false, "bing/preview"},
        {M::WindowsSpotlight, T::Background, true, "spotlight/preview"},
        {M::Bing, T::Background, true, "bg-current/background-preview"},
    };
    for (const auto& c : fallbacks) {
        SCOPED_TRACE(::testing::Message() << "fallback, mode " << int(c.mode) << " target " << int(c.target));
        EXPECT_EQ(SystemPreviewController::PreviewAddress(c.mode, c.target, c.layer, none).toString(),
                  QStringLiteral("file:///") + QLatin1String(c.expected));
    }
}

TEST(SystemPreviewRulesTest, ChangeColorBrightness) {
    struct Case {
        QColor color;
        float factor;
        QColor expected;
    };
    // A negative factor scales each channel towards black, so 200 by -0.5 gives 100. A positive
    // one covers that share of the way to white: 200 + 55 × 0.5 = 227.5, cut to 227. The alpha is
    // never changed. In the last case the rounding matters: 120 × 0.4 would be 48, but single
    // precision lands just below it and gives 47.
    const Case cases[] = {
        {QColor(200, 100, 0, 255), -0.5f, QColor(100, 50, 0, 255)},
        {QColor(200, 100, 0, 255), 0.5f, QColor(227, 177, 127, 255)},
        {QColor(10, 20, 30, 128), -1.0f, QColor(0, 0, 0, 128)},
        {QColor(10, 20, 30, 128), 1.0f, QColor(255, 255, 255, 128)},
        {QColor(10, 20, 30, 77), 0.0f, QColor(10, 20, 30, 77)},
        // Truncated toward zero: 0.7 × 255 = 178.5.
        {QColor(255, 255, 255, 255), -0.3f, QColor(178, 178, 178, 255)},
        // In single precision 1 - 0.6 is just below 0.4.
        {QColor(0, 120, 215, 255), -0.6f, QColor(0, 47, 85, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color.name(QColor::HexArgb).toStdString() + " by " + std::to_string(c.factor));
        // Compared as #AARRGGBB text, which includes the alpha and makes a failure readable.
        EXPECT_EQ(SystemPreviewController::ChangeColorBrightness(c.color, c.factor).name(QColor::HexArgb),
                  c.expected.name(QColor::HexArgb));
    }
}

TEST(SystemPreviewRulesTest, ThemedColorsOfTheDesktopLayer) {
    struct Case {
        const char* name;
        Controls::SystemLook look;
        QColor taskbar, start, foreground;
    };
    const QColor accent(0, 120, 215);
    const QColor page(250, 250, 250), text(10, 10, 10);
    // The four flags mean, in order, light, transparent, accent on surfaces and high contrast.
    // Transparency gives the taskbar an alpha of 244 and the start menu 224, and without it both
    // are 255. The accent (0, 120, 215) is darkened by 0.6 for the taskbar and by 0.3 for the
    // start menu: 120 × 0.7 = 84 and 215 × 0.7 = 150.5, cut to 150.
    const Case cases[] = {
        {"dark, transparent", {false, true, false, false, accent, page, text}, QColor(16, 16, 16, 244),
         QColor(16, 16, 16, 224), QColor(209, 209, 210)},
        {"light, opaque", {true, false, false, false, accent, page, text}, QColor(238, 238, 238, 255),
         QColor(238, 238, 238, 255), QColor(47, 48, 49)},
        {"accent on surfaces", {false, true, true, false, accent, page, text}, QColor(0, 47, 85, 244),
         QColor(0, 84, 150, 224), QColor(209, 209, 210)},
        // High contrast draws in the page's own colours, whatever else the desktop says.
        {"high contrast, light page", {true, true, true, true, accent, page, text}, page, page, text},
        {"high contrast, dark page", {false, false, false, true, accent, text, page}, text, text, page},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument selects the layout: true for the newer one, false for the older one
        // checked below.
        const auto colors = SystemPreviewController::ThemedColors(c.look, true);
        EXPECT_EQ(colors.Taskbar.name(QColor::HexArgb), c.taskbar.name(QColor::HexArgb));
        EXPECT_EQ(colors.StartMenuBackground.name(QColor::HexArgb), c.start.name(QColor::HexArgb));
        EXPECT_EQ(colors.StartMenuForeground.name(QColor::HexArgb), c.foreground.name(QColor::HexArgb));
    }
    // The older layout darkens the taskbar's accent by half only.
    const auto older = SystemPreviewController::ThemedColors({false, false, true, false, accent, page, text}, false);
    // 120 × 0.5 = 60 and 215 × 0.5 = 107.5, cut to 107; opaque, since this look has transparency
    // off.
    EXPECT_EQ(older.Taskbar.name(QColor::HexArgb), QColor(0, 60, 107, 255).name(QColor::HexArgb));
}

TEST(SystemPreviewRulesTest, PictureChangesReachOnlyThePreviewOfTheirTargetAndKind) {
    using M = SystemPreviewMode;
    using T = PersonalizationTarget;
    struct Case {
        const char* name;
        T eventTarget;
        std::optional<PictureType> kind;
        M mode;
        bool taken;
    };
    // A change is taken only when its target is the preview's own and its kind fits the mode:
    // Local for the custom photo, and the same source for each online mode. No kind fits nothing,
    // and a preview in mode None takes nothing.
    const Case cases[] = {
        {"a local picture for the custom photo", T::Background, PictureType::Local, M::CustomPhoto, true},
        {"an archive picture for the archive", T::Background, PictureType::Bing, M::Bing, true},
        {"a Spotlight picture for Spotlight", T::Background, PictureType::WindowsSpotlight, M::WindowsSpotlight, true},
        {"the other target", T::Lockscreen, PictureType::Bing, M::Bing, false},
        {"another kind", T::Background, PictureType::WindowsSpotlight, M::Bing, false},
        {"a local picture for an online mode", T::Background, PictureType::Local, M::Bing, false},
        {"no picture", T::Background, std::nullopt, M::Bing, false},
        {"a preview showing nothing", T::Background, PictureType::Local, M::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is the preview's own target, held at Background, so the event's
        // target alone varies.
        EXPECT_EQ(SystemPreviewController::IsPictureChangeFor(T::Background, c.mode, c.eventTarget, c.kind), c.taken);
    }
}

TEST(SystemPreviewRulesTest, PreviewSizeKeepsTheSettingsSizeBelowTheCap) {
    struct Case {
        QSizeF size;
        double scale;
        bool newer;
        QSizeF expected;
    };
    // The width cap is 330 for the newer layout and 460 for the older one, multiplied by the
    // scale, and the height follows in proportion. 660 × 440 at scale 1 is halved to 330 × 220,
    // but at scale 2 the cap is 660 and the size stays. A size at or below the cap is returned
    // unchanged and never enlarged.
    const Case cases[] = {
        {{300, 200}, 1, true, {300, 200}},
        {{330, 220}, 1, true, {330, 220}},
        {{660, 440}, 1, true, {330, 220}},
        {{660, 440}, 2, true, {660, 440}},
        {{920, 460}, 1, false, {460, 230}},
        {{400, 300}, 1, false, {400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemPreviewController::PreviewContentSize(c.size, c.scale, c.newer), c.expected);
}

class SystemPreviewTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // Without this, a picture shown by an earlier test would count, and the first one here
        // would cross-fade instead of coming in with the intro.
        SystemPreviewController::ResetFirstPicture();
    }
};

// A delay that clears the animation flag after a number of waits.
class EndingDelay final : public Platform::IDelay {
public:
    // With 0 the flag is never cleared, because the count is already 1 at the first comparison.
    EndingDelay(SystemPreviewController& c, int after) : controller_(c), after_(after) {}
    QCoro::Task<> Wait(std::chrono::milliseconds d) override {
        waits.push_back(d);
        // Counted before the comparison, so with after = 3 the flag falls during the third wait
        // and a fourth must not follow.
        if (static_cast<int>(waits.size()) == after_) controller_.SetAnimationRunning(false);
        co_return;
    }
    std::vector<std::chrono::milliseconds> waits;

private:
    SystemPreviewController& controller_;
    int after_;
};

TEST_F(SystemPreviewTest, EnsureNotFrozenWaitsForTheAnimationInSteps) {
    {
        SystemPreviewController c;
        QCoro::waitFor(c.EnsureNotFrozenAsync());
        // Nothing runs: no wait at all.
        auto none = std::make_shared<EndingDelay>(c, 0);
        c.SetDelay(none);
        QCoro::waitFor(c.EnsureNotFrozenAsync());
        EXPECT_TRUE(none->waits.empty());
    }
    {
        SystemPreviewController c;
        auto delay = std::make_shared<EndingDelay>(c, 3);
        c.SetDelay(delay);
        c.SetAnimationRunning(true);
        QCoro::waitFor(c.EnsureNotFrozenAsync());
        // The flag is looked at again after each wait, so three waits of 150 ms are exactly what
        // this delay allows.
        EXPECT_EQ(delay->waits, std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(150)));
    }
    {
        // An animation that never ends is waited for 120 s at most.
        SystemPreviewController c;
        // This delay never clears the flag, so only the controller's own limit can end the loop.
        auto delay = std::make_shared<Platform::FakeDelay>();
        c.SetDelay(delay);
        c.SetAnimationRunning(true);
        QCoro::waitFor(c.EnsureNotFrozenAsync());
        // 120 s in steps of 150 ms: 120000 / 150 = 800 waits.
        EXPECT_EQ(delay->Waits().size(), 800u);
    }
    {
        // Unloading stops the wait at once, and the picture change with it.
        SystemPreviewController c;
        auto gate = std::make_shared<Brightmere::Test::GatedDelay>();
        c.SetDelay(gate);
        c.load();
        c.SetAnimationRunning(true);
        QSignalSpy fades(&c, &SystemPreviewController::crossFadeRequested);
        QSignalSpy intros(&c, &SystemPreviewController::introRequested);
        // Started but not awaited; the coroutine runs up to its first wait and is held there by
        // the gate, which the next line confirms.
        auto change = c.OnPictureSourceChangedAsync(QUrl::fromLocalFile(QStringLiteral("/x.jpg")));
        EXPECT_EQ(gate->Suspended(), 1u);
        // Unloaded while the wait is still held, so that the coroutine finds the change when it
        // resumes. The animation flag stays true on purpose: only the unloading can explain why no
        // second wait follows.
        c.unload();
        gate->Open();
        QCoro::waitFor(std::move(change));
        EXPECT_EQ(gate->Count(), 1u);
        // Neither signal may come; adding the counts checks both at once.
        EXPECT_EQ(fades.count() + intros.count(), 0);
    }
}

TEST_F(SystemPreviewTest, TheFirstPictureComesInWithTheIntroAndLaterOnesCrossFade) {
    SystemPreviewController first;
    first.load();
    QSignalSpy intros(&first, &SystemPreviewController::introRequested);
    QSignalSpy fades(&first, &SystemPreviewController::crossFadeRequested);
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/a.jpg"));
    QCoro::waitFor(first.OnPictureSourceChangedAsync(a));
    // The same address again still asks for a cross-fade; the change is not dropped for being
    // equal.
    QCoro::waitFor(first.OnPictureSourceChangedAsync(a));
    EXPECT_EQ(intros.count(), 1);
    EXPECT_EQ(fades.count(), 1);

    // Once the picture is gone, the next one comes in with the intro again.
    first.setMode(SystemPreviewMode::None);
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return fades.count() == 2; }));
    // An empty address is how the view is told to fade the old picture out to nothing.
    EXPECT_TRUE(fades.last().at(0).toUrl().isEmpty());
    QCoro::waitFor(first.OnPictureSourceChangedAsync(a));
    // What decides is whether a picture is on display, not whether this controller ever showed
    // one.
    EXPECT_EQ(intros.count(), 2);
}

TEST_F(SystemPreviewTest, TheLockScreenLayerRunsTheClockOnlyWhileShown) {
    SystemPreviewController c;
    c.setTarget(static_cast<int>(PersonalizationTarget::Lockscreen));
    EXPECT_EQ(c.systemLayerTemplate(), QStringLiteral("LockscreenSystemPreviewLayer"));
    // The clock follows the lock screen's layer as soon as the target is set, even before load().
    EXPECT_TRUE(c.IsClockRunning());
    c.load();
    c.setHasSystemLayer(false);
    EXPECT_TRUE(c.systemLayerTemplate().isEmpty());
    // Hiding the layer stops the clock at once, although the target is still the lock screen.
    EXPECT_FALSE(c.IsClockRunning());
    c.setHasSystemLayer(true);
    EXPECT_TRUE(c.IsClockRunning());
    c.setTarget(static_cast<int>(PersonalizationTarget::Background));
    EXPECT_EQ(c.systemLayerTemplate(), QStringLiteral("BackgroundSystemPreviewDesktopLayer"));
    EXPECT_EQ(c.pictureMargin(), 8);
    EXPECT_FALSE(c.IsClockRunning());
    c.unload();
    // Unloading drops the layer as well, while hasSystemLayer stays true.
    EXPECT_TRUE(c.systemLayerTemplate().isEmpty());
}

TEST_F(SystemPreviewTest, APicturePreviewEventRefreshesOnlyALoadedPreview) {
    SystemPreviewController c;
    c.setTarget(static_cast<int>(PersonalizationTarget::Background));
    c.setMode(SystemPreviewMode::CustomPhoto);
    // Created after the setters, so that the changes they cause themselves are not counted.
    QSignalSpy changes(&c, &SystemPreviewController::pictureSourceChanged);
    Data::SettingsEvents::ThrowPicturePreviewChangedEvent(true);
    // Gives queued deliveries a chance to arrive; without it a count of zero would prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0); // not loaded: no subscription, no refresh
    c.load();
    c.unload();
    // unload() has ended the subscription made by load(), so this event must not bring the preview
    // back to life.
    Data::SettingsEvents::ThrowPicturePreviewChangedEvent(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.IsLoaded());
}

TEST_F(SystemPreviewTest, AConnectedAnimationCompletesWhenNoPageStartsIt) {
    auto* service = Controls::ConnectedAnimationService::Instance();
    // The service is shared by the whole process, so the short timeout would hold for later tests
    // as well; the end of this test sets another.
    service->setTimeoutMs(50);
    QQuickItem parent;
    // Given a parent, because an element without one takes the cancelling path tested further
    // down.
    QQuickItem element(&parent);
    SystemPreviewController c;
    c.prepareToAnimate(QStringLiteral("picture"), &element);
    EXPECT_TRUE(c.animationRunning());
    // Nobody calls animate(), so the service's timeout has to complete the animation and clear the
    // flag; otherwise picture changes would keep waiting for it.
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return !c.animationRunning(); }));
    // A completed animation is also forgotten by the service and cannot be started late.
    EXPECT_EQ(service->getAnimation(QStringLiteral("picture")), nullptr);

    // Started with no view to draw it, it ends at once.
    c.prepareToAnimate(QStringLiteral("picture"), &element);
    service->setTimeoutMs(60000);
    QQuickItem destination(&parent);
    c.animate(QStringLiteral("picture"), &destination);
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return !c.animationRunning(); }));

    // An element without a parent cancels the animation instead.
    auto* animation = service->prepareToAnimate(QStringLiteral("other"), &element);
    QSignalSpy completed(animation, &Controls::ConnectedAnimation::completed);
    QQuickItem orphan;
    c.animate(QStringLiteral("other"), &orphan);
    // Cancelling completes the animation within the call, so no wait is needed here.
    EXPECT_EQ(completed.count(), 1);
    EXPECT_FALSE(c.animationRunning());
    service->setTimeoutMs(3000);
}

TEST(ControlHelpersTest, OnlyANameEndingInOpenDownOpensUp) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only the ending is replaced: OpenDownCompact has the words in front and stays as it is, and
    // opendown shows that letter case counts. A name that does not match, the empty one included,
    // comes back unchanged.
    const Case cases[] = {
        {"CompactOpenDown", "CompactOpenUp"},
        {"ExpandedOpenDown", "ExpandedOpenUp"},
        {"OpenDown", "OpenUp"},
        {"OpenDownCompact", "OpenDownCompact"},
        {"CompactOpenUp", "CompactOpenUp"},
        {"Closed", "Closed"},
        {"opendown", "opendown"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Controls::ControlHelpers::openUpStateName(QLatin1String(c.in)), QLatin1String(c.out)) << c.in;
    EXPECT_TRUE(Controls::ControlHelpers::IsXamlRootPresent());
}

// The lock screen's clock and date as the preview draws them, in the locale
// of the child that runs this.
TEST(SystemPreviewClockChild, DISABLED_Print) {
    // Set before the controller is made, so that its texts are taken from this fixed moment and
    // not from the real time.
    Platform::Clock::Set(std::make_shared<Platform::ManualClock>(QDateTime(QDate(2026, 3, 9), QTime(14, 5))));
    SystemPreviewController c;
    // Each text stands on a line of its own behind a prefix; the parent test searches for exactly
    // these lines.
    std::cout << "TIME=" << c.currentTimeText().toStdString() << "\nDATE=" << c.currentDateText().toStdString()
              << std::endl;
    Platform::Clock::Set(nullptr);
}

TEST(SystemPreviewClockTest, TheLockScreensClockAndDateFollowTheLocaleWithoutYearOrDesignator) {
    struct Case {
        const char* lang;
        const char* time;
        const char* date;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "2\u22360""5", "Monday, March 9"},
        {"de_DE.UTF-8", "14\u22360""5", "Montag, 9. M\u00e4rz"},
    };
    for (const auto& c : cases) {
        // The locale is taken from the environment at program start, so each language needs a
        // process of its own. The DISABLED_ prefix keeps the printing test out of ordinary runs.
        const auto child = Brightmere::Test::RunTestInLocale(QLatin1String(c.lang),
                                                             QStringLiteral("SystemPreviewClockChild.DISABLED_Print"));
        ASSERT_TRUE(child.finished) << c.lang;
        // The line break is part of the search, so anything after the minutes, such as a
        // designator, makes it fail; in the same way a year after the date would.
        EXPECT_TRUE(child.output.contains(QStringLiteral("TIME=") + QString::fromUtf8(c.time) + u'\n'))
            << c.lang << child.output.toStdString();
        EXPECT_TRUE(child.output.contains(QStringLiteral("DATE=") + QString::fromUtf8(c.date) + u'\n'))
            << c.lang << child.output.toStdString();
    }
}

} // namespace
