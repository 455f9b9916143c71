import QtQuick
import QtQuick.Controls
import Brightmere

// The window's push button: Fusion's, with an outline that stands 3:1 from
// the row it stands on in every look. Fusion draws that outline from the
// button's window colour, so the button takes the theme's rim source as its
// own; a popup opened from it wears the window's colour again.
Button {
    palette.window: WindowTheme.rimSource
}
