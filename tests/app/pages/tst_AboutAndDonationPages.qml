import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages

TestCase {
    name: "AboutAndDonationPages"
    visible: true
    width: 900
    height: 700
    when: windowShown

    Component {
        id: aboutComponent
        AboutPage {
            width: 900
            height: 700
        }
    }
    Component {
        id: donationComponent
        DonationPage {
            width: 900
            height: 700
        }
    }

    function findByName(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        const children = item.children !== undefined ? item.children : []
        for (let i = 0; i < children.length; ++i) {
            const found = findByName(children[i], name)
            if (found) return found
        }
        if (item.contentItem && item.contentItem !== item) return findByName(item.contentItem, name)
        return null
    }

    function test_theAboutPageHidesWhatThisBuildLacks() {
        const page = createTemporaryObject(aboutComponent, this)
        waitForRendering(page)
        // No update road, no feedback hub, no link addresses in this build.
        verify(!findByName(page, "updatesGroup").visible)
        verify(!findByName(page, "feedbackRow").visible)
        verify(!findByName(page, "linksGroup").visible)
        verify(findByName(page, "version").text.indexOf(page.viewModel.version) >= 0)
        verify(findByName(page, "logo").status !== Image.Error)
    }

    function test_theDonationSwitchesFollowEachOther() {
        const page = createTemporaryObject(aboutComponent, this)
        waitForRendering(page)
        const sw = findByName(findByName(page, "donationMenuRow"), "switch")
        const before = page.viewModel.isDonationMenuActivated
        compare(sw.checked, before)
        mouseClick(sw)
        compare(page.viewModel.isDonationMenuActivated, !before)
        // A new donation page reads what the about page stored.
        const donation = createTemporaryObject(donationComponent, this)
        waitForRendering(donation)
        compare(donation.viewModel.isMenuActivated, !before)
        const menuSwitch = findByName(findByName(donation, "menuRow"), "switch")
        compare(menuSwitch.checked, !before)
        mouseClick(menuSwitch)
        compare(donation.viewModel.isMenuActivated, before)
    }

    function test_theStoreOffersStayDisabled() {
        const page = createTemporaryObject(donationComponent, this)
        waitForRendering(page)
        const items = page.viewModel.donationItems
        compare(items.length, 5)
        compare(items[4].identifier, "Donate_PayPayl")
        tryVerify(() => !items[0].isLoading)
        for (let i = 0; i < 4; ++i) {
            verify(!items[i].isAvailable)
            compare(items[i].price, "-")
        }
        // The payment offer is on exactly when the build names a page; its
        // button says so either way.
        verify(items[4].price.length > 0)
        const button = findByName(findByName(page, "offer_Donate_PayPayl"), "donate")
        verify(button)
        compare(button.enabled, items[4].isAvailable)
        compare(button.text, items[4].price)
    }
}
