pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Brightmere

// The shell: title strip (back, menu, logo, name, badge), the pane of pages
// with its footer entries, the breadcrumb and the content frame, and the
// overlay frame for pages shown over everything. Below 640 px the pane is a
// drawer behind the menu button. NavigationControlCore decides; this draws.
Item {
    id: shell

    readonly property NavigationControlCore control: core
    readonly property bool narrow: width < 640
    readonly property var menu: core.viewModel
    readonly property int paneWidth: 280

    NavigationControlCore {
        id: core
        windowState: shell.narrow ? "NarrowState" : "WideState"
    }

    Component.onCompleted: {
        core.userControlLoading()
        core.userControlLoaded()
    }
    Component.onDestruction: core.userControlUnloaded()

    Connections {
        target: shell.Window.window
        ignoreUnknownSignals: true
        function onActiveChanged() {
            core.windowActivated(shell.Window.window.active)
        }
    }

    // The window's back request.
    Shortcut {
        sequences: ["Esc", "Alt+Left", "Back"]
        context: Qt.WindowShortcut
        // An open dialog takes Esc itself.
        enabled: !DialogPresenter.current
        onActivated: core.requestBack()
    }
    MouseArea {
        anchors.fill: parent
        z: 1000
        acceptedButtons: Qt.BackButton
        onClicked: core.requestBack()
    }

    // The title strip.
    ToolBar {
        id: titleStrip
        objectName: "titleStrip"
        z: 2
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        background: Rectangle {
            color: core.titleBarBackgroundOpaque ? titleStrip.palette.window : "transparent"
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 12
            spacing: 4

            ToolButton {
                id: backButton
                objectName: "backButton"
                visible: core.backButtonVisible
                enabled: core.backEnabled
                icon.name: "go-previous-symbolic"
                icon.color: palette.buttonText
                display: AbstractButton.IconOnly
                text: Strings.get("Shell_BackButton")
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: core.backButtonClicked()
            }
            ToolButton {
                id: menuButton
                objectName: "menuButton"
                visible: core.paneToggleVisible && shell.narrow && !core.overlayFrame.hasPage && core.navigationViewVisible
                icon.name: "open-menu-symbolic"
                icon.color: palette.buttonText
                display: AbstractButton.IconOnly
                text: Strings.get("Shell_MenuButton")
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: text
                ToolTip.visible: hovered
                ToolTip.text: text
                onClicked: drawer.open()
            }
            // The program's logo, for the contrast in force.
            Image {
                objectName: "logo"
                Layout.leftMargin: 8
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                visible: String(core.logoSource).length > 0
                source: core.logoSource
                // The linter reads Qt.size() as QSizeF, not QSize.
                sourceSize: Qt.size(20, 20) // qmllint disable type
                Accessible.ignored: true
            }
            IconImage {
                Layout.leftMargin: 8
                // Until the theme gives the logo.
                visible: String(core.logoSource).length === 0
                name: "preferences-desktop-wallpaper-symbolic"
                // The linter reads Qt.size() as QSizeF, not QSize.
                sourceSize: Qt.size(20, 20) // qmllint disable type
                color: titleStrip.palette.windowText
                Accessible.ignored: true
            }
            Heading {
                objectName: "appName"
                text: core.appName
                font.bold: true
                // Dimmed while the window is in the background.
                opacity: core.titleBarActivity === "AppTitleBar_Active" ? 1.0 : 0.6
                elide: Text.ElideRight
            }
            Label {
                objectName: "badge"
                visible: text.length > 0
                text: core.badgeText
                leftPadding: 6
                rightPadding: 6
                font.pixelSize: 11
                background: Rectangle {
                    radius: 3
                    color: "transparent"
                    border.color: titleStrip.palette.mid
                }
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { Layout.fillWidth: true }
        }
    }

    // The pane: the page entries, then the footer entries.
    Component {
        id: entryDelegate

        ItemDelegate {
            id: entry
            required property var modelData
            readonly property var item: modelData
            objectName: "menuEntry_" + item.key
            width: ListView.view ? ListView.view.width : implicitWidth
            height: item.visible ? shell.menu.shellItemHeight : 0
            visible: item.visible
            text: item.name
            icon.name: item.iconName
            icon.color: highlighted ? palette.highlightedText : palette.text
            highlighted: item.isSelected
            leftPadding: 14
            activeFocusOnTab: true
            Accessible.role: Accessible.ListItem
            Accessible.name: item.name
            Accessible.selected: item.isSelected
            onClicked: shell.entryClicked(item)
            Keys.onReturnPressed: shell.entryClicked(item)
            Keys.onEnterPressed: shell.entryClicked(item)
            Keys.onMenuPressed: shell.openContextMenu(entry, item, width / 2, height / 2)

            EntryFocusMark { entry: entry }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => shell.openContextMenu(entry, entry.item, point.position.x, point.position.y)
            }
            TapHandler {
                acceptedDevices: PointerDevice.TouchScreen
                onLongPressed: shell.openContextMenu(entry, entry.item, entry.width / 2, entry.height / 2)
            }
        }
    }

    // Where the keyboard stands in the page list: Fusion marks no focused entry.
    component EntryFocusMark: Rectangle {
        required property ItemDelegate entry
        objectName: "focusMark"
        anchors.fill: parent
        anchors.margins: 2
        radius: 3
        color: "transparent"
        border.width: 2
        border.color: entry.highlighted ? entry.palette.highlightedText : entry.palette.highlight
        visible: entry.visualFocus
    }

    component FooterEntry: ItemDelegate {
        id: footerEntry
        property var item: null
        objectName: item ? "footerEntry_" + item.key : ""
        width: parent ? parent.width : implicitWidth
        height: item && item.visible ? shell.menu.shellItemHeight : 0
        visible: item !== null && item.visible
        text: item ? item.name : ""
        icon.name: item ? item.iconName : ""
        icon.color: palette.text
        leftPadding: 14
        activeFocusOnTab: true
        Accessible.role: Accessible.ListItem
        Accessible.name: text
        onClicked: shell.entryClicked(item)
        Keys.onReturnPressed: shell.entryClicked(item)
        Keys.onEnterPressed: shell.entryClicked(item)
        EntryFocusMark { entry: footerEntry }
    }

    Pane {
        id: pane
        objectName: "pane"
        // The linter types this choice of two items as QObject.
        parent: shell.narrow ? drawer.contentItem : paneHolder // qmllint disable type
        anchors.fill: parent
        visible: core.navigationViewVisible && !overlayView.active
        padding: 0
        rightPadding: 1
        Accessible.role: Accessible.List
        Accessible.name: Strings.get("Shell_Navigation")
        background: Rectangle {
            color: pane.palette.base
            Rectangle {
                anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
                width: 1
                color: pane.palette.mid
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            ListView {
                id: menuList
                objectName: "menuList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: shell.menu ? shell.menu.settingsItems : []
                delegate: entryDelegate
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
            }
            Column {
                Layout.fillWidth: true
                FooterEntry {
                    item: shell.menu ? shell.menu.settingHealthItem : null
                }
                FooterEntry {
                    item: shell.menu ? shell.menu.settingAppUpdateItem : null
                }
            }
        }
    }

    Item {
        id: paneHolder
        visible: !shell.narrow
        anchors { left: parent.left; top: titleStrip.bottom; bottom: parent.bottom }
        width: shell.narrow ? 0 : shell.paneWidth
    }

    Drawer {
        id: drawer
        objectName: "drawer"
        width: Math.min(shell.paneWidth, shell.width * 0.85)
        height: shell.height
        edge: Qt.LeftEdge
        interactive: shell.narrow && !core.overlayFrame.hasPage && core.navigationViewVisible
        onClosed: if (shell.narrow) menuButton.forceActiveFocus()
    }
    onNarrowChanged: if (!narrow) drawer.close()

    // The context menu of an entry: pin or unpin, whichever applies.
    Menu {
        id: contextMenu
        objectName: "contextMenu"
        property var item: null
        onAboutToShow: core.contextMenuOpening()

        MenuItem {
            objectName: "pinMenuItem"
            text: Strings.get("Shell_PinMenu")
            icon.name: "view-pin-symbolic"
            icon.color: highlighted ? palette.highlightedText : palette.text
            visible: contextMenu.item !== null && !contextMenu.item.isPin
            height: visible ? implicitHeight : 0
            onTriggered: core.pinMenuItem(contextMenu.item)
        }
        MenuItem {
            objectName: "unpinMenuItem"
            text: Strings.get("Shell_UnpinMenu")
            visible: contextMenu.item !== null && contextMenu.item.isPin
            height: visible ? implicitHeight : 0
            onTriggered: core.unpinMenuItem(contextMenu.item)
        }
    }

    function openContextMenu(target, item, x, y) {
        if (!item || !item.isNavigationMenu)
            return
        contextMenu.item = item
        contextMenu.popup(target, x, y)
    }

    function entryClicked(item) {
        core.menuItemClicked(item)
        if (shell.narrow)
            drawer.close()
    }

    // The shown page's column (a PageColumn's), found once the page is in.
    function columnOf(item) {
        if (!item) return null
        if (item.objectName === "pageColumn") return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = shell.columnOf(item.children[i])
            if (found) return found
        }
        return null
    }
    readonly property Item shownColumn: columnOf(contentStack.currentItem)
    // Where that column starts and ends in the content area, so that the
    // page's title and the trail before it stand over the content at every
    // width (24 px from the edges on a page without a column). Measured in
    // the page, so a page sliding in does not move them.
    readonly property var columnEdges: {
        const column = shell.shownColumn
        const page = contentStack.currentItem
        if (!column || !page) return { left: 24, right: 24 }
        // What moves the column: its own place and size, the page's width.
        void column.x, column.width, page.width
        const left = column.mapToItem(page, 0, 0).x
        return { left: Math.round(left), right: Math.max(0, Math.round(page.width - left - column.width)) }
    }

    // The content area: breadcrumb and the content frame.
    ColumnLayout {
        id: contentArea
        objectName: "contentArea"
        anchors { left: paneHolder.right; right: parent.right; top: titleStrip.bottom; bottom: parent.bottom }
        spacing: 0
        enabled: core.contentFrame.enabled
        visible: core.navigationViewVisible && !overlayView.active

        // The header sits below the title strip, which holds the back and
        // menu buttons, so only the top margin has a part to play here.
        Flow {
            id: breadcrumb
            objectName: "breadcrumb"
            Layout.fillWidth: true
            Layout.leftMargin: shell.columnEdges.left
            Layout.rightMargin: shell.columnEdges.right
            Layout.topMargin: Math.max(4, core.headerMarginTop - 40)
            Layout.bottomMargin: 4
            enabled: core.breadcrumbEnabled
            spacing: 2
            Accessible.role: Accessible.List
            Accessible.name: Strings.get("Shell_Breadcrumb")

            Repeater {
                model: shell.menu ? shell.menu.permanentBreadcumbBarItems : []
                delegate: Row {
                    id: crumb
                    required property int index
                    required property string modelData
                    readonly property bool last: crumb.index === shell.breadcrumbRepeaterCount() - 1
                    // As tall as a crumb's button, shown or not: the title stands on the crumbs' line.
                    height: Math.max(implicitHeight, crumbButton.implicitHeight)
                    spacing: 2
                    // The first crumb's text, not its button's padding, starts where the column does.
                    leftPadding: crumb.index === 0 && crumbButton.visible ? -crumbButton.leftPadding : 0
                    ToolButton {
                        id: crumbButton
                        objectName: "crumb_" + crumb.index
                        visible: !crumb.last
                        text: crumb.modelData
                        font.pixelSize: 22
                        flat: true
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        onClicked: core.breadcrumbItemClicked(crumb.index)
                    }
                    // The last crumb is the page's title.
                    Heading {
                        objectName: "pageTitle"
                        visible: crumb.last
                        anchors.verticalCenter: parent.verticalCenter
                        text: crumb.modelData
                        font.pixelSize: 22
                        font.bold: true
                    }
                    Label {
                        visible: !crumb.last
                        anchors.verticalCenter: parent.verticalCenter
                        text: "›"
                        font.pixelSize: 22
                        Accessible.ignored: true
                    }
                }
            }
        }

        StackView {
            id: contentStack
            objectName: "contentStack"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            property int transition: PageFrame.Default

            pushEnter: Transition {
                NumberAnimation {
                    property: "x"
                    from: contentStack.transition === PageFrame.SlideFromLeft ? -contentStack.width * 0.3
                        : contentStack.transition === PageFrame.SlideFromRight ? contentStack.width * 0.3 : 0
                    to: 0
                    duration: contentStack.transition === PageFrame.Default ? 0 : 200
                    easing.type: Easing.OutCubic
                }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
            }
            pushExit: Transition {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
            }
            popEnter: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
            }
            popExit: Transition {
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
            }
            // Only the shown page lives: a new page replaces it.
            replaceEnter: pushEnter
            replaceExit: pushExit
        }
    }

    // Shows the page of that component in the stack (over the shown one, or
    // in its place), or tells the frame that it could not be made.
    function showPage(stack, frame, url, pageType, over, operation) {
        // The engine keeps what it loaded: the stack then makes the page from the same type.
        const loads = Qt.createComponent(url).status === Component.Ready
        let page = null
        if (loads)
            page = over ? stack.push(url, { pageType: pageType }, operation)
                        : stack.replace(url, { pageType: pageType }, operation)
        if (!page || page.pageType !== pageType)
            frame.pageFailed(pageType)
    }

    function breadcrumbRepeaterCount() {
        return shell.menu ? shell.menu.permanentBreadcumbBarItems.length : 0
    }

    // The overlay frame: pages shown over the whole shell but its title
    // strip, which keeps the way back. While one is shown the pane and the
    // page under it are hidden: Tab, the keys and a screen reader stay in
    // the view and its title strip, and the focus comes back once it goes.
    ModalViews {
        id: overlayView
        view: overlayPane
        viewShown: core.overlayFrame.hasPage
    }
    Pane {
        id: overlayPane
        objectName: "overlayPane"
        z: 1
        anchors.fill: parent
        anchors.topMargin: titleStrip.height
        padding: 0
        visible: core.overlayFrame.hasPage

        StackView {
            id: overlayStack
            objectName: "overlayStack"
            anchors.fill: parent
        }
    }

    Binding {
        target: core.contentFrame
        property: "currentPage"
        value: contentStack.currentItem
    }
    Binding {
        target: core.overlayFrame
        property: "currentPage"
        value: overlayStack.currentItem
    }

    Connections {
        target: core.contentFrame
        // The frame keeps the way back (types and parameters); the stack holds
        // only the shown page, so pages left behind give their memory back
        // and the one gone back to is made again.
        function onPushRequested(component, pageType, transition) {
            contentStack.transition = transition
            shell.showPage(contentStack, core.contentFrame, component, pageType, false,
                           transition === PageFrame.Suppressed ? StackView.Immediate : StackView.ReplaceTransition)
        }
        function onPopRequested() {
            const pageType = core.contentFrame.currentPageType
            shell.showPage(contentStack, core.contentFrame, core.contentFrame.componentFor(pageType), pageType, false,
                           StackView.PopTransition)
        }
        function onReplaceRequested(component, pageType) {
            shell.showPage(contentStack, core.contentFrame, component, pageType, false, StackView.Immediate)
        }
        function onClearRequested() {
            contentStack.clear(StackView.Immediate)
        }
    }
    Connections {
        target: core.overlayFrame
        function onPushRequested(component, pageType, transition) {
            shell.showPage(overlayStack, core.overlayFrame, component, pageType, true, StackView.Immediate)
        }
        function onPopRequested() {
            overlayStack.pop(StackView.Immediate)
        }
        function onReplaceRequested(component, pageType) {
            shell.showPage(overlayStack, core.overlayFrame, component, pageType, false, StackView.Immediate)
        }
        function onClearRequested() {
            overlayStack.clear(StackView.Immediate)
        }
    }
}
