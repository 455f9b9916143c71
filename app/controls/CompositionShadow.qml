pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects

// A drop shadow of another element. Put it beside that element, before it,
// so that it is drawn below; it follows the element's place and size.
Item {
    id: root

    property Item castingElement
    property real blurRadius: 9.0
    property color color: "black"
    property real offsetX: 0
    property real offsetY: 0
    // Depth has no meaning for a flat shadow; it is kept for the pages.
    property real offsetZ: 0
    property real shadowOpacity: 1.0

    x: castingElement ? castingElement.x : 0
    y: castingElement ? castingElement.y : 0
    width: castingElement ? castingElement.width : 0
    height: castingElement ? castingElement.height : 0
    visible: castingElement !== null && castingElement.visible

    // Qt Quick's software renderer runs no shaders: there rings of the
    // shadow's colour, fading outwards, stand for the blur.
    readonly property bool shadersRun: GraphicsInfo.api !== GraphicsInfo.Software

    // Each drawing is made by a Repeater of one or none: a Loader gives what
    // it makes a context of its own, where a component bound to this file
    // refuses to be made at all, and no shadow would be drawn.
    Repeater {
        model: root.shadersRun ? 1 : 0
        DropShadow {
            objectName: "shadowBlur"
            width: root.width
            height: root.height
            source: root.castingElement
            horizontalOffset: root.offsetX
            verticalOffset: root.offsetY
            radius: root.blurRadius
            samples: Math.min(64, Math.max(1, Math.round(root.blurRadius * 2 + 1)))
            color: root.color
            opacity: root.shadowOpacity
            transparentBorder: true
            cached: false
        }
    }

    Repeater {
        model: root.shadersRun ? 0 : 4
        Rectangle {
            id: ring
            required property int index
            readonly property real spread: (ring.index + 1) * root.blurRadius / 4
            objectName: "shadowRing"
            x: root.offsetX - ring.spread
            y: root.offsetY - ring.spread
            width: root.width + 2 * ring.spread
            height: root.height + 2 * ring.spread
            radius: ring.spread
            color: root.color
            opacity: root.shadowOpacity * 0.06
        }
    }
}
