import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Brightmere

// One row of a settings list: an icon, a header and a description on the
// left, the row's own control (its content) on the right, below, or first.
// A clickable row acts as a button as a whole (pointer, Enter, Space); any
// other row never takes a press, so only its content reacts.
Control {
    id: root

    property string header
    property string description
    property string headerIcon
    property string actionIcon: "go-next-symbolic"
    property string actionIconToolTip: Strings.get("SettingControl_ActionIconToolTip")
    property bool isClickEnabled: false
    property int contentAlignment: ControlEnums.Right
    property bool isActionIconVisible: true
    default property alias content: contentHolder.data

    // "Normal", "PointerOver", "Pressed" or "Disabled".
    readonly property string visualState: !enabled ? "Disabled"
        : !isClickEnabled ? "Normal"
        : (keyPressed || tap.pressed) ? "Pressed"
        : hover.hovered ? "PointerOver" : "Normal"
    readonly property bool pressed: visualState === "Pressed"
    property bool keyPressed: false

    signal clicked()

    function isActivationKey(key) {
        return key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Space || key === Qt.Key_Select
    }

    // The content takes the row's header as its name when it has none of
    // its own (buttons and labels speak for themselves; the text of a field,
    // one with a cursor, or of a control named through its `accessibleName`
    // is a value, not a name).
    function nameContent() {
        if (header.length === 0) return
        for (let i = 0; i < contentHolder.children.length; ++i) {
            const child = contentHolder.children[i]
            if (child.Accessible.name.length > 0) continue
            const role = child.Accessible.role
            const typed = child.cursorPosition !== undefined || child.accessibleName !== undefined
            if (role === Accessible.Button || role === Accessible.StaticText) continue
            if (!typed && child.text !== undefined && child.text.length > 0) continue
            child.Accessible.name = header
        }
    }

    onHeaderChanged: nameContent()
    Component.onCompleted: nameContent()
    onIsClickEnabledChanged: if (!isClickEnabled) keyPressed = false

    implicitWidth: Math.max(320, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10

    // Qt 6.4 tells a screen reader the role of a Control's own type (none for
    // a plain Control: a "filler"), whatever its Accessible.role says. So the
    // row speaks through its layout, a plain item, which also takes the
    // row's focus: focus and what is announced are one.
    focusPolicy: Qt.NoFocus
    hoverEnabled: isClickEnabled
    Accessible.ignored: true
    readonly property alias accessibleItem: grid
    property string accessibleDescription: description
    onActiveFocusChanged: if (activeFocus) grid.forceActiveFocus()


    Keys.onPressed: (event) => {
        if (!isClickEnabled || !isActivationKey(event.key) || event.isAutoRepeat) return
        keyPressed = true
        event.accepted = true
    }
    Keys.onReleased: (event) => {
        if (!isClickEnabled || !isActivationKey(event.key) || event.isAutoRepeat) return
        event.accepted = true
        if (!keyPressed) return
        keyPressed = false
        root.clicked()
    }

    HoverHandler {
        id: hover
        enabled: root.isClickEnabled
    }
    TapHandler {
        id: tap
        enabled: root.isClickEnabled
        onTapped: root.clicked()
    }

    background: Rectangle {
        radius: 4
        color: root.visualState === "Pressed" ? Qt.darker(root.palette.base, 1.08)
             : root.visualState === "PointerOver" ? Qt.darker(root.palette.base, 1.04)
             : root.palette.base
        border.width: grid.activeFocus && root.isClickEnabled ? 2 : 1
        border.color: grid.activeFocus && root.isClickEnabled ? root.palette.highlight
                    : Qt.rgba(root.palette.windowText.r, root.palette.windowText.g, root.palette.windowText.b, 0.14)
        opacity: root.visualState === "Disabled" ? 0.6 : 1
    }

    contentItem: GridLayout {
        id: grid
        activeFocusOnTab: root.isClickEnabled
        onActiveFocusChanged: if (!activeFocus) root.keyPressed = false
        Accessible.role: root.isClickEnabled ? Accessible.Button : Accessible.Grouping
        Accessible.name: root.header
        Accessible.description: root.accessibleDescription
        Accessible.focusable: root.isClickEnabled
        Accessible.onPressAction: if (root.isClickEnabled) root.clicked()
        columns: 4
        columnSpacing: 12
        rowSpacing: 8
        opacity: root.visualState === "Disabled" ? 0.5 : 1

        Item {
            objectName: "PART_HeaderIconPresenterHolder"
            visible: root.headerIcon.length > 0
            Layout.row: 0
            Layout.column: 0
            Layout.rowSpan: root.contentAlignment === ControlEnums.Vertical ? 2 : 1
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 20
            implicitHeight: 20
            IconLabel {
                anchors.centerIn: parent
                icon.name: root.headerIcon
                icon.width: 20
                icon.height: 20
                icon.color: root.palette.windowText
            }
        }

        ColumnLayout {
            id: texts
            spacing: 2
            visible: root.header.length > 0 || root.description.length > 0
            Layout.row: 0
            Layout.column: root.contentAlignment === ControlEnums.Left ? 2 : 1
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter

            Label {
                id: headerLabel
                objectName: "PART_HeaderPresenter"
                visible: root.header.length > 0
                text: root.header
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                id: descriptionLabel
                objectName: "PART_DescriptionPresenter"
                visible: root.description.length > 0
                text: root.description
                wrapMode: Text.Wrap
                font.pointSize: Math.max(1, root.font.pointSize - 1)
                color: Qt.rgba(root.palette.windowText.r, root.palette.windowText.g, root.palette.windowText.b, 0.72)
                Layout.fillWidth: true
            }
        }

        Item {
            id: contentHolder
            objectName: "PART_ContentPresenter"
            visible: children.length > 0
            Layout.row: root.contentAlignment === ControlEnums.Vertical ? 1 : 0
            Layout.column: root.contentAlignment === ControlEnums.Left ? 1 : (root.contentAlignment === ControlEnums.Vertical ? 1 : 2)
            Layout.fillWidth: root.contentAlignment !== ControlEnums.Right
            Layout.alignment: root.contentAlignment === ControlEnums.Right ? (Qt.AlignRight | Qt.AlignVCenter) : (Qt.AlignLeft | Qt.AlignVCenter)
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }

        Item {
            objectName: "PART_ActionIconPresenterHolder"
            visible: root.isClickEnabled && root.isActionIconVisible
            Layout.row: 0
            Layout.column: 3
            Layout.rowSpan: root.contentAlignment === ControlEnums.Vertical ? 2 : 1
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 16
            implicitHeight: 16
            IconLabel {
                anchors.centerIn: parent
                icon.name: root.actionIcon
                icon.width: 16
                icon.height: 16
                icon.color: root.palette.windowText
            }
            ToolTip.visible: actionHover.hovered && root.actionIconToolTip.length > 0
            ToolTip.text: root.actionIconToolTip
            HoverHandler { id: actionHover }
        }
    }
}
