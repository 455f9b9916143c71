#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "app/dialogs/FeedbackDialog.h"
#include "app/theme/AppTheme.h"
#include "app/theme/SystemAppearance.h"
#include "app/services/ThemeService.h"
#include "app/shell/WindowLook.h"
#include "app/theme/WindowTheme.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "tests/app/theme/RecordingFrame.h"
#include "tests/support/Contrast.h"
#include "tests/support/PortalSettings.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WarningLog.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::Contrast;
using Brightmere::Test::PortalSettings;
using Brightmere::Test::RecordingFrame;
using Brightmere::Test::WaitUntil;
using Brightmere::Test::WarningLog;
using Data::Enums::ApplicationTheme;
using Infrastructure::ThemeService;
using Themes::ElementTheme;
using Themes::SystemAppearance;
using Themes::WindowTheme;

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kA11y = QStringLiteral("org.gnome.desktop.a11y.interface");

// One private bus and portal for the process, made before the window's
// first D-Bus call; each test starts from a light desktop without high contrast.
class ThemeTest : public Brightmere::Test::TempHomeTest {
protected:
    // The order counts: the portal needs the bus, and PrepareWindowLook() must find both in place.
    // The colour scheme starts at 1, which Set() counts as dark, although each test begins light;
    // the last check sees that start value before the first SetUp replaces it.
    static void SetUpTestSuite() {
        bus_ = new Brightmere::Test::PrivateBus();
        portal_ = new PortalSettings(*bus_, {{kAppearance, QStringLiteral("color-scheme"), quint32(1)},
                                             {kA11y, QStringLiteral("high-contrast"), false}});
        Themes::PrepareWindowLook();
        // The portal's answer arrives through the event loop, so the values mean nothing until
        // IsRead() turns true.
        ASSERT_TRUE(WaitUntil([] { return SystemAppearance::Instance()->IsRead(); }));
        // Read at start, from an answer wrapped the way older portals wrap it.
        EXPECT_TRUE(SystemAppearance::Instance()->PrefersDark());
    }
    // The reverse of the set-up order: the portal was built on the bus and must go before it.
    static void TearDownTestSuite() {
        delete portal_;
        delete bus_;
    }
    // Set() waits for each value to arrive, so a test body starts from a settled state. The
    // requested theme is reset as well because a ThemeService of an earlier test leaves its choice
    // in WindowTheme, where it would outweigh the desktop.
    void SetUp() override {
        TempHomeTest::SetUp();
        Set(kAppearance, QStringLiteral("color-scheme"), quint32(PortalSettings::PreferLight));
        Set(kA11y, QStringLiteral("high-contrast"), false);
        WindowTheme::Instance()->SetRequestedTheme(ElementTheme::Default);
    }
    // Changes one portal setting and returns once SystemAppearance agrees. The window's palette
    // may follow later, so tests wait for that separately. Where the value already holds, the wait
    // ends at once. The return type has to stay void, since ASSERT_TRUE leaves the function with a
    // plain return.
    static void Set(const QString& ns, const QString& key, const QVariant& value) {
        portal_->Change(ns, key, value);
        // Only 1 counts as dark: PreferLight and NoPreference both wait for PrefersDark() to be
        // false.
        const bool dark = key == QLatin1String("color-scheme") && value.toUInt() == 1;
        const bool high = key == QLatin1String("high-contrast") && value.toBool();
        auto* system = SystemAppearance::Instance();
        // A key other than color-scheme ends up in the high contrast wait, so a further setting
        // would need a branch of its own here.
        if (key == QLatin1String("color-scheme")) ASSERT_TRUE(WaitUntil([&] { return system->PrefersDark() == dark; }));
        else ASSERT_TRUE(WaitUntil([&] { return system->IsHighContrast() == high; }));
    }
    // Takes a plain number so that a test can also store one that UpdateAppTheme() refuses, such
    // as 2. Store it before making a ThemeService, whose constructor reads and applies it.
    static void StoreTheme(int value) {
        Data::Settings::GeneralSettingsContainer()->SetApplicationTheme(static_cast<ApplicationTheme>(value));
    }

