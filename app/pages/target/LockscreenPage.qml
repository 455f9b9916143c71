import QtQuick
import Brightmere.Pages

// The lock screen's settings.
TargetPage {
    pageType: "LockscreenPage"
    viewModel: LockscreenViewModel {}
}
