import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
import Brightmere.Pages

// The update wizard: the installation's progress, and retry or leave.
PageBase {
    id: page
    pageType: "AppUpdatePage"

    property AppUpdateViewModel viewModel: AppUpdateViewModel {}
    property url pictureSource: page.viewModel.AssetSource("Files/Assets/SplashScreen.png")

    onHighContrastThemeRefreshRequested: pictureSource = page.viewModel.AssetSource("Files/Assets/SplashScreen.png")
    onClosingStarted: viewModel.Dispose()

    Rectangle {
        anchors.fill: parent
        color: palette.window
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16

        Image {
            objectName: "picture"
            Layout.alignment: Qt.AlignHCenter
            source: page.pictureSource
            Layout.preferredWidth: 160
            Layout.preferredHeight: 150
            fillMode: Image.PreserveAspectFit
            // The splash picture is a wide canvas with the card in its middle:
            // only the card is shown, drawn at twice its size for sharpness.
            // The linter reads Qt.size() as QSizeF, not QSize.
            sourceSize: Qt.size(1240, 600) // qmllint disable type
            sourceClipRect: Qt.rect(448, 132, 344, 320)
            Accessible.ignored: true
        }
        TitleBarControl {
            objectName: "titleBar"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            title: Strings.get("AppUpdatePage/Title")
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: Strings.get("AppUpdatesWizard_Explain")
            wrapMode: Text.Wrap
        }
        // The change log, where the build names its address.
        Button {
            objectName: "changelogLink"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            visible: String(page.viewModel.ChangelogAddress()).length > 0
            text: Strings.get("AppUpdatesWizard_Changelog")
            Accessible.role: Accessible.Link
            Accessible.name: text
            onClicked: page.viewModel.OpenChangelog()
        }
        ProgressBar {
            objectName: "progress"
            Layout.fillWidth: true
            visible: !page.viewModel.isAborted
            from: 0
            to: 1
            value: page.viewModel.totalDownloadProgress
            Accessible.name: page.viewModel.status
        }
        Label {
            objectName: "status"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.viewModel.status
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        RowLayout {
            objectName: "retryPanel"
            Layout.alignment: Qt.AlignHCenter
            visible: page.viewModel.isAborted
            spacing: 8
            PushButton {
                objectName: "retry"
                text: Strings.get("AppUpdatesWizard_Retry")
                highlighted: true
                Accessible.name: text
                onClicked: page.viewModel.retryCommand.execute()
            }
            PushButton {
                objectName: "cancel"
                visible: !page.viewModel.hasMandatoryUpdates
                text: Strings.get("AppUpdatesWizard_Cancel")
                Accessible.name: text
                onClicked: page.viewModel.cancelCommand.execute()
            }
        }
    }
}