    static Brightmere::Test::PrivateBus* bus_;
    static PortalSettings* portal_;
};
Brightmere::Test::PrivateBus* ThemeTest::bus_ = nullptr;
PortalSettings* ThemeTest::portal_ = nullptr;

// The program's window, loaded as the program loads it.
class ProgramWindow {
public:
    // `body`: QML items placed in the window; `initial`: values of
    // properties the body declares.
    explicit ProgramWindow(const QByteArray& body = {}, const QVariantMap& initial = {}) {
        // The import path and the initial properties must be set before loadData(), which creates
        // the window at once: the path lets the Brightmere module be found among the resources,
        // and the properties are given to the root object as it is made.
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine_.setInitialProperties(initial);
        // The body is pasted inside the window's braces, so it can declare properties of the
        // window as well as child items.
        engine_.loadData("import QtQuick\nimport QtQuick.Controls\nimport Brightmere\n"
                         "ProgramWindow { width: 400; height: 300; visible: true\n" + body + "\n}");
        // A QML error leaves no root object and so a null window. Tests assert on Window() first,
        // because ControlPalette() searches the window without checking it.
        window_ = engine_.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine_.rootObjects().first());
    }
    QQuickWindow* Window() const { return window_; }
    QColor Palette(const char* role) const { return PaletteOf(window_, role); }
    // The colour a control of the window, found by object name, paints that role in.
    QColor ControlPalette(const char* name, const char* role) const {
        return PaletteOf(window_->findChild<QObject*>(QLatin1String(name)), role);
    }

private:
    // Reads a role through the QML palette object, which answers for the item's present state: a
    // disabled button gives its disabled colour. A missing item or role gives an invalid colour,
    // which equals no theme colour, so a mistyped name fails the comparison.
    static QColor PaletteOf(QObject* item, const char* role) {
        auto* palette = item ? item->property("palette").value<QObject*>() : nullptr;
        return palette ? palette->property(role).value<QColor>() : QColor();
    }

    // The engine owns the window it loaded; window_ is a borrowed pointer and ends with it.
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
};

TEST_F(ThemeTest, ThePortalsColourSchemeSetsTheWindowsPalette) {
    ProgramWindow window;
    ASSERT_NE(window.Window(), nullptr);
    const auto& light = WindowTheme::ColorsFor(false, false);
    const auto& dark = WindowTheme::ColorsFor(true, false);
    EXPECT_EQ(window.Palette("window"), light.window);
    Set(kAppearance, QStringLiteral("color-scheme"), quint32(PortalSettings::PreferDark));
    // Only the window role is waited for. Text and highlight are then read straight away, which
    // holds as long as the palette's roles change together.
    EXPECT_TRUE(WaitUntil([&] { return window.Palette("window") == dark.window; }));
    EXPECT_EQ(window.Palette("text"), dark.text);
    EXPECT_EQ(window.Palette("highlight"), dark.highlight);
    // Light and dark both read: the text stands well apart from its ground.
    for (const auto* colors : {&light, &dark})
        EXPECT_GT(std::abs(colors->text.lightnessF() - colors->base.lightnessF()), 0.6);
    // Coming from dark, a desktop without a preference has to bring the light colours back, not
    // keep the last ones.
    Set(kAppearance, QStringLiteral("color-scheme"), quint32(PortalSettings::NoPreference));
    EXPECT_TRUE(WaitUntil([&] { return window.Palette("window") == light.window; }));
}

