import QtQuick
import QtQuick.Controls
import Brightmere

// The window's on/off switch. Fusion draws its off track and handle a shade
// off the window colour, which a dark row swallows: here the track takes the
// theme's control border (3:1 on any row; the highlight when on) and the handle the bright text
// colour, or the window's where that one stands out more on the track (a
// high-contrast look), so both states read on light, dark and high-contrast
// rows alike.
Switch {
    id: control

    readonly property color trackColor: checked ? palette.highlight : WindowTheme.controlBorder
    readonly property real brightContrast: contrast(palette.brightText, trackColor)
    readonly property color handleColor: brightContrast >= 3 || brightContrast >= contrast(palette.window, trackColor)
                                         ? palette.brightText : palette.window

    // How far apart two colours are in lightness, as a ratio (1 to 21).
    function contrast(a, b) {
        const channel = (v) => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const luminance = (c) => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }

    indicator: Rectangle {
        implicitWidth: 40
        implicitHeight: 20
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        objectName: "ToggleSwitchTrack"
        color: control.trackColor
        border.width: 1
        border.color: control.checked ? Qt.darker(control.palette.highlight, 1.2) : control.palette.dark
        opacity: control.enabled ? 1 : 0.5

        // The keyboard's focus, a ring around the track in either state.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            visible: control.visualFocus
            color: "transparent"
            border.width: 2
            border.color: control.palette.highlight
        }

        Rectangle {
            objectName: "ToggleSwitchHandle"
            width: parent.height - 4
            height: width
            radius: width / 2
            y: 2
            x: 2 + control.visualPosition * (parent.width - width - 4)
            color: control.handleColor
            border.width: 1
            border.color: control.palette.dark
            Behavior on x {
                enabled: !control.down
                SmoothedAnimation { velocity: 200 }
            }
        }
    }
}
