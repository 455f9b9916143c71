import QtQuick
import Brightmere.Pages

// The Bing daily picture's settings.
OnlineSourcePage {
    pageType: "BingImagePage"
    viewModel: BingImageViewModel {}
}