// Both buttons sit in one window, so each step compares the enabled and the disabled colour of the
// same palette. The scheme goes to dark, back and to dark again, because a disabled colour could
// survive the first change and be lost when the palette is replaced a second time.
TEST_F(ThemeTest, OffControlsStayGreyedAcrossThemeChanges) {
    ProgramWindow window("Column { Button { objectName: \"on\"; text: \"On\" }\n"
                         "Button { objectName: \"off\"; text: \"Off\"; enabled: false } }");
    ASSERT_NE(window.Window(), nullptr);
    const auto& light = WindowTheme::ColorsFor(false, false);
    const auto& dark = WindowTheme::ColorsFor(true, false);
    struct Step {
        const char* name;
        quint32 scheme;
        const WindowTheme::Colors* colors;
    } steps[] = {{"dark", PortalSettings::PreferDark, &dark},
                 {"light again", PortalSettings::NoPreference, &light},
                 {"dark again", PortalSettings::PreferDark, &dark}};
    EXPECT_EQ(window.ControlPalette("off", "buttonText"), light.disabledText);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        Set(kAppearance, QStringLiteral("color-scheme"), step.scheme);
        // The step's window colour shows that the new palette has arrived; without this wait the
        // buttons could still be read in the previous look.
        ASSERT_TRUE(WaitUntil([&] { return window.Palette("window") == step.colors->window; }));
        EXPECT_EQ(window.ControlPalette("on", "buttonText"), step.colors->buttonText);
        EXPECT_EQ(window.ControlPalette("off", "buttonText"), step.colors->disabledText);
    }
    Set(kAppearance, QStringLiteral("color-scheme"), quint32(PortalSettings::NoPreference));
    EXPECT_TRUE(WaitUntil([&] { return window.Palette("window") == light.window; }));
}

TEST_F(ThemeTest, AChosenThemeOutweighsTheDesktop) {
    // Stored before the service is made, since the constructor applies it. The desktop is light
    // from SetUp, so a dark window can only come from the stored choice.
    StoreTheme(1);
    RecordingFrame frame;
    ThemeService service(&frame);
    ProgramWindow window;
    EXPECT_EQ(window.Palette("window"), WindowTheme::ColorsFor(true, false).window);
    EXPECT_FALSE(service.IsWatchingForThemeChanging());
    Set(kAppearance, QStringLiteral("color-scheme"), quint32(PortalSettings::PreferLight));
    // No change is expected, so there is no condition to wait for. Handling the queued events lets
    // a wrongly followed desktop change reach the palette before it is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Palette("window"), WindowTheme::ColorsFor(true, false).window);
}

// The steps run in order and each starts from the theme the last one left. The constructor leaves
// Light, so Light without force asks the frame for nothing, while Light with force asks again.
// Default turns watching on, a second Default keeps it on without a new request, and Dark turns it
// off.
TEST_F(ThemeTest, UpdateAppThemeWithAndWithoutForce) {
    StoreTheme(0);
    RecordingFrame frame;
    ThemeService service(&frame);
    EXPECT_EQ(frame.themesSet, QList<ElementTheme>{ElementTheme::Light}); // the constructor forces
    EXPECT_FALSE(service.IsWatchingForThemeChanging());

    struct Step {
        ApplicationTheme theme;
        bool force;
        QList<ElementTheme> set; // what the frame is asked for
        bool watching;
    };
    const QList<Step> steps{
        {ApplicationTheme::Light, false, {}, false},
        {ApplicationTheme::Light, true, {ElementTheme::Light}, false},
        {ApplicationTheme::Dark, false, {ElementTheme::Dark}, false},
        {ApplicationTheme::Default, false, {ElementTheme::Default}, true},
        {ApplicationTheme::Default, false, {}, true},
        {ApplicationTheme::Dark, false, {ElementTheme::Dark}, false},
    };
    for (const Step& step : steps) {
        // Cleared for each step, so that an empty expected list means the frame was not asked at
        // all.
        frame.themesSet.clear();
        service.UpdateAppTheme(step.theme, step.force);
        EXPECT_EQ(frame.themesSet, step.set) << int(step.theme) << step.force;
        EXPECT_EQ(service.IsWatchingForThemeChanging(), step.watching) << int(step.theme);
        // Holds in the steps without a request too: the window's theme and the frame's must not
        // drift apart.
        EXPECT_EQ(WindowTheme::Instance()->RequestedTheme(), frame.requested);
    }
    try {
        // A theme passed in directly is refused with its number as the message. A stored 2 is
        // treated differently: it is read as Default with a warning.
        service.UpdateAppTheme(static_cast<ApplicationTheme>(2), true);
        FAIL() << "a theme of 2 was applied";
    } catch (const Platform::NotSupportedException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("2"));
    }
}

