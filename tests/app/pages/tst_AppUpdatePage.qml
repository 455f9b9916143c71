import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing
import "PageItems.js" as PageItems

// The update wizard over its real view model, driven through the pages'
// update road as the program's update driver drives it.
TestCase {
    id: testCase
    name: "AppUpdatePage"
    width: 800
    height: 600
    visible: true
    when: windowShown

    UpdateDriverProbe {
        id: driver
    }

    Component {
        id: wizard
        AppUpdatePage {
            width: testCase.width
            height: testCase.height
        }
    }

    // A test that narrows the window leaves it as it found it.
    function cleanup() {
        testCase.Window.window.width = 800
    }

    function open() {
        const page = createTemporaryObject(wizard, testCase)
        waitForRendering(page)
        return page
    }

    function test_aNewWizardShowsItsProgressOnly() {
        const page = open()
        verify(PageItems.findByName(page, "progress").visible)
        compare(PageItems.findByName(page, "progress").value, 0)
        compare(PageItems.findByName(page, "status").text, "")
        verify(!PageItems.findByName(page, "retryPanel").visible)
        verify(PageItems.findByName(page, "picture").status !== Image.Error)
    }

    // The wizard's title row is the pages' own, with no glyph and no way home
    // in a wide or a narrow window (nothing to leave to while it installs).
    function test_theTitleRowNamesTheWizardInEveryWidth_data() {
        return [
            { tag: "wide", width: 800, state: "WideState" },
            { tag: "narrow", width: 480, state: "NarrowState" },
        ]
    }
    function test_theTitleRowNamesTheWizardInEveryWidth(data) {
        const page = open()
        testCase.Window.window.width = data.width
        const bar = PageItems.findByName(page, "titleBar")
        tryCompare(bar, "windowState", data.state)
        compare(bar.title, Strings.get("AppUpdatePage/Title"))
        const title = PageItems.findByName(bar, "title")
        compare(title.text, Strings.get("AppUpdatePage/Title"))
        verify(title.visible && title.width > 0)
        // A screen reader meets it as a heading, through the item laid over its text.
        const heading = PageItems.findByName(title, "heading")
        compare(heading.Accessible.role, Accessible.Heading)
        compare(heading.Accessible.name, title.text)
        verify(!bar.hasGlyph)
        verify(!bar.hasNavigationGlyph)
        verify(!PageItems.findByName(bar, "homeButton").visible)
    }

    // The change log's link, named as a link; shown where the build names its
    // address, and no dead link where it names none (as this build's texts do).
    function test_theChangelogLinkShowsWhereItHasAnAddress() {
        const page = open()
        const link = PageItems.findByName(page, "changelogLink")
        verify(link !== null, "the wizard has no change log link")
        compare(link.text, Strings.get("AppUpdatesWizard_Changelog"))
        compare(link.Accessible.role, Accessible.Link)
        compare(link.Accessible.name, link.text)
        const address = String(page.viewModel.ChangelogAddress())
        compare(link.visible, address.length > 0, "address: " + address)
    }

    // Pending 0, Downloading 1, Deploying 2, Completed 3, Canceled 4,
    // OtherError 5, ErrorLowBattery 6, ErrorWiFiRecommended 7, ErrorWiFiRequired 8.
    function test_eachInstallationStateShowsItsStep_data() {
        return [
            { tag: "pending", state: 0, key: "AppUpdatesWizard_PendingState", stopped: false },
            { tag: "downloading", state: 1, stopped: false },
            { tag: "deploying", state: 2, key: "AppUpdatesWizard_DeployingState", stopped: false },
            { tag: "completed", state: 3, key: "AppUpdatesWizard_CompletedState", stopped: false },
            { tag: "canceled", state: 4, key: "AppUpdatesWizard_CanceledState", stopped: true },
            { tag: "canceled, mandatory", state: 4, key: "AppUpdatesWizard_CanceledState_Mandatory", stopped: true,
              mandatory: true },
            { tag: "other error", state: 5, key: "AppUpdatesWizard_OtherError", stopped: true },
            { tag: "low battery", state: 6, key: "AppUpdatesWizard_ErrorLowBatteryState", stopped: true },
            { tag: "Wi-Fi recommended", state: 7, key: "AppUpdatesWizard_ErrorWiFiRecommendedState", stopped: true },
            { tag: "Wi-Fi required", state: 8, key: "AppUpdatesWizard_ErrorWiFiRequiredState", stopped: true },
        ]
    }
    function test_eachInstallationStateShowsItsStep(data) {
        const page = open()
        const vm = page.viewModel
        driver.progress(data.state, 536870912, 1610612736, 0.33, data.mandatory === true)
        tryVerify(() => vm.totalDownloadProgress === 0.33, 5000, "the progress arrives on the GUI thread")
        const status = PageItems.findByName(page, "status")
        if (data.key !== undefined)
            compare(status.text, Strings.get(data.key))
        else
            verify(status.text.indexOf("GB") >= 0, status.text)
        verify(status.text.length > 0)
        compare(PageItems.findByName(page, "progress").visible, !data.stopped)
        compare(PageItems.findByName(page, "progress").value, 0.33)
        compare(PageItems.findByName(page, "retryPanel").visible, data.stopped)
        compare(PageItems.findByName(page, "retry").visible, data.stopped)
    }

    function test_anAbortOffersRetryAndLeavingOnlyWhenNotMandatory_data() {
        return [
            { tag: "optional", mandatory: false },
            { tag: "mandatory", mandatory: true },
        ]
    }
    function test_anAbortOffersRetryAndLeavingOnlyWhenNotMandatory(data) {
        const page = open()
        const vm = page.viewModel
        driver.abort(data.mandatory)
        tryVerify(() => vm.isAborted, 5000)
        const retry = PageItems.findByName(page, "retry")
        verify(PageItems.findByName(page, "retryPanel").visible)
        verify(!PageItems.findByName(page, "progress").visible)
        verify(retry.visible && retry.enabled)
        compare(PageItems.findByName(page, "cancel").visible, !data.mandatory)
        compare(PageItems.findByName(page, "status").text,
                Strings.get(data.mandatory ? "AppUpdatesWizard_CanceledState_Mandatory" : "AppUpdatesWizard_CanceledState"))

        // Retry starts a forced check and goes back to the progress.
        const checks = driver.forcedChecks
        mouseClick(retry)
        tryVerify(() => driver.forcedChecks === checks + 1, 5000, "a forced check")
        verify(!vm.isAborted)
        verify(!PageItems.findByName(page, "retryPanel").visible)
        verify(PageItems.findByName(page, "progress").visible)
        compare(PageItems.findByName(page, "status").text, "")
    }
}
