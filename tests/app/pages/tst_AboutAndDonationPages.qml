import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import "PageItems.js" as PageItems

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

    function test_theAboutPageHidesWhatThisBuildLacks() {
        const page = createTemporaryObject(aboutComponent, this)
        waitForRendering(page)
        // No update road, no feedback hub, no link addresses in this build.
        verify(!PageItems.findByName(page, "updatesGroup").visible)
        verify(!PageItems.findByName(page, "feedbackRow").visible)
        verify(!PageItems.findByName(page, "linksGroup").visible)
        verify(PageItems.findByName(page, "version").text.indexOf(page.viewModel.version) >= 0)
        verify(PageItems.findByName(page, "logo").status !== Image.Error)
    }

    function test_theDonationSwitchesFollowEachOther() {
        const donation = createTemporaryObject(donationComponent, this)
        waitForRendering(donation)
        const menuSwitch = PageItems.findByName(PageItems.findByName(donation, "menuRow"), "switch")
        const before = donation.viewModel.isMenuActivated
        compare(menuSwitch.checked, before)
        mouseClick(menuSwitch)
        compare(donation.viewModel.isMenuActivated, !before)
        // A new about page reads what the donation page stored.
        const page = createTemporaryObject(aboutComponent, this)
        waitForRendering(page)
        compare(page.viewModel.isDonationMenuActivated, !before)
        const sw = PageItems.findByName(PageItems.findByName(page, "donationMenuRow"), "switch")
        compare(sw.checked, !before)
        // Where nothing can be given (no payment page in the build) the about
        // page leaves its donation group out.
        compare(PageItems.findByName(page, "donationGroup").visible, Capabilities.purchases)
    }

    function test_offersThatCannotBeHadAreLeftOut() {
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
        // The payment offer is on exactly when the build names a page; an
        // offer that cannot be had is left out, the Store's always.
        verify(items[4].price.length > 0)
        const offer = PageItems.findByName(page, "offer_Donate_PayPayl")
        compare(offer.visible, items[4].isAvailable)
        const button = PageItems.findByName(offer, "donate")
        verify(button)
        compare(button.enabled, items[4].isAvailable)
        compare(button.text, items[4].price)
        for (let i = 0; i < 4; ++i)
            verify(!PageItems.findByName(page, "offer_" + items[i].identifier).visible)
    }
}