// Every text field of the window's controls and dialogs, as a settings row
// or the feedback dialog shows it.
const QByteArray kFields = QByteArrayLiteral(R"(
    property FeedbackDialog feedback
    Column {
        objectName: "fields"
        width: 400
        SettingControl { width: 400; header: "Top margin"; NumberBox { value: 3 } }
        SettingControl { width: 400; header: "Change at"; TimePicker { hour: 7; minute: 30 } }
        SettingControl {
            width: 400; header: "Fill colour"; contentAlignment: ControlEnums.Vertical
            ColorPicker {}
        }
        FeedbackDialogContent { dialog: feedback }
    }
)");

// A text field on the screen: the item one types into, the control that
// draws its rim, and what that rim stands on.
struct Field {
    // The input's own object name or, if it has none, that of the nearest named item on the way up
    // to the rim. The pointers below belong to the window and are valid only while it lives.
    QString name;
    QQuickItem* input = nullptr;
    QQuickItem* rim = nullptr;    // a rectangle whose border is the rim
    QQuickItem* ground = nullptr; // the row's background; none on the window itself
    QQuickItem* entry = nullptr;  // the row or dialog it belongs to
};

// Items without a background property, and those whose background is hidden, both give null, so
// callers can try this on any item while climbing the tree.
QQuickItem* BackgroundOf(QQuickItem* item) {
    auto* background = item->property("background").value<QQuickItem*>();
    return background && background->isVisible() ? background : nullptr;
}
// An invalid colour means no visible border: the item has no border property, or its width is 0.
// Callers test isValid().
QColor BorderOf(QQuickItem* rectangle) {
    auto* border = rectangle->property("border").value<QObject*>();
    return border && border->property("width").toReal() > 0 ? border->property("color").value<QColor>() : QColor();
}
// Opacity multiplies down the item tree, so this takes the product from the first item up to, but
// not including, the last. An item at 0.5 in a parent at 0.8 gives 0.4. With a null end it runs to
// the root.
double OpacityBetween(QQuickItem* from, QQuickItem* upTo) {
    double opacity = 1;
    for (QQuickItem* at = from; at && at != upTo; at = at->parentItem()) opacity *= at->opacity();
    return opacity;
}
// Paints one colour over another, the colour's own alpha counting on top of the given one. The
// colour below is taken as opaque. Opaque black at 0.25 over white gives 0 * 0.25 + 1 * 0.75 =
// 0.75 in each channel.
QColor Over(QColor top, double alpha, const QColor& below) {
    alpha *= top.alphaF();
    return QColor::fromRgbF(float(top.redF() * alpha + below.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + below.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + below.blueF() * (1 - alpha)));
}

