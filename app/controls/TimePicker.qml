import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A time of day as hours and minutes, in the locale's 12- or 24-hour form.
// `hour` is always 0–23.
Control {
    id: root

    property int hour: 0
    property int minute: 0
    // The locale writes its short times with AM/PM.
    readonly property bool uses12Hours: /a/i.test(locale.timeFormat(Locale.ShortFormat).replace(/'[^']*'/g, ""))
    property string accessibleName: Strings.get("TimePicker_Name")

    // The user changed the time.
    signal timeEdited()

    // A screen reader meets it through its layout, a plain item: Qt 6.4
    // would tell this Control itself as a "filler".
    Accessible.ignored: true
    // Named here too, so the row it stands in keeps this name.
    Accessible.name: accessibleName
    readonly property alias accessibleItem: layout

    function setTime(h, m) {
        const nh = Math.max(0, Math.min(23, h))
        const nm = Math.max(0, Math.min(59, m))
        if (nh === hour && nm === minute) return
        hour = nh
        minute = nm
    }
    function timeText() {
        const d = new Date(2000, 0, 1, hour, minute)
        // The linter knows no QLocale value type.
        return d.toLocaleTimeString(locale, Locale.ShortFormat) // qmllint disable type
    }

    padding: 0
    contentItem: RowLayout {
        id: layout
        spacing: 4
        Accessible.role: Accessible.Grouping
        Accessible.name: root.accessibleName

        SpinBox {
            id: hours
            objectName: "HourBox"
            // A rim that stands out from the row, focused or not.
            palette.window: WindowTheme.rimSource
            palette.highlight: WindowTheme.rimHighlight
            editable: true
            from: root.uses12Hours ? 1 : 0
            to: root.uses12Hours ? 12 : 23
            wrap: true
            value: root.uses12Hours ? ((root.hour + 11) % 12) + 1 : root.hour
            textFromValue: (v) => root.uses12Hours ? String(v) : String(v).padStart(2, "0")
            valueFromText: (t) => parseInt(t, 10)
            validator: IntValidator { bottom: hours.from; top: hours.to }
            Accessible.name: Strings.get("TimePicker_Hours")
            onValueModified: {
                const pm = root.uses12Hours && root.hour >= 12
                const h = root.uses12Hours ? (value % 12) + (pm ? 12 : 0) : value
                root.setTime(h, root.minute)
                root.timeEdited()
            }
        }
        Label {
            text: ":"
            Accessible.ignored: true
        }
        SpinBox {
            id: minutes
            objectName: "MinuteBox"
            palette.window: WindowTheme.rimSource
            palette.highlight: WindowTheme.rimHighlight
            editable: true
            from: 0
            to: 59
            wrap: true
            value: root.minute
            textFromValue: (v) => String(v).padStart(2, "0")
            valueFromText: (t) => parseInt(t, 10)
            validator: IntValidator { bottom: 0; top: 59 }
            Accessible.name: Strings.get("TimePicker_Minutes")
            onValueModified: {
                root.setTime(root.hour, value)
                root.timeEdited()
            }
        }
        StableComboBox {
            id: period
            objectName: "PeriodBox"
            visible: root.uses12Hours
            // The linter knows no QLocale value type.
            model: [root.locale.amText, root.locale.pmText] // qmllint disable type
            currentIndex: root.hour >= 12 ? 1 : 0
            Accessible.name: Strings.get("TimePicker_Period")
            onActivated: (index) => {
                const h12 = root.hour % 12
                root.setTime(h12 + (index === 1 ? 12 : 0), root.minute)
                root.timeEdited()
            }
        }
    }
}
