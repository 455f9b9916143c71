import QtQuick
import QtTest
import Brightmere
import Brightmere.Testing

// The converters and the window's colours as QML reaches them.
TestCase {
    name: "HouseSingletons"

    StoredSettings { id: store }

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

    // The lock screen's clock keeps the locale's hours, without AM or PM, whatever this machine's locale is.
    function test_lockscreenTimeHasNoDesignator_data() {
        return [
            { tag: "12 hours", locale: "en_US", text: "2\u223605" },
            { tag: "24 hours", locale: "de_DE", text: "14\u223605" },
        ]
    }
    function test_lockscreenTimeHasNoDesignator(data) {
        store.useLocale(data.locale)
        compare(Converters.lockscreenShortTime(new Date(2026, 2, 9, 14, 5)), data.text)
        compare(Converters.lockscreenShortTime("14:05"), "")
        store.useLocale("")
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