// The fields one types into under `root`; a drop-down list's shown text is
// part of a button, no field.
QList<Field> FieldsUnder(QQuickItem* root, QQuickItem* entries) {
    QList<Field> fields;
    // A std::function, because the walk calls itself for the children. Returning at a drop-down
    // list that is not editable leaves out everything inside it; an editable one is searched like
    // other items.
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (item->inherits("QQuickComboBox") && !item->property("editable").toBool()) return;
        // The types are matched by class name, base classes included, so TextField and TextArea
        // are found through the TextInput and TextEdit they derive from.
        if (item->isVisible() && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))) {
            Field field{item->objectName(), item};
            // Climbs from the input itself to the first background with a border, because the rim
            // may be drawn by the control around the input. The name is filled on the same climb:
            // an unnamed input inside HourBox becomes "HourBox" if the rim is drawn there or
            // further up.
            for (QQuickItem* at = item; at && !field.rim; at = at->parentItem()) {
                QQuickItem* background = BackgroundOf(at);
                if (background && BorderOf(background).isValid()) field.rim = background;
                if (field.name.isEmpty()) field.name = at->objectName();
            }
            // Starts above the control that owns the rim, so that the field's own background is
            // not taken for its ground. The nearest background that is not fully transparent wins,
            // but the climb goes on, since the entry, the direct child of the entries item, may
            // lie higher. Without a rim both stay null.
            for (QQuickItem* at = field.rim ? field.rim->parentItem()->parentItem() : nullptr; at; at = at->parentItem()) {
                QQuickItem* background = BackgroundOf(at);
                if (!field.ground && background && background->property("color").value<QColor>().alpha() > 0)
                    field.ground = background;
                if (at->parentItem() == entries) field.entry = at;
            }
            // Listed even without a rim, so that the test can report the field by name instead of
            // passing over it.
            fields << field;
        }
        for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(root);
    return fields;
}

// Each field stands out from what it stands on in every look: unfocused and
// focused by 3:1, as a control a person must find; greyed, it is still seen.
TEST_F(ThemeTest, EveryTextFieldsRimStandsOutFromItsRowInEveryLook) {
    // Made before the window and so destroyed after it: the QML property holds only a plain
    // pointer to the dialog.
    auto feedback = std::make_shared<Dialogs::FeedbackDialog>();
    ProgramWindow window(kFields, {{QStringLiteral("feedback"), QVariant::fromValue<QObject*>(feedback.get())}});
    ASSERT_NE(window.Window(), nullptr);
    // The focused state below waits for active focus, which an item has only while its window is
    // active.
    window.Window()->requestActivate();
    auto* entries = window.Window()->findChild<QQuickItem*>(QStringLiteral("fields"));
    ASSERT_NE(entries, nullptr);
    const QStringList expected{"NumberField", "HourBox", "MinuteBox", "HexField",
                               "subjectBox",  "nameBox", "emailBox",  "messageBox"};
    QList<Field> fields;
    // The fields are collected anew on each try until all the expected names are there. Others may
    // appear as well, and they are then tested like the rest.
    ASSERT_TRUE(WaitUntil([&] {
        fields = FieldsUnder(entries, entries);
        QStringList names;
        for (const Field& f : fields) names << f.name;
        return std::all_of(expected.begin(), expected.end(), [&](const QString& n) { return names.contains(n); });
    })) << "fields not all shown";

    struct Look {
        const char* name;
        ElementTheme theme;
        bool highContrast;
    } looks[] = {{"light", ElementTheme::Light, false},
                 {"dark", ElementTheme::Dark, false},
                 {"light, high contrast", ElementTheme::Light, true},
                 {"dark, high contrast", ElementTheme::Dark, true}};
    // The first limit is for a field in use; the second, lower one is for a greyed field, which
    // only has to remain visible.
    constexpr double kFound = 3.0;
    constexpr double kSeen = 1.5;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // Light and dark come from the requested theme here, while the desktop's scheme stays
        // light from SetUp. Only high contrast goes through the portal.
        WindowTheme::Instance()->SetRequestedTheme(look.theme);
        Set(kA11y, QStringLiteral("high-contrast"), look.highContrast);
        const auto& colors = WindowTheme::ColorsFor(look.theme == ElementTheme::Dark, look.highContrast);
        ASSERT_TRUE(WaitUntil([&] { return window.Palette("window") == colors.window; }));
        for (const Field& field : fields) {
            SCOPED_TRACE(field.name.toStdString());
            ASSERT_NE(field.rim, nullptr) << "a field without a rim";
            ASSERT_NE(field.entry, nullptr);
            // What the rim is painted on, and the rim as painted there.
            auto painted = [&] {
                // Worked out afresh for each state, as focus and greying can change border colour
                // and opacity. The ground is painted on the window first, then the rim on that
                // result. The rim's opacity is counted up to the ground's parent, the item that
                // holds both; without a ground it is counted to the root and the rim is painted on
                // the window's colour.
                const QColor window = colors.window;
                const QColor ground = field.ground ? Over(field.ground->property("color").value<QColor>(),
                                                          OpacityBetween(field.ground, nullptr), window)
                                                   : window;
                QQuickItem* groundParent = field.ground ? field.ground->parentItem() : nullptr;
                const QColor rim = Over(BorderOf(field.rim), OpacityBetween(field.rim, groundParent), ground);
                return std::pair{rim, ground};
            };
            struct State {
                const char* name;
                bool focused, enabled;
                double least;
            } states[] = {{"unfocused", false, true, kFound}, {"focused", true, true, kFound},
                          {"greyed", false, false, kSeen}};
            for (const State& state : states) {
                SCOPED_TRACE(state.name);
                // Done before the focus is moved, because a disabled item cannot take active
                // focus. The whole row or dialog is switched, so the field greys as it would with
                // its setting.
                field.entry->setEnabled(state.enabled);
                // Giving the focus to the window's content item takes it away from whichever field
                // had it.
                if (state.focused) field.input->forceActiveFocus();
                else window.Window()->contentItem()->forceActiveFocus();
                ASSERT_TRUE(WaitUntil([&] { return field.input->hasActiveFocus() == state.focused; }));
                const auto [rim, ground] = painted();
                EXPECT_GE(Contrast(rim, ground), state.least)
                    << rim.name().toStdString() << " on " << ground.name().toStdString();
            }
            // Ends the greyed state, so this row is not left disabled while other fields and looks
            // are measured.
            field.entry->setEnabled(true);
        }
    }
    Set(kA11y, QStringLiteral("high-contrast"), false);
}

