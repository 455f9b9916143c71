import QtQuick
import QtTest
import Brightmere

// The converters and the window's colours as QML reaches them.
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

    // The window's text reads on its background, light, dark or high contrast.
    function test_colours() {
        const channel = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        const a = luminance(WindowTheme.window)
        const b = luminance(WindowTheme.windowText)
        verify((Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05) >= 4.5)
    }
}
