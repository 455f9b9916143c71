import QtQuick
import Brightmere

// The program's one window: the system's title bar, our content inside.
ProgramWindow {
    id: window
    width: 1100
    height: 720
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: Strings.get("AppStoreName")

    RootFrame {
        anchors.fill: parent
    }

    // A desktop app's own keys: Ctrl+Q quits, Ctrl+W closes the window (the program with it).
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: Qt.quit()
    }
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: window.close()
    }
}
