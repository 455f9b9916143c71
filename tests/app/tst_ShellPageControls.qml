import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

TestCase {
    id: testCase
    name: "ShellPageControls"
    width: 1000
    height: 600
    visible: true
    when: windowShown

    Component {
        id: titleBar
        TitleBarControl {
            title: "Network"
            glyph: "\uE12B"
            glyphType: TitleBarControlCore.Navigation
        }
    }
    Component {
        id: innerPage
        InnerPageControl {
            width: 1000
            height: 400
            title: "About"
            rightPaneItems: [
                RightPaneItem { icon: "\uE946"; hyperlinkTitle: "Help"; hyperlinkUri: "https://example.invalid/help"; hyperlinkTag: "help" },
                RightPaneItem { icon: "\uE946"; hyperlinkTitle: "  "; hyperlinkTag: "blank" }
            ]
            Label { objectName: "body"; text: "Body" }
        }
    }

    function test_theHomeButtonShowsOnlyInANarrowWindow() {
        const bar = createTemporaryObject(titleBar, testCase, { width: 400 })
        testCase.Window.window.width = 600
        tryCompare(bar, "windowState", "NarrowState")
        verify(bar.hasNavigationGlyph)
        const home = findChild(bar, "homeButton")
        verify(home.visible)
        compare(home.Accessible.role, Accessible.Button)
        // Its symbolic icon reads on a dark window as the text does.
        compare(home.icon.color, home.palette.buttonText)
        verify(!findChild(bar, "textGlyph").visible)

        testCase.Window.window.width = 1000
        tryCompare(bar, "windowState", "WideState")
        verify(!home.visible)
        compare(findChild(bar, "title").text, "Network")
    }

    function test_aLinkWithoutATitleIsHidden() {
        const page = createTemporaryObject(innerPage, testCase)
        compare(page.rightPaneItems.length, 2)
        compare(page.model.actualWidth, 1000)
        verify(findChild(page, "body") !== null)
        const links = findChild(page, "rightPane")
        verify(links.visible)
        let shown = 0
        for (let i = 0; i < links.children.length; ++i) {
            const row = links.children[i]
            if (row.children && row.children.length > 1 && row.children[1].visible)
                ++shown
        }
        compare(shown, 1)
    }
}
