import QtQuick
import QtTest
import Brightmere

// The converters, the glyph table and the window's colours as QML reaches them.
TestCase {
    name: "HouseSingletons"

    function test_converters_data() {
        return [
            { tag: "blank text", value: "   ", has: false },
            { tag: "text", value: "a", has: true },
            { tag: "zero", value: 0, has: true },
            { tag: "null", value: null, has: false },
            { tag: "undefined", value: undefined, has: false },
        ]
    }

    function test_converters(data) {
        compare(Converters.hasValue(data.value), data.has)
    }

    function test_inverter() {
        compare(Converters.inverted(true), false)
        compare(Converters.inverted(false), true)
        compare(Converters.inverted("true"), undefined)
    }

    function test_lockscreenTimeHasNoDesignator() {
        const text = Converters.lockscreenShortTime(new Date(2026, 2, 9, 14, 5))
        verify(text.length > 0)
        verify(text.indexOf("\u2236") > 0, text)
        verify(text.indexOf("PM") < 0 && text.indexOf("pm") < 0, text)
        compare(Converters.lockscreenShortTime("14:05"), "")
    }

    function test_glyphs() {
        compare(Glyphs.iconName("\uE8B7"), "folder-symbolic")
        compare(Glyphs.iconName("\uEE3F"), "system-lock-screen-symbolic")
        compare(Glyphs.iconName("?"), "")
    }

    function test_colours() {
        verify(WindowTheme.window !== WindowTheme.windowText)
        verify(Qt.colorEqual(WindowTheme.window, WindowTheme.dark ? "#242424" : "#f6f5f4")
               || WindowTheme.highContrast)
    }
}
