import QtQuick
import Brightmere.Pages

// The desktop background's settings.
TargetPage {
    pageType: "BackgroundPage"
    viewModel: BackgroundViewModel {}
}
