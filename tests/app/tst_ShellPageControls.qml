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

    // The shown links: titled ones, each with its icon drawn, never its name as text.
    function shownLinks(page) {
        const pane = findChild(page, "rightPane")
        const shown = []
        for (let i = 0; i < pane.children.length; ++i) {
            const link = pane.children[i]
            if (link.visible && link.text !== undefined && link.icon !== undefined)
                shown.push(link)
        }
        return shown
    }

    function test_aLinkWithoutATitleIsHidden() {
        const page = createTemporaryObject(innerPage, testCase)
        compare(page.rightPaneItems.length, 2)
        compare(page.model.actualWidth, 1000)
        verify(findChild(page, "body") !== null)
        verify(findChild(page, "rightPane").visible)
        const links = shownLinks(page)
        compare(links.length, 1)
        compare(links[0].text, "Help")
        verify(links[0].icon.name.length > 0)
    }

    function test_aNarrowPageShowsItsLinksBelowItsContent() {
        const page = createTemporaryObject(innerPage, testCase, { width: 600 })
        verify(!page.showsRightPane)
        const pane = findChild(page, "rightPane")
        verify(pane.visible)
        const body = findChild(page, "body")
        const links = shownLinks(page)
        compare(links.length, 1)
        // Under the body, inside the page's width.
        const top = links[0].mapToItem(page, 0, 0)
        const bodyBottom = body.mapToItem(page, 0, body.height)
        verify(top.y >= bodyBottom.y, "the link is below the body")
        verify(top.x + links[0].width <= page.width, "the link is inside the page")
    }
}
