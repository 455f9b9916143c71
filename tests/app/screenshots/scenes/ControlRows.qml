import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere

// A settings page made of sample rows: every kind of row and the small
// controls the pages put in them.
Pane {
    anchors.fill: parent
    padding: 24

    OpenUpCommandBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        primaryCommands: [
            Action { text: "Next picture"; icon.name: "media-skip-forward-symbolic" },
            Action { text: "Open the picture"; icon.name: "image-x-generic-symbolic" }
        ]
        secondaryCommands: [ Action { text: "Copy" }, Action { text: "Share" } ]
    }

    ScrollView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bar.top
        anchors.bottomMargin: 8
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 12

            InfoBar {
                Layout.fillWidth: true
                title: "Pictures are paused"
                message: "The slideshow waits until the battery saver is off."
                severity: InfoBar.Warning
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: "Slideshow"

                SettingControl {
                    Layout.fillWidth: true
                    header: "Change the picture"
                    description: "How often the desktop gets a new picture"
                    headerIcon: "preferences-desktop-wallpaper-symbolic"
                    StableComboBox { model: ["Every 15 minutes", "Every hour", "Every day"] }
                }
                SettingControl {
                    Layout.fillWidth: true
                    header: "Shuffle"
                    description: "Show the pictures in no particular order"
                    headerIcon: "media-playlist-shuffle-symbolic"
                    ToggleSwitch { checked: true }
                }
                SettingControl {
                    Layout.fillWidth: true
                    header: "Include subfolders"
                    headerIcon: "folder-symbolic"
                    ToggleSwitch { checked: false }
                }
                SettingControl {
                    Layout.fillWidth: true
                    header: "Change at"
                    headerIcon: "alarm-symbolic"
                    TimePicker { hour: 7; minute: 30 }
                }
                SettingControl {
                    Layout.fillWidth: true
                    header: "Text size"
                    description: "Of the title written on the picture"
                    NumberBox { value: 14; from: 8; to: 72 }
                }
                SettingControl {
                    Layout.fillWidth: true
                    header: "Caption"
                    description: "Written under the title"
                    contentAlignment: ControlEnums.Vertical
                    // Rimmed as the window's own fields are.
                    TextField {
                        width: 360
                        text: "Lake at dusk"
                        palette.window: WindowTheme.rimSource
                        palette.highlight: WindowTheme.rimHighlight
                    }
                }
                SettingControl {
                    Layout.fillWidth: true
                    header: "Troubleshooting"
                    description: "Look for what keeps pictures from changing"
                    headerIcon: "help-faq-symbolic"
                    isClickEnabled: true
                }
            }

            SettingsGroup {
                Layout.fillWidth: true
                header: "Text on the picture"

                SettingExpander {
                    Layout.fillWidth: true
                    header: "Text colour"
                    description: "The colour of the title and the description"
                    headerIcon: "preferences-color-symbolic"
                    expanded: true
                    headerContent: ToggleSwitch { checked: true }
                    ColorPicker { hue: 0.58; saturation: 0.7; brightness: 0.9 }
                }
                SettingControl {
                    Layout.fillWidth: true
                    header: "Save the picture"
                    contentAlignment: ControlEnums.Right
                    SplitButton { text: "Save"; model: ["Save as…", "Copy to the clipboard"] }
                }
            }
        }
    }
}
