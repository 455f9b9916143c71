// The window's switch in a settings row, in each of the window's looks: off
// and on, its track stands out from the row and its handle from the track,
// and the handle sits at the end of its state.
#include <QColor>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include "app/theme/WindowTheme.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/Contrast.h"
#include "tests/support/WaitUntil.h"

namespace {

using Quorvel::BrightmereApp::Themes::WindowTheme;

using Brightmere::Test::Contrast;

// Apart enough for a person to see the shape at a glance.
constexpr double kSeen = 1.5;

// The colours arrive as one required property, so they must be supplied before the window is
// created or creation fails. The palette is set on the window and passed down to the row and its
// switch. The alias makes the switch readable from C++ as the window's "toggle" property.
const QByteArray kWindow = QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Controls
import Brightmere
ApplicationWindow {
    required property var colors
    width: 500; height: 200; visible: true
    palette.window: colors.window
    palette.windowText: colors.windowText
    palette.base: colors.base
    palette.text: colors.text
    palette.button: colors.button
    palette.buttonText: colors.buttonText
    palette.brightText: colors.brightText
    palette.highlight: colors.highlight
    palette.light: colors.light
    palette.mid: colors.mid
    palette.dark: colors.dark
    property alias toggle: toggle
    SettingControl {
        width: 480
        header: "Include subfolders"
        ToggleSwitch { id: toggle }
    }
}
)");

class ToggleSwitchTest : public Brightmere::Test::AppDataHomeTest {};

} // namespace

// Loads the window afresh for each of the four looks and checks both states of the switch in it,
// eight combinations in all.
TEST_F(ToggleSwitchTest, BothStatesReadOnTheirRowInEveryLook) {
    // Qt Quick Controls takes its style when the controls are first loaded, so this has to come
    // before any engine loads the window.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    struct Look {
        const char* name;
        bool dark;
        bool highContrast;
    };
    const Look looks[] = {
        {"light", false, false},
        {"dark", true, false},
        {"light, high contrast", false, true},
        {"dark, high contrast", true, true},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const WindowTheme::Colors& c = WindowTheme::ColorsFor(look.dark, look.highContrast);
        // The engine owns the window it creates, so each look's window goes away at the end of its
        // round.
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The keys must match the names the QML reads from colors; a key missing here would leave
        // that palette entry without a value.
        engine.setInitialProperties({{QStringLiteral("colors"),
                                      QVariantMap{{QStringLiteral("window"), c.window},
                                                  {QStringLiteral("windowText"), c.windowText},
                                                  {QStringLiteral("base"), c.base},
                                                  {QStringLiteral("text"), c.text},
                                                  {QStringLiteral("button"), c.button},
                                                  {QStringLiteral("buttonText"), c.buttonText},
                                                  {QStringLiteral("brightText"), c.brightText},
                                                  {QStringLiteral("highlight"), c.highlight},
                                                  {QStringLiteral("light"), c.light},
                                                  {QStringLiteral("mid"), c.mid},
                                                  {QStringLiteral("dark"), c.dark}}}});
        engine.loadData(kWindow);
        // loadData returns nothing, so an error in the QML shows only as an empty list of root
        // objects.
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        auto* toggle = window->property("toggle").value<QQuickItem*>();
        ASSERT_NE(toggle, nullptr);
        // findChild searches by objectName through all descendants, so these two names are a
        // contract with the switch's QML.
        auto* track = toggle->findChild<QQuickItem*>(QStringLiteral("ToggleSwitchTrack"));
        auto* handle = toggle->findChild<QQuickItem*>(QStringLiteral("ToggleSwitchHandle"));
        ASSERT_NE(track, nullptr);
        ASSERT_NE(handle, nullptr);
        for (const bool on : {false, true}) {
            SCOPED_TRACE(on ? "on" : "off");
            toggle->setProperty("checked", on);
            // The colours are read straight after the state change, without the wait that the
            // handle's position gets below, so they have to be final at once.
            const QColor trackColor = track->property("color").value<QColor>();
            const QColor handleColor = handle->property("color").value<QColor>();
            // The row's background is taken to be the palette's base colour.
            EXPECT_GE(Contrast(trackColor, c.base), kSeen) << trackColor.name().toStdString();
            EXPECT_GE(Contrast(handleColor, trackColor), kSeen)
                << handleColor.name().toStdString() << " on " << trackColor.name().toStdString();
            // Off at the start of the track, on at its end, inside it either way.
            const double left = handle->x();
            // These two distances serve only the failure message and show where the handle was
            // before the wait.
            const double right = track->width() - handle->x() - handle->width();
            // The distances are measured again on every try, because the handle may still be
            // sliding when the state has just changed.
            EXPECT_TRUE(Brightmere::Test::WaitUntil([&] {
                const double l = handle->x();
                const double r = track->width() - handle->x() - handle->width();
                // For instance, with a track 40 wide and a handle 16 wide, x = 2 leaves 2 before
                // and 22 after, which passes for off; x = 22 turns that round and passes for on. A
                // centred handle passes for neither, and a negative distance means it sticks out
                // of the track.
                return l >= 0 && r >= 0 && (on ? r < l : l < r);
            })) << "handle at " << left << " from the start, " << right << " from the end";
        }
    }
}