// Three reads of the stored 2, by two services and by StoredApplicationTheme(), must give one
// warning between them. Each service still asks its frame for Default, hence the two entries.
TEST_F(ThemeTest, AStoredThemeOfTwoIsReadAsDefaultAndReportedOnce) {
    StoreTheme(2);
    RecordingFrame frame;
    QStringList warnings;
    {
        // Said where every stored setting that cannot be read is.
        WarningLog log("brightmere.data.settings");
        {
            // Made while the log is already listening: the warning comes once, at the first read,
            // and would otherwise be missed.
            ThemeService first(&frame);
            ThemeService second(&frame);
        }
        EXPECT_EQ(Themes::StoredApplicationTheme(), ApplicationTheme::Default);
        warnings = log.Containing(QStringLiteral("ApplicationTheme"));
    }
    EXPECT_EQ(frame.themesSet, (QList<ElementTheme>{ElementTheme::Default, ElementTheme::Default}));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QLatin1String("2")));
    // The window still opens.
    ProgramWindow window;
    EXPECT_NE(window.Window(), nullptr);
}

TEST_F(ThemeTest, AHighContrastChangeRefreshesTheShell) {
    StoreTheme(500);
    RecordingFrame frame;
    ThemeService service(&frame);
    ProgramWindow window;
    // Drops the constructor's own request, so that the Default found below must come from the high
    // contrast change.
    frame.themesSet.clear();
    Set(kA11y, QStringLiteral("high-contrast"), true);
    ASSERT_TRUE(WaitUntil([&] { return service.IsHighContrast(); }));
    // The scheme's name follows the desktop's colours: White while it is light, Black once it
    // prefers dark.
    EXPECT_EQ(service.HighContrastScheme(), QStringLiteral("High Contrast White"));
    EXPECT_EQ(frame.highContrastRefreshes, (QList<QPair<bool, QString>>{{true, QStringLiteral("High Contrast White")}}));
    EXPECT_EQ(frame.themesSet, QList<ElementTheme>{ElementTheme::Default}); // re-applied
    EXPECT_TRUE(WaitUntil([&] { return window.Palette("window") == WindowTheme::ColorsFor(false, true).window; }));
    auto white = service.GetBitmapImageAsync(QStringLiteral("Files/Assets/Square44x44Logo.png"));
    // waitFor() runs the event loop until the task is done and hands back its result, so the
    // coroutine can be checked in an ordinary test.
    EXPECT_TRUE(QCoro::waitFor(white).toString().endsWith(QLatin1String("Square44x44Logo.contrast-white.svg")));

    // The scheme alone changes with the desktop's colours.
    Set(kAppearance, QStringLiteral("color-scheme"), quint32(PortalSettings::PreferDark));
    // IsHighContrast() stays true through this change, so the wait goes by the number of refreshes
    // instead.
    ASSERT_TRUE(WaitUntil([&] { return frame.highContrastRefreshes.size() == 2; }));
    EXPECT_EQ(frame.highContrastRefreshes.last(), qMakePair(true, QStringLiteral("High Contrast Black")));
    auto high = service.GetBitmapImageAsync(QStringLiteral("Files/Assets/Square44x44Logo.png"));
    EXPECT_TRUE(QCoro::waitFor(high).toString().endsWith(QLatin1String("Square44x44Logo.contrast-high.svg")));

    // The same state again changes nothing.
    service.Accessible_HighContrastChanged();
    // Calling the handler without a real change must not add a third refresh; the service compares
    // flag and scheme with what it last reported.
    EXPECT_EQ(frame.highContrastRefreshes.size(), 2);

    Set(kA11y, QStringLiteral("high-contrast"), false);
    ASSERT_TRUE(WaitUntil([&] { return !service.IsHighContrast(); }));
    // With high contrast off the scheme is reported empty, although the desktop still prefers
    // dark.
    EXPECT_EQ(frame.highContrastRefreshes.last(), qMakePair(false, QString()));
}

