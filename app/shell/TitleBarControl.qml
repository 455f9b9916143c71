import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A settings page's title row: its glyph (as text, or as the button home in
// a narrow window) and its title.
TitleBarControlCore {
    id: titleBar
    implicitWidth: row.implicitWidth
    implicitHeight: 48
    windowState: (Window.window ? Window.window.width : width) >= wideWidth ? "WideState" : "NarrowState"

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        ToolButton {
            id: homeButton
            objectName: "homeButton"
            visible: titleBar.hasNavigationGlyph
            text: titleBar.glyph
            icon.name: "go-home-symbolic"
            // Symbolic icons take the text's colour, light or dark.
            icon.color: palette.buttonText
            display: AbstractButton.IconOnly
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: Strings.get("Shell_HomeButton")
            onClicked: titleBar.homeButtonClicked()
        }
        Label {
            objectName: "textGlyph"
            visible: titleBar.hasGlyph
            text: titleBar.glyph
            font.pixelSize: 20
            Accessible.ignored: true
        }
        Heading {
            objectName: "title"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: titleBar.title
            font.pixelSize: 24
            elide: Text.ElideRight
            verticalAlignment: titleBar.titleCentered ? Text.AlignVCenter : Text.AlignBottom
            bottomPadding: titleBar.titleBottomPadding
        }
    }
}
