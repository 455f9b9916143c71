import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
import Brightmere.Pages

// The full-window picture viewer: the zoomable picture, its description and
// resolution, the command bar (or choose and cancel), the context menu, the
// flights into and out of the viewer and the short messages of the actions.
PageBase {
    id: page
    pageType: "PicturePage"
    focus: true

    property PictureViewModel viewModel: null
    readonly property bool hasViewModel: viewModel !== null
    readonly property bool hasPicture: hasViewModel && viewModel.hasPicture
    readonly property bool loading: hasViewModel && viewModel.isLoading
    readonly property bool chooseMode: hasViewModel && viewModel.isChooseModeEnabled
    readonly property bool navigateMode: hasViewModel && viewModel.isNavigateModeEnabled
    readonly property bool fullscreen: hasViewModel && viewModel.isFullscreenOn
    readonly property alias pictureView: view
    readonly property alias messageText: messageLabel
    readonly property alias messagePopup: messagePopup
    readonly property alias commandBar: commandBar
    property bool entryDone: false

    PictureImageSource {}

    function adopt(parameter) {
        const vm = PicturePageSupport.viewModelOf(parameter)
        if (!vm) return
        if (page.viewModel) page.viewModel.pictureUpdated.disconnect(page.onPictureUpdated)
        page.viewModel = vm
        vm.pictureUpdated.connect(page.onPictureUpdated)
        vm.actionDone.connect(page.showMessage)
        vm.findLocalFileCopy()
    }
    // The shell hands the parameter over once the page is made.
    onParameterChanged: if (!page.viewModel && !page.isClosing) adopt(parameter)
    // The viewer already shown takes over the model of a new visit; a
    // parameter that holds none is not taken, and the shell opens it anew.
    // A page without a model has had the parameter already, as it was set.
    onViewUpdateRequested: (update) => {
        if (!page.viewModel) return
        const vm = PicturePageSupport.viewModelIn(update.parameter)
        update.accepted = vm === page.viewModel || (vm !== null && page.viewModel.UpdateViewModel(vm))
    }
    onClosingStarted: {
        if (!page.viewModel) return
        const vm = page.viewModel
        vm.actionDone.disconnect(page.showMessage)
        vm.pictureUpdated.disconnect(page.onPictureUpdated)
        if (view.status === Image.Ready && !vm.isLoading) {
            const flight = ConnectedAnimationService.prepareToAnimate("BackConnectedAnimation", view.pictureItem)
            PicturePageSupport.holdUntilCompleted(vm, flight)
        }
        page.viewModel = null
        // The bitmap and the provider go once the flight back has ended.
        vm.DisposeAndRelease()
    }

    function onPictureUpdated() {
        if (chooseButton.visible) chooseButton.forceActiveFocus(Qt.MouseFocusReason)
    }

    // The entry flight, once the picture is there.
    function startEntry() {
        if (entryDone || !hasViewModel || width <= 0) return
        entryDone = true
        if (chooseMode) chooseButton.forceActiveFocus(Qt.MouseFocusReason)
        const flight = ConnectedAnimationService.getAnimation("ForwardConnectedAnimation")
        if (hasPicture && !loading) {
            if (flight) {
                viewModel.isFullscreenOn = true
                flight.completed.connect(page.entryCompleted)
                PicturePageSupport.holdUntilCompleted(viewModel, flight)
                if (!flight.tryStart(view.pictureItem)) entryCompleted()
            }
        } else {
            if (flight) flight.cancel()
            entryCompleted()
        }
    }
    function entryCompleted() {
        if (!page.viewModel) return
        page.viewModel.isLoading = false
        page.viewModel.isFrozen = false
        page.viewModel.isFullscreenOn = false
    }
    onWidthChanged: if (view.zoomFactor > view.minZoomFactor) view.changeView(0, 0, view.minZoomFactor, true)

    // ---- messages

    function showMessage(message) {
        if (!message || message.trim().length === 0) return
        pendingMessage = message
        if (messagePopup.opened) {
            messagePopup.close()
            reopen.restart()
        } else {
            openMessage()
        }
    }
    property string pendingMessage
    function openMessage() {
        messageLabel.text = pendingMessage
        messagePopup.open()
        // A newer message keeps its own popup for its full time.
        messageTimer.restart()
    }
    // The entry flight starts once the picture has its place.
    Timer { id: entryTimer; interval: 0; onTriggered: page.startEntry() }
    Timer { id: reopen; interval: 200; onTriggered: page.openMessage() }
    Timer { id: messageTimer; interval: 3000; onTriggered: messagePopup.close() }

    // ---- steps, zoom and full screen by keyboard

    Shortcut { sequences: ["Ctrl+Right", "PgDown"]; enabled: page.navigateMode; onActivated: nextAction.trigger() }
    Shortcut { sequences: ["Ctrl+Left", "PgUp"]; enabled: page.navigateMode; onActivated: previousAction.trigger() }
    Shortcut { sequence: "Ctrl+O"; enabled: openAction.enabled; onActivated: openAction.trigger() }
    Shortcut { sequence: "F11"; enabled: page.hasViewModel; onActivated: page.viewModel.isFullscreenOn = !page.viewModel.isFullscreenOn }

    Action {
        id: previousAction
        objectName: "previousAction"
        text: Strings.get("PicturePage_Previous")
        icon.name: "go-previous-symbolic"
        enabled: page.hasViewModel && page.viewModel.isPreviousPictureButtonEnabled && !page.loading
        onTriggered: page.viewModel.previousPictureCommand.execute()
    }
    Action {
        id: nextAction
        objectName: "nextAction"
        text: Strings.get("PicturePage_Next")
        icon.name: "go-next-symbolic"
        enabled: page.hasViewModel && page.viewModel.isNextPictureButtonEnabled && !page.loading
        onTriggered: page.viewModel.nextPictureCommand.execute()
    }
    Action {
        id: backgroundAction
        objectName: "useAsBackgroundAction"
        text: Strings.get("PicturePage_UseAsBackground")
        icon.name: Glyphs.iconName("\uEB9F")
        enabled: page.hasPicture && !page.loading
        onTriggered: page.viewModel.useAsBackgroundCommand.execute()
    }
    Action {
        id: lockscreenAction
        objectName: "useAsLockscreenAction"
        text: Strings.get("PicturePage_UseAsLockscreen")
        icon.name: Glyphs.iconName("\uEE3F")
        enabled: page.hasPicture && !page.loading
        onTriggered: page.viewModel.useAsLockscreenCommand.execute()
    }
    Action {
        id: shareAction
        objectName: "shareAction"
        text: Strings.get("PicturePage_Share")
        icon.name: "edit-copy-symbolic"
        enabled: page.hasPicture && !page.loading
        onTriggered: page.viewModel.shareCommand.execute("clipboard")
    }
    Action {
        id: mailAction
        objectName: "mailAction"
        text: Strings.get("PicturePage_ShareByMail")
        icon.name: "mail-send-symbolic"
        enabled: page.hasPicture && !page.loading
        onTriggered: page.viewModel.shareCommand.execute("mail")
    }
    Action {
        id: saveAction
        objectName: "saveAction"
        text: Strings.get("PicturePage_Save")
        icon.name: "document-save-as-symbolic"
        enabled: page.hasPicture && !page.loading
        onTriggered: page.viewModel.saveCommand.execute()
    }
    Action {
        id: saveLocalAction
        objectName: "saveLocalAction"
        text: Strings.get("PicturePage_SaveLocal")
        icon.name: "document-save-symbolic"
        enabled: page.hasPicture && !page.loading
        onTriggered: page.viewModel.saveLocalCommand.execute()
    }
    Action {
        id: openAction
        objectName: "openSavedCopyAction"
        text: page.hasViewModel && page.viewModel.localFileLabel.length > 0
              ? Strings.format("PicturePage_OpenSavedCopyOf", [page.viewModel.localFileLabel])
              : Strings.get("PicturePage_OpenSavedCopy")
        icon.name: "folder-open-symbolic"
        enabled: page.hasViewModel && page.viewModel.localFileLabel.length > 0 && !page.loading
        onTriggered: page.viewModel.openFileInExplorerCommand.execute()
    }

    Rectangle {
        anchors.fill: parent
        color: page.palette.window
    }

    ZoomablePictureView {
        id: view
        objectName: "pictureView"
        anchors.fill: parent
        // The viewer fits the picture to its width.
        fillWidth: true
        visible: !page.loading && page.hasPicture
        source: page.hasViewModel ? page.viewModel.image : ""
        readonly property Item pictureItem: flickable.contentItem.children.length > 0 ? flickable.contentItem.children[0] : view
        accessibleName: page.hasViewModel && page.viewModel.description.length > 0 ? page.viewModel.description
                                                                                   : Strings.get("PicturePage_Picture")
        onStatusChanged: if (status === Image.Ready) entryTimer.start()
        // The context menu of the picture's actions.
        property Menu contextMenu: Menu {
            id: contextMenu
            enabled: !page.chooseMode
            MenuItem { action: backgroundAction }
            MenuItem { action: lockscreenAction }
            MenuItem { action: shareAction }
            MenuItem { action: mailAction }
            MenuItem { action: saveAction }
            MenuItem { action: saveLocalAction }
        }
        // A single tap toggles full screen once no second tap came within
        // 300 ms, so a double tap does not flash the overlays first.
        Timer {
            id: singleTap
            interval: 300
            onTriggered: {
                if (!page.hasViewModel) return
                page.viewModel.isFullscreenOn = !page.viewModel.isFullscreenOn
                PicturePageSupport.trackGesture("Tap")
            }
        }
        onPictureTapped: singleTap.restart()
        onPictureDoubleTapped: (x, y) => {
            singleTap.stop()
            if (!page.hasViewModel) return
            PicturePageSupport.trackGesture("DoubleTap")
            page.viewModel.isFullscreenOn = true
            if (Math.round(view.zoomFactor * 100) > Math.round(view.minZoomFactor * 100))
                view.changeView(0, 0, view.minZoomFactor, false)
            else
                view.zoomAt(4, x, y)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            enabled: !page.chooseMode
            onTapped: (point) => contextMenu.popup(point.position.x, point.position.y)
        }
        TapHandler {
            acceptedDevices: PointerDevice.TouchScreen
            enabled: !page.chooseMode
            onLongPressed: contextMenu.popup(point.position.x, point.position.y)
        }
        // A wide horizontal swipe over the fitted picture steps.
        DragHandler {
            target: null
            enabled: page.navigateMode && view.fitted
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (active) return
                const dx = centroid.position.x - centroid.pressPosition.x
                if (Math.abs(dx) < 350) return
                if (dx < 0) previousAction.trigger()
                else nextAction.trigger()
                PicturePageSupport.trackGesture(dx < 0 ? "Left Swipe" : "Right Swipe")
            }
        }
        Keys.onMenuPressed: if (!page.chooseMode) contextMenu.popup(view.width / 2, view.height / 2)
    }

    BusyRing {
        objectName: "loadingRing"
        anchors.centerIn: parent
        running: page.loading
        visible: running
        Accessible.name: Strings.get("Loading")
    }

    // Shown when there is no picture: the glyph, the text and the way to the checks.
    ColumnLayout {
        objectName: "noPicturePanel"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !page.loading && !page.hasPicture
        spacing: 12
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "\u26A0"
            font.pixelSize: 48
            color: page.palette.placeholderText
            Accessible.ignored: true
        }
        Label {
            objectName: "noPictureText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Strings.get("PicturePage_NoPicture")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        PushButton {
            objectName: "troubleshootingButton"
            Layout.alignment: Qt.AlignHCenter
            text: Strings.get("PicturePage_Troubleshooting")
            icon.name: "dialog-question-symbolic"
            // Symbolic icons take the text's colour, light or dark.
            icon.color: palette.buttonText
            enabled: page.hasViewModel
            Accessible.name: text
            onClicked: page.viewModel.troubleshootingCommand.execute()
        }
    }

    // The picture's description and resolution, top left.
    Pane {
        id: infoPane
        objectName: "infoPane"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 16
        width: Math.min(implicitWidth, parent.width - 32)
        visible: page.hasViewModel && !page.fullscreen && (page.viewModel.description.length > 0 || page.viewModel.formattedResolution.length > 0)
        padding: 8
        background: Rectangle { color: page.palette.base; opacity: 0.92; radius: 4; border.color: page.palette.mid }
        Accessible.ignored: true
        RowLayout {
            width: parent.width
            spacing: 8
            // Qt 6.4 reads a Label's role from its type, so the link speaks
            // and takes the focus through this item instead.
            Item {
                id: descriptionLink
                objectName: "descriptionLink"
                Layout.fillWidth: true
                Layout.maximumWidth: page.width * 0.6
                implicitWidth: descriptionText.implicitWidth
                implicitHeight: descriptionText.implicitHeight
                activeFocusOnTab: page.hasViewModel && page.viewModel.hasDescriptionLink
                Accessible.role: page.hasViewModel && page.viewModel.hasDescriptionLink ? Accessible.Link : Accessible.StaticText
                Accessible.name: descriptionText.text
                Accessible.onPressAction: openLink()
                Keys.onReturnPressed: openLink()
                Keys.onSpacePressed: openLink()
                function openLink() {
                    if (page.hasViewModel && page.viewModel.hasDescriptionLink)
                        Qt.openUrlExternally(page.viewModel.descriptionLink)
                }
                Label {
                    id: descriptionText
                    width: parent.width
                    text: page.hasViewModel ? page.viewModel.description : ""
                    wrapMode: Text.Wrap
                    color: page.hasViewModel && page.viewModel.hasDescriptionLink ? page.palette.link : page.palette.text
                    font.underline: (linkHover.hovered || descriptionLink.activeFocus) && page.hasViewModel && page.viewModel.hasDescriptionLink
                    Accessible.ignored: true
                    HoverHandler { id: linkHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: descriptionLink.openLink() }
                }
            }
            Label {
                objectName: "resolutionBadge"
                visible: page.hasViewModel && page.viewModel.formattedResolution.length > 0
                text: page.hasViewModel ? page.viewModel.formattedResolution : ""
                padding: 4
                leftPadding: 8
                rightPadding: 8
                color: page.palette.highlightedText
                background: Rectangle { color: page.palette.highlight; radius: 3 }
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                HoverHandler { id: badgeHover }
                ToolTip.visible: badgeHover.hovered && page.hasViewModel && page.viewModel.resolution.length > 0
                ToolTip.text: page.hasViewModel ? page.viewModel.resolution : ""
            }
        }
    }

    // The commands, bottom; in choose mode only choose and cancel.
    Pane {
        id: barPane
        objectName: "commandPane"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: page.hasViewModel && !page.fullscreen
        padding: 0
        background: Rectangle { color: page.palette.window; opacity: 0.94 }
        enabled: !page.loading

        OpenUpCommandBar {
            id: commandBar
            objectName: "commandBar"
            width: parent.width
            visible: !page.chooseMode
            primaryCommands: page.navigateMode
                ? [previousAction, nextAction, backgroundAction, lockscreenAction, shareAction, saveAction]
                : [backgroundAction, lockscreenAction, shareAction, saveAction]
            secondaryCommands: [saveLocalAction, mailAction, openAction]
            // The texts of all six take about this much.
            buttonDisplay: width < (page.navigateMode ? 960 : 720) ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
        }

        RowLayout {
            objectName: "choosePanel"
            visible: page.chooseMode
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: 48
            spacing: 8
            ToolButton {
                objectName: "choosePreviousButton"
                action: previousAction
                display: AbstractButton.IconOnly
                // Symbolic icons are drawn dark unless coloured, unseen on a
                // dark window; its own palette greys the icon when it is off.
                icon.color: palette.buttonText
                visible: page.navigateMode
                Accessible.name: previousAction.text
                ToolTip.visible: hovered
                ToolTip.text: previousAction.text
            }
            ToolButton {
                objectName: "chooseNextButton"
                action: nextAction
                display: AbstractButton.IconOnly
                // Symbolic icons are drawn dark unless coloured, unseen on a
                // dark window; its own palette greys the icon when it is off.
                icon.color: palette.buttonText
                visible: page.navigateMode
                Accessible.name: nextAction.text
                ToolTip.visible: hovered
                ToolTip.text: nextAction.text
            }
            PushButton {
                id: cancelButton
                objectName: "cancelButton"
                text: Strings.get("PicturePage_Cancel")
                Accessible.name: text
                onClicked: page.viewModel.cancelCommand.execute()
            }
            PushButton {
                id: chooseButton
                objectName: "chooseButton"
                text: Strings.get("PicturePage_Choose")
                highlighted: true
                enabled: page.hasPicture
                Accessible.name: text
                onClicked: page.viewModel.chooseCommand.execute()
            }
        }
        implicitHeight: page.chooseMode ? 56 : commandBar.implicitHeight
    }

    // The short message of an action, above the command bar. A plain item
    // (not a popup, which screen readers hear as a nameless dialog) that
    // speaks as an alert when it shows.
    Rectangle {
        id: messagePopup
        objectName: "messagePopup"
        readonly property bool opened: visible
        function open() { visible = true }
        function close() { visible = false }
        visible: false
        z: 10
        x: (page.width - width) / 2
        y: barPane.visible ? page.height - barPane.height - height - 12 : page.height - height - 24
        width: messageLabel.width + 24
        height: messageLabel.height + 24
        color: page.palette.window
        border.color: page.palette.mid
        radius: 2
        Item {
            objectName: "messageAlert"
            anchors.fill: parent
            Accessible.role: Accessible.AlertMessage
            Accessible.name: messageLabel.text
            Label {
                id: messageLabel
                objectName: "messageText"
                x: 12
                y: 12
                width: Math.min(implicitWidth, page.width - 64)
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