TEST(ThemeAssetsTest, ContrastQualifiers) {
    struct Case {
        bool highContrast;
        QString scheme, qualifier;
    };
    // The scheme counts only while high contrast is on, and its name is matched without regard to
    // case. Any scheme but the white one, an empty name included, gives "high".
    for (const Case& c : QList<Case>{{false, QString(), "standard"},
                                     {false, "High Contrast White", "standard"},
                                     {true, "High Contrast White", "white"},
                                     {true, "high contrast WHITE", "white"},
                                     {true, "High Contrast Black", "high"},
                                     {true, QString(), "high"}})
        EXPECT_EQ(ThemeService::ContrastQualifier(c.highContrast, c.scheme), c.qualifier) << c.scheme.toStdString();
}

TEST(ThemeAssetsTest, AssetsResolveToTheirVariant) {
    struct Case {
        QString path, qualifier, file;
    };
    const QString logo = QStringLiteral("Files/Assets/Square44x44Logo.png");
    const QString splash = QStringLiteral("Files/Assets/SplashScreen.png");
    // A .png path resolves to an .svg file, with the qualifier put before the extension where such
    // a variant exists. The splash screen asked for as "high" falls back to its plain file; a
    // picture with no file at all throws.
    for (const Case& c : QList<Case>{{logo, "standard", "Square44x44Logo.svg"},
                                     {logo, "white", "Square44x44Logo.contrast-white.svg"},
                                     {logo, "high", "Square44x44Logo.contrast-high.svg"},
                                     {splash, "high", "SplashScreen.svg"}}) {
        const QUrl url = ThemeService::ResolveAsset(c.path, c.qualifier);
        EXPECT_EQ(url.fileName(), c.file) << c.qualifier.toStdString();
        EXPECT_EQ(url.scheme(), QStringLiteral("qrc"));
        // The address names a compiled-in file ("qrc:/x" is the resource ":/x").
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(":") + url.path())) << url.toString().toStdString();
    }
    EXPECT_THROW(ThemeService::ResolveAsset(QStringLiteral("Files/Assets/Missing.png"), "standard"),
                 Platform::FileNotFoundException);
}

