import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Testing

// The troubleshooting dialog opened from the shell's health entry, running
// the program's real health checks against NetworkManager on the run's bus.
TestCase {
    id: testCase
    name: "TroubleshootingDialog"
    width: 1000
    height: 760
    visible: true
    when: windowShown

    HealthCheckServices {
        id: services
    }

    Component {
        id: rootFrame
        RootFrame {}
    }

    DialogHost {
        id: host
    }

    function part(root, name) {
        tryVerify(() => findChild(root, name) !== null, 5000, name)
        return findChild(root, name)
    }
    function dialog() {
        return DialogPresenter.current
    }
    function networkRow() {
        return dialog().viewModel.rules[0]
    }
    function checkButton() {
        return findChild(host.footer, "dialogButton_" + ContentDialogTypes.Primary)
    }

    function cleanup() {
        if (DialogPresenter.current)
            DialogPresenter.current.hide()
        tryVerify(() => !host.visible)
    }

    function test_checkShowsABadNetworkThenAGoodOne() {
        services.start()
        const frame = createTemporaryObject(rootFrame, testCase, { width: 1000, height: 760 })
        frame.DismissSplashScreen()
        tryCompare(frame, "navigationVisible", true)

        // An offline machine has an issue, so the health entry shows.
        services.checkNow()
        const entry = part(frame, "footerEntry_800")
        tryVerify(() => entry.visible, 20000, "the health entry shows")
        compare(entry.Accessible.role, Accessible.ListItem)
        mouseClick(entry)

        tryVerify(() => host.opened && dialog() !== null, 5000, "the dialog opens")
        compare(dialog().title, Strings.get("TroubleshootingDialog_Title"))
        compare(dialog().viewModel.rules.length, 4)
        // The first run ends with the network rule failing, its fix link at hand.
        tryVerify(() => !dialog().viewModel.troubleshootIsInProgress, 20000)
        compare(networkRow().state, 5)
        compare(networkRow().stateDescription, Strings.get("HealthRule_State_Bad"))
        const check = checkButton()
        verify(check !== null)
        tryVerify(() => check.enabled)
        const link = part(host.contentItem, "link_4")
        verify(link.visible)
        compare(link.text, Strings.get("HealthRule_LinkText_NetworkConnection"))
        compare(link.Accessible.role, Accessible.Link)

        // Plugged in: Check runs the checks again and the network is fine.
        services.wired()
        tryVerify(() => services.networkAvailable(), 10000, "the program sees the network")
        const shown = dialog()
        // Clicked where it is drawn once the footer has settled.
        waitForRendering(host.footer)
        mouseClick(check)
        compare(dialog(), shown, "Check keeps the dialog open")
        verify(host.visible)
        tryVerify(() => !dialog().viewModel.troubleshootIsInProgress && networkRow().state === 4, 20000)
        compare(networkRow().stateDescription, Strings.get("HealthRule_State_Good"))
        compare(networkRow().subStates.length, 1)
        compare(networkRow().subStates[0].state, 4)
        verify(!link.visible)
    }

    // A limited connection is the program's own business: its fix is the network page.
    function test_aLimitedNetworksLinkOpensTheNetworkPage() {
        services.start()
        const frame = createTemporaryObject(rootFrame, testCase, { width: 1000, height: 760 })
        frame.DismissSplashScreen()
        tryCompare(frame, "navigationVisible", true)
        services.offline()
        services.checkNow()
        const entry = part(frame, "footerEntry_800")
        tryVerify(() => entry.visible, 20000)
        mouseClick(entry)
        tryVerify(() => host.opened && dialog() !== null, 5000)
        tryVerify(() => !dialog().viewModel.troubleshootIsInProgress && networkRow().state === 5, 20000)
        // The connection comes back metered; Check until the program sees it.
        // The rows check again by themselves after the change, and the
        // dialog keeps its size and Check its place while they do, so a
        // click aimed at Check lands there.
        // Where Check is and how large the dialog is, in the window.
        const geometry = () => {
            const at = checkButton().mapToItem(null, 0, 0)
            return [at.x, at.y, host.width, host.height].join(" ")
        }
        // Read once the dialog is laid out and drawn, as a person sees it.
        waitForRendering(host.contentItem)
        const steady = geometry()
        services.metered()
        for (let i = 0; i < 40 && networkRow().state !== 6; ++i) {
            tryVerify(() => checkButton().enabled, 20000)
            waitForRendering(host.contentItem)
            compare(geometry(), steady, "the dialog keeps its size and Check its place")
            mouseClick(checkButton())
            verify(host.visible, "the click was Check's, not a link's")
            tryVerify(() => dialog() !== null && !dialog().viewModel.troubleshootIsInProgress, 20000)
            wait(250)
        }
        compare(geometry(), steady, "the dialog keeps its size and Check its place")
        compare(networkRow().state, 6, "a limited network is a warning")
        const link = part(host.contentItem, "link_4")
        verify(link.visible, "the network row offers its fix")
        waitForRendering(link)
        mouseClick(link)
        tryVerify(() => !host.visible, 5000, "the dialog closes")
        tryVerify(() => {
            const stack = findChild(frame, "contentStack")
            return stack && stack.currentItem && stack.currentItem.pageType === "NetworkPage"
        }, 5000, "the network page shows")
    }
}
