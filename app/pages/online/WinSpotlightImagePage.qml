import QtQuick
import Brightmere.Pages

// Windows Spotlight's settings.
OnlineSourcePage {
    pageType: "WinSpotlightImagePage"
    viewModel: WinSpotlightImageViewModel {}
}
