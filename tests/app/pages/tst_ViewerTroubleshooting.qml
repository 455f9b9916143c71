import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Testing
import "PageItems.js" as PageItems

// The health checks asked for from the picture viewer of the running
// program: its pictures come over the network, so the checks count the
// network as needed even where no target uses an online source, for every
// run of the dialog, until the viewer is left.
TestCase {
    id: testCase
    name: "ViewerTroubleshooting"
    width: 100
    height: 100
    visible: true
    when: windowShown

    HealthCheckServices { id: services }
    StoredSettings { id: store }
    LaunchedProgram { id: program }

    // The shown item of that name in the visual tree.
    function shown(root, name) { return PageItems.findShown(root, name) }
    function part(root, name) { return PageItems.shownPart(testCase, root, name, 15000) }
    function checksEnded(dialog) {
        return !dialog.viewModel.troubleshootIsInProgress && dialog.viewModel.rules[0].state >= 3
    }

    function cleanup() {
        if (DialogPresenter.current)
            DialogPresenter.current.hide()
        tryVerify(() => DialogPresenter.current === null, 5000)
        program.close()
    }

    function test_theViewersChecksCountTheNetworkAsNeeded() {
        // Offline, and both targets show the user's own pictures.
        services.start()
        store.setValue("BackgroundSettings", "SelectedOption", 0, "int")
        store.setValue("LockscreenSettings", "SelectedOption", 0, "int")
        verify(program.launch(1000, 760), "the program's window is up")
        const window = program.window
        // The window's own checks after it shows: no target needs the network.
        tryVerify(() => services.lastNetworkState() === 3, 20000, "the network is not in use")

        // Nothing of the day is stored: the day's notification opens a viewer without its picture.
        program.activate("daily-bing")
        const button = part(window.contentItem, "troubleshootingButton")
        tryVerify(() => button.enabled, 15000)
        mouseClick(button)
        tryVerify(() => DialogPresenter.current !== null && DialogPresenter.current.viewModel.rules !== undefined,
                  10000, "the troubleshooting dialog opens")
        const dialog = DialogPresenter.current
        tryVerify(() => checksEnded(dialog), 20000, "the first run ends")
        compare(dialog.viewModel.rules[0].state, 5, "the network is checked, and it is down")
        compare(services.lastNetworkState(), 5)

        // Check runs again in the open dialog, and still counts the network.
        // The window's dialog host, over the pages.
        const check = findChild(window, "dialogButton_" + ContentDialogTypes.Primary)
        verify(check !== null, "the dialog's Check button")
        tryVerify(() => check.enabled, 20000)
        waitForRendering(check)
        const results = services.networkResults()
        mouseClick(check)
        tryVerify(() => services.networkResults() > results && checksEnded(dialog), 20000, "Check ran the checks again")
        compare(dialog.viewModel.rules[0].state, 5)

        // Closed, and the viewer left: the window's checks leave the network aside again.
        dialog.hide()
        tryVerify(() => DialogPresenter.current === null, 5000)
        mouseClick(part(window.contentItem, "backButton"))
        tryVerify(() => services.lastNetworkState() === 3, 20000, "not in use once the viewer is gone")
    }
}
