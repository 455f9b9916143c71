import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "Pickers"
    width: 600
    height: 500
    visible: true
    when: windowShown

    Component { id: timeComponent; TimePicker {} }
    Component { id: colorComponent; ColorPicker {} }
    Component { id: numberComponent; NumberBox { from: 0; to: 100; value: 5 } }
    Component {
        id: numberRowComponent
        SettingControl {
            property alias box: rowBox
            header: "Text size"
            NumberBox { id: rowBox }
        }
    }

    function typeInto(field, text) {
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Delete)
        for (const ch of text) keyClick(ch)
        keyClick(Qt.Key_Return)
    }
    function spinField(box) { return box.contentItem }

    function test_timePickerFollowsTheLocale_data() {
        return [
            { tag: "24 hours", locale: "de_DE", twelve: false, hours: "17", minutes: "05", period: -1, hour: 17, minute: 5 },
            { tag: "12 hours, afternoon", locale: "en_US", twelve: true, hours: "5", minutes: "30", period: 1, hour: 17, minute: 30 },
            { tag: "12 hours, midnight", locale: "en_US", twelve: true, hours: "12", minutes: "00", period: 0, hour: 0, minute: 0 },
        ]
    }
    function test_timePickerFollowsTheLocale(data) {
        const picker = createTemporaryObject(timeComponent, testCase, { locale: Qt.locale(data.locale), hour: 9, minute: 15 })
        compare(picker.uses12Hours, data.twelve)
        compare(findChild(picker, "PeriodBox").visible, data.twelve)
        typeInto(spinField(findChild(picker, "HourBox")), data.hours)
        typeInto(spinField(findChild(picker, "MinuteBox")), data.minutes)
        if (data.period >= 0) {
            const period = findChild(picker, "PeriodBox")
            period.currentIndex = data.period
            period.activated(data.period)
        }
        compare(picker.hour, data.hour)
        compare(picker.minute, data.minute)
    }

    function test_colorPickerTakesTheHexTyped_data() {
        return [
            { tag: "with #", text: "#12AB9F", hex: "#12AB9F" },
            { tag: "without #", text: "ff8000", hex: "#FF8000" },
            { tag: "grey keeps the colour", text: "#808080", hex: "#808080" },
        ]
    }
    function test_colorPickerTakesTheHexTyped(data) {
        const picker = createTemporaryObject(colorComponent, testCase)
        typeInto(findChild(picker, "HexField"), data.text)
        compare(picker.hex, data.hex)
        compare(findChild(picker, "HexField").text, data.hex)
        compare(picker.color.a, 1)
    }

    function test_colorPickerRefusesABrokenHex() {
        const picker = createTemporaryObject(colorComponent, testCase)
        picker.setHex("#336699")
        typeInto(findChild(picker, "HexField"), "12")
        compare(picker.hex, "#336699")
        compare(findChild(picker, "HexField").text, "#336699")
    }

    function test_colorPickerAreaAndSlider() {
        const picker = createTemporaryObject(colorComponent, testCase)
        const area = findChild(picker, "HueSaturationArea")
        mouseClick(area, 0, area.height - 1)
        verify(picker.saturation < 0.02)
        picker.setHex("#FF0000")
        compare(picker.hue, 0)
        compare(picker.saturation, 1)
        area.forceActiveFocus()
        keyClick(Qt.Key_Down)
        verify(picker.saturation < 1)
    }

    function test_numberBoxNeverYieldsNaN_data() {
        return [
            { tag: "a number", text: "42", value: 42, shown: "42" },
            { tag: "empty", text: "", value: 5, shown: "5" },
            { tag: "spaces", text: "   ", value: 5, shown: "5" },
            { tag: "letters", text: "abc", value: 5, shown: "5" },
            { tag: "above the range", text: "1000", value: 100, shown: "100" },
            { tag: "below the range", text: "-3", value: 0, shown: "0" },
        ]
    }
    function test_numberBoxNeverYieldsNaN(data) {
        const box = createTemporaryObject(numberComponent, testCase)
        typeInto(findChild(box, "NumberField"), data.text)
        compare(box.value, data.value)
        verify(!isNaN(box.value))
        compare(box.text, data.shown)
    }

    // A screen reader hears the box, and its field, by the name it was given,
    // else by the header of the row it stands in.
    function test_numberBoxIsNamedByItsOwnNameOrItsRow_data() {
        return [
            { tag: "own name", own: "Top margin", name: "Top margin" },
            { tag: "row's header", own: "", name: "Text size" },
        ]
    }
    function test_numberBoxIsNamedByItsOwnNameOrItsRow(data) {
        const row = createTemporaryObject(numberRowComponent, testCase)
        row.box.accessibleName = data.own
        compare(row.box.accessibleItem.Accessible.role, Accessible.Grouping)
        compare(row.box.accessibleItem.Accessible.name, data.name)
        compare(findChild(row.box, "NumberField").Accessible.name, data.name)
    }

    function test_numberBoxSteps() {
        const box = createTemporaryObject(numberComponent, testCase, { stepSize: 10, value: 95 })
        findChild(box, "NumberField").forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(box.value, 100)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(box.value, 80)
        mouseClick(findChild(box, "UpButton"))
        compare(box.value, 90)
    }
}
