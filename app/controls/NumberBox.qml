import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A number typed or stepped, within its range. The value is always a
// number: an empty or unreadable entry gives the last value back.
Control {
    id: root

    property real value: 0
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property int decimals: 0
    property string accessibleName
    readonly property alias text: field.text

    // The user changed the value.
    signal valueModified()

    function clamp(v) { return Math.max(from, Math.min(to, v)) }
    // The linter knows no QLocale value type.
    function format(v) { return Number(v).toLocaleString(locale, "f", decimals) } // qmllint disable type
    function round(v) { const f = Math.pow(10, decimals); return Math.round(v * f) / f }
    // Takes what was typed; false (and the last value shown again) when it
    // is no number.
    function commit() {
        const typed = field.text.trim()
        let parsed = NaN
        if (typed.length > 0) {
            // The linter knows no QLocale value type.
            try { parsed = Number.fromLocaleString(locale, typed) } catch (e) { parsed = NaN } // qmllint disable type
        }
        if (!isFinite(parsed)) {
            field.text = format(value)
            return false
        }
        setValue(parsed)
        field.text = format(value)
        return true
    }
    function setValue(v) {
        if (!isFinite(v)) return
        const next = round(clamp(v))
        if (next === value) return
        value = next
        valueModified()
    }
    function step(n) {
        commit()
        setValue(value + n * stepSize)
        field.text = format(value)
    }

    onValueChanged: if (!field.activeFocus) field.text = format(value)
    Component.onCompleted: field.text = format(value)

    // A screen reader meets it through its layout, a plain item: Qt 6.4
    // would tell this Control itself as a "filler".
    Accessible.ignored: true
    readonly property alias accessibleItem: layout
    // The box's own name, else the one its row gave it.
    readonly property string shownName: accessibleName.length > 0 ? accessibleName : Accessible.name

    padding: 0
    contentItem: RowLayout {
        id: layout
        spacing: 2
        Accessible.role: Accessible.Grouping
        Accessible.name: root.shownName
        TextField {
            id: field
            objectName: "NumberField"
            // A rim that stands out from the row, focused or not.
            palette.window: WindowTheme.rimSource
            palette.highlight: WindowTheme.rimHighlight
            Layout.fillWidth: true
            implicitWidth: 90
            horizontalAlignment: TextInput.AlignRight
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Accessible.name: root.shownName
            Accessible.role: Accessible.EditableText
            onEditingFinished: root.commit()
            Keys.onUpPressed: root.step(1)
            Keys.onDownPressed: root.step(-1)
        }
        ToolButton {
            objectName: "DownButton"
            icon.name: "list-remove-symbolic"
            icon.color: root.palette.buttonText
            focusPolicy: Qt.NoFocus
            enabled: root.value > root.from
            Accessible.name: Strings.get("NumberBox_Decrease")
            onClicked: root.step(-1)
        }
        ToolButton {
            objectName: "UpButton"
            icon.name: "list-add-symbolic"
            icon.color: root.palette.buttonText
            focusPolicy: Qt.NoFocus
            enabled: root.value < root.to
            Accessible.name: Strings.get("NumberBox_Increase")
            onClicked: root.step(1)
        }
    }
}
