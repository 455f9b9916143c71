import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// An opaque colour: hue across and saturation up the area, value on the
// slider, or its hex code typed ("#RRGGBB").
Control {
    id: root

    property real hue: 0
    property real saturation: 1
    property real brightness: 1
    readonly property color color: Qt.hsva(hue, saturation, brightness, 1)
    readonly property string hex: colorToHex(color)
    property string accessibleName: Strings.get("ColorPicker_Name")

    // The user changed the colour.
    signal colorEdited()

    function colorToHex(c) {
        const part = (v) => Math.round(v * 255).toString(16).padStart(2, "0")
        return ("#" + part(c.r) + part(c.g) + part(c.b)).toUpperCase()
    }
    // Sets the colour from "#RRGGBB" or "RRGGBB"; false for anything else.
    function setHex(text) {
        const m = /^#?([0-9a-fA-F]{6})$/.exec(text.trim())
        if (!m) return false
        setColor(Qt.color("#" + m[1]))
        return true
    }
    function setColor(c) {
        // A grey has no hue of its own: the one chosen stays.
        if (c.hsvHue >= 0) hue = c.hsvHue
        saturation = c.hsvSaturation
        brightness = c.hsvValue
    }

    // A screen reader meets it through its layout, a plain item: Qt 6.4
    // would tell this Control itself as a "filler".
    Accessible.ignored: true
    // Named here too, so the row it stands in keeps this name.
    Accessible.name: accessibleName
    readonly property alias accessibleItem: layout

    padding: 0
    contentItem: ColumnLayout {
        id: layout
        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: root.accessibleName

        Rectangle {
            id: area
            objectName: "HueSaturationArea"
            Layout.preferredWidth: 240
            Layout.preferredHeight: 150
            radius: 4
            activeFocusOnTab: true
            border.width: activeFocus ? 2 : 1
            border.color: activeFocus ? root.palette.highlight : root.palette.mid
            Accessible.role: Accessible.Slider
            Accessible.name: Strings.get("ColorPicker_HueSaturation")
            Accessible.description: root.hex

            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0 / 6; color: "#ff0000" }
                GradientStop { position: 1 / 6; color: "#ffff00" }
                GradientStop { position: 2 / 6; color: "#00ff00" }
                GradientStop { position: 3 / 6; color: "#00ffff" }
                GradientStop { position: 4 / 6; color: "#0000ff" }
                GradientStop { position: 5 / 6; color: "#ff00ff" }
                GradientStop { position: 6 / 6; color: "#ff0000" }
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 1
                radius: 4
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
                    GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 1) }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 4
                color: "black"
                opacity: 1 - root.brightness
            }
            Rectangle {
                objectName: "HueSaturationHandle"
                width: 14
                height: 14
                radius: 7
                x: root.hue * area.width - width / 2
                y: (1 - root.saturation) * area.height - height / 2
                color: root.color
                border.width: 2
                border.color: root.brightness > 0.5 ? "black" : "white"
            }
            function pick(px, py) {
                root.hue = Math.max(0, Math.min(1, px / width))
                root.saturation = Math.max(0, Math.min(1, 1 - py / height))
                root.colorEdited()
            }
            MouseArea {
                anchors.fill: parent
                onPressed: (mouse) => { area.forceActiveFocus(); area.pick(mouse.x, mouse.y) }
                onPositionChanged: (mouse) => area.pick(mouse.x, mouse.y)
            }
            Keys.onLeftPressed: { root.hue = Math.max(0, root.hue - 0.01); root.colorEdited() }
            Keys.onRightPressed: { root.hue = Math.min(1, root.hue + 0.01); root.colorEdited() }
            Keys.onUpPressed: { root.saturation = Math.min(1, root.saturation + 0.02); root.colorEdited() }
            Keys.onDownPressed: { root.saturation = Math.max(0, root.saturation - 0.02); root.colorEdited() }
        }

        Slider {
            id: valueSlider
            objectName: "ValueSlider"
            Layout.preferredWidth: 240
            from: 0
            to: 1
            value: root.brightness
            Accessible.name: Strings.get("ColorPicker_Value")
            onMoved: { root.brightness = value; root.colorEdited() }
        }

        RowLayout {
            spacing: 8
            Rectangle {
                objectName: "Swatch"
                implicitWidth: 28
                implicitHeight: 28
                radius: 4
                color: root.color
                border.width: 1
                border.color: root.palette.mid
            }
            TextField {
                id: hexField
                objectName: "HexField"
                // A rim that stands out from the row, focused or not.
                palette.window: WindowTheme.rimSource
                palette.highlight: WindowTheme.rimHighlight
                Layout.preferredWidth: 110
                text: root.hex
                maximumLength: 7
                validator: RegularExpressionValidator { regularExpression: /#?[0-9a-fA-F]{0,6}/ }
                Accessible.name: Strings.get("ColorPicker_Hex")
                onEditingFinished: {
                    if (root.setHex(text)) root.colorEdited()
                    text = Qt.binding(() => root.hex)
                }
            }
        }
    }
}
