import QtQuick
import QtQuick.Controls
import Brightmere

// Every window of the program: Fusion style (set at start-up), the colours of
// the theme in force (WindowTheme: light, dark, high contrast, following the
// desktop live) and the host of the program's dialogs, shown one at a time.
ApplicationWindow {
    id: window

    color: WindowTheme.window

    palette.window: WindowTheme.window
    palette.active.windowText: WindowTheme.windowText
    palette.inactive.windowText: WindowTheme.windowText
    palette.base: WindowTheme.base
    palette.alternateBase: WindowTheme.alternateBase
    palette.active.text: WindowTheme.text
    palette.inactive.text: WindowTheme.text
    palette.button: WindowTheme.button
    palette.active.buttonText: WindowTheme.buttonText
    palette.inactive.buttonText: WindowTheme.buttonText
    palette.brightText: WindowTheme.brightText
    palette.highlight: WindowTheme.highlight
    palette.highlightedText: WindowTheme.highlightedText
    palette.link: WindowTheme.link
    palette.linkVisited: WindowTheme.linkVisited
    palette.toolTipBase: WindowTheme.toolTipBase
    palette.toolTipText: WindowTheme.toolTipText
    palette.placeholderText: WindowTheme.placeholderText
    palette.light: WindowTheme.light
    palette.midlight: WindowTheme.midlight
    palette.mid: WindowTheme.mid
    palette.dark: WindowTheme.shadeDark
    palette.shadow: WindowTheme.shadow
    // The three texts are set per state: a colour for all states, set again
    // when the theme changes, would paint over the disabled one.
    palette.disabled.text: WindowTheme.disabledText
    palette.disabled.windowText: WindowTheme.disabledText
    palette.disabled.buttonText: WindowTheme.disabledText

    DialogHost {}

    // While a modal dialog is up, what lies behind it is only its picture:
    // the window's content is hidden, so Tab, the keys and a screen reader
    // stay inside the dialog, and the picture keeps its look under the veil.
    ModalViews {
        id: modalViews
        overlay: window.Overlay.overlay
    }
    Binding {
        target: window.contentItem
        property: "visible"
        value: !modalViews.active
    }
    background: ShaderEffectSource {
        objectName: "contentBehindDialog"
        visible: modalViews.active
        sourceItem: modalViews.active ? window.contentItem : null
    }
}
