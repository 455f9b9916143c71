import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing
import "PageItems.js" as PageItems

// The text-overlay editor of the desktop background over its real view model
// and settings: each control, changed as a person changes it, stores its own
// value and no other, and the next visit shows it.
TestCase {
    id: testCase
    name: "PictureOverlayPage"
    visible: true
    width: 1000
    height: 1400
    when: windowShown

    StoredSettings { id: store }
    PageOpener { id: opener }

    Component {
        id: overlayPage
        PictureOverlayPage { width: testCase.width; height: testCase.height }
    }

    // The desktop background's half of each style key, and the switches of the editor.
    readonly property var styleKeys: ["FontFamily", "FontSize", "FontWeight", "FontStyle", "TextColor", "TextAlignment",
        "TextThickness", "HasShadowEffect", "ShadowAmount", "ShadowColor"]
    function stored(key) {
        return key === "RoamingState" ? store.value("PictureOverlaySettings", key, "roaming")
                                      : store.value("PictureOverlaySettings", key)
    }
    function snapshot() {
        const values = {}
        for (const key of styleKeys) {
            values["Background" + key] = String(stored("Background" + key))
            values["Lockscreen" + key] = String(stored("Lockscreen" + key))
        }
        for (const key of ["IsSyncSettingsEnabled", "RoamingState"]) values[key] = String(stored(key))
        return values
    }
    function open() {
        const page = createTemporaryObject(overlayPage, testCase)
        opener.open(page, 0)
        verify(page.ready)
        tryVerify(() => !page.viewModel.isFontsLoading, 15000, "the font list is there")
        waitForRendering(page)
        return page
    }
    function reopen(page) {
        page.Closing()
        page.destroy()
        wait(0)
        return open()
    }
    function control(page, name) {
        const found = PageItems.findByName(page, name)
        verify(found, name)
        return found
    }

    // What a control shows, in a form to compare across visits.
    function shown(page, data) {
        const c = control(page, data.control)
        switch (data.kind) {
        case "combo": return c.currentText
        case "switch": return c.checked
        case "slider": return c.value
        case "number": return c.value
        case "colour": return String(c.color)
        }
    }
    // A person's change of the control.
    function change(page, data) {
        const c = control(page, data.control)
        switch (data.kind) {
        case "combo": {
            const before = c.currentIndex
            c.forceActiveFocus()
            keyClick(before + 1 < c.count ? Qt.Key_Down : Qt.Key_Up)
            verify(c.currentIndex !== before, "the pick moved")
            break
        }
        case "switch":
            mouseClick(c)
            break
        case "slider": {
            const before = c.value
            c.forceActiveFocus()
            keyClick(before < c.to ? Qt.Key_Right : Qt.Key_Left)
            verify(c.value !== before, "the slider moved")
            break
        }
        case "number":
            PageItems.typeInto(testCase, PageItems.findByName(c, "NumberField"), String(data.typed))
            compare(c.value, data.typed)
            break
        case "colour":
            mouseClick(c)
            PageItems.typeInto(testCase, findChild(c, "HexField"), data.typed)
            keyClick(Qt.Key_Escape)
            break
        }
    }

    function init() {
        // A part of the page its component cannot make is left undrawn.
        failOnWarning(/Cannot instantiate/)
    }

    function test_theSampleCastsItsShadow() {
        const page = open()
        const shadow = control(page, "sampleShadow")
        verify(shadow.visible)
        const drawing = shadow.shadersRun ? "shadowBlur" : "shadowRing"
        tryVerify(() => findChild(shadow, drawing) !== null, 5000, "the shadow is drawn")
        if (shadow.shadersRun)
            return
        // Without shaders the rings stand around the text's lines, not over
        // the whole of the sample's area.
        const sample = control(page, "sampleText")
        verify(sample.contentWidth < sample.width / 2, "a sample narrower than its area")
        let rings = 0
        for (let i = 0; i < shadow.children.length; ++i) {
            const ring = shadow.children[i]
            if (ring.objectName !== "shadowRing")
                continue
            ++rings
            verify(ring.width <= sample.contentWidth + 2 * ring.spread + 1, "a ring " + ring.width + " wide")
        }
        verify(rings > 0)
    }

    function test_eachControlStoresItsOwnValue_data() {
        return [
            { tag: "font family", control: "fontFamilyBox", kind: "combo", key: "FontFamily" },
            { tag: "font style", control: "fontStyleBox", kind: "combo", key: "FontStyle" },
            { tag: "font weight", control: "fontWeightBox", kind: "combo", key: "FontWeight" },
            { tag: "font size", control: "fontSizeSlider", kind: "slider", key: "FontSize" },
            { tag: "font colour", control: "fontColorButton", kind: "colour", key: "TextColor", typed: "#12AB9F", stored: "#FF12AB9F" },
            { tag: "alignment", control: "alignmentBox", kind: "combo", key: "TextAlignment" },
            { tag: "left margin", control: "marginLeft", kind: "number", key: "TextThickness", side: 0, typed: 31 },
            { tag: "top margin", control: "marginTop", kind: "number", key: "TextThickness", side: 1, typed: 42 },
            { tag: "right margin", control: "marginRight", kind: "number", key: "TextThickness", side: 2, typed: 53 },
            { tag: "bottom margin", control: "marginBottom", kind: "number", key: "TextThickness", side: 3, typed: 64 },
            { tag: "shadow size", control: "shadowSizeSlider", kind: "slider", key: "ShadowAmount" },
            { tag: "shadow colour", control: "shadowColorButton", kind: "colour", key: "ShadowColor", typed: "#A0B0C0", stored: "#FFA0B0C0" },
            { tag: "shadow", control: "shadowSwitch", kind: "switch", key: "HasShadowEffect" },
            // Both targets share one style while this is on; each keeps its own after.
            { tag: "apply to both targets", control: "applyToAllSwitch", kind: "switch", key: "IsSyncSettingsEnabled", alone: true },
        ]
    }
    function test_eachControlStoresItsOwnValue(data) {
        let page = open()
        const own = data.alone ? data.key : "Background" + data.key
        const twin = data.alone ? own : "Lockscreen" + data.key
        const synced = page.viewModel.isApplySettingsToAllOptions
        const before = snapshot()
        const shownBefore = shown(page, data)
        change(page, data)
        const after = snapshot()

        verify(after[own] !== before[own], own + " was written: " + after[own])
        if (data.side !== undefined) {
            const sides = before[own].split("|")
            sides[data.side] = String(data.typed)
            compare(after[own], sides.join("|"), "only that side")
        }
        if (data.stored !== undefined) compare(after[own], data.stored)
        // The other target follows only while both share one style.
        if (twin !== own) compare(after[twin], synced ? after[own] : before[twin], twin)
        for (const key in before)
            if (key !== own && key !== twin) compare(after[key], before[key], key + " stays")

        const shownAfter = shown(page, data)
        verify(shownAfter !== shownBefore, "the control shows the change")
        page = reopen(page)
        compare(shown(page, data), shownAfter, "the next visit shows it")
        compare(snapshot()[own], after[own])
    }
}