// The four looks of the window.
struct Look {
    const char* name;
    bool dark, highContrast;
};
const Look kLooks[] = {{"light", false, false}, {"dark", true, false}, {"light, high contrast", false, true},
                       {"dark, high contrast", true, true}};

// Fusion draws a control's outline (a button's, a field's, a radio
// circle's) as the control's window colour darker by 140 %; given the
// theme's rim source, that outline stands 3:1 from every row, the window and
// a dialog's surface in every look.
TEST(WindowThemeRim, TheRimShowsInEveryLook) {
    using Brightmere::Test::Contrast;
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.name);
        const auto& colors = Themes::WindowTheme::ColorsFor(look.dark, look.highContrast);
        const auto& surfaces = Themes::WindowTheme::SurfacesFor(look.dark, look.highContrast);
        // darker(140) divides the colour's HSV value by 1.4, so 70 % becomes 50 %. The source
        // therefore has to be brighter than the outline wanted, and the contrast is measured on
        // the darkened colour.
        const QColor rim = Themes::WindowTheme::RimSourceFor(surfaces).darker(140);
        for (const QColor& behind : {colors.base, colors.window, colors.alternateBase, surfaces.dialogBackground})
            EXPECT_GE(Contrast(rim, behind), 3.0) << rim.name().toStdString() << " on " << behind.name().toStdString();
    }
}

// In every look a control's border and a switch's off track stand 3:1 apart
// from the rows they sit on, and a dialog stands apart from the veiled page
// behind it, by its surface or by a rim that shows on both.
TEST(WindowThemeSurfaces, BordersAndDialogsStandApartInEveryLook) {
    using Brightmere::Test::Contrast;
    // The page as seen through the half-transparent scrim, the page itself taken as opaque: a
    // black scrim of alpha 0.4 over white leaves 0.6 in each channel.
    const auto veiled = [](const QColor& page, const QColor& scrim) {
        const double a = scrim.alphaF();
        return QColor::fromRgbF(float(page.redF() * (1 - a) + scrim.redF() * a),
                                float(page.greenF() * (1 - a) + scrim.greenF() * a),
                                float(page.blueF() * (1 - a) + scrim.blueF() * a));
    };
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.name);
        const auto& colors = Themes::WindowTheme::ColorsFor(look.dark, look.highContrast);
        const auto& surfaces = Themes::WindowTheme::SurfacesFor(look.dark, look.highContrast);
        for (const QColor& row : {colors.base, colors.window, colors.alternateBase, surfaces.dialogBackground})
            EXPECT_GE(Contrast(surfaces.controlBorder, row), 3.0)
                << surfaces.controlBorder.name().toStdString() << " on " << row.name().toStdString();
        const QColor behind = veiled(colors.window, surfaces.scrim);
        const bool bySurface = Contrast(surfaces.dialogBackground, behind) >= 1.5;
        // The rim has to show on both sides. If it matched either the veiled page or the dialog's
        // surface it would merge with that side and mark no edge. Where the surfaces already
        // differ by 1.5, the rim is not needed.
        const bool byRim = Contrast(surfaces.controlBorder, behind) >= 3.0 &&
                           Contrast(surfaces.controlBorder, surfaces.dialogBackground) >= 3.0;
        EXPECT_TRUE(bySurface || byRim) << surfaces.dialogBackground.name().toStdString() << " over "
                                        << behind.name().toStdString();
        // What the dialog says reads on its surface.
        EXPECT_GE(Contrast(colors.windowText, surfaces.dialogBackground), 4.5);
    }
}

} // namespace
