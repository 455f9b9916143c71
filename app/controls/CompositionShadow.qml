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
    // The rings stand around what the element draws: a text's lines, not
    // the whole box it is laid out in, which would veil all of it.
    readonly property Text castingText: root.castingElement as Text
    readonly property rect drawnArea: {
        const text = root.castingText
        if (!text)
            return Qt.rect(0, 0, root.width, root.height)
        const roomWidth = Math.max(0, text.width - text.leftPadding - text.rightPadding)
        const roomHeight = Math.max(0, text.height - text.topPadding - text.bottomPadding)
        const w = Math.min(text.contentWidth, roomWidth)
        const h = Math.min(text.contentHeight, roomHeight)
        const across = text.effectiveHorizontalAlignment
        const down = text.verticalAlignment
        const x = text.leftPadding + (across === Text.AlignRight ? roomWidth - w
                                      : across === Text.AlignHCenter ? (roomWidth - w) / 2 : 0)
        const y = text.topPadding + (down === Text.AlignBottom ? roomHeight - h
                                     : down === Text.AlignVCenter ? (roomHeight - h) / 2 : 0)
        return Qt.rect(x, y, w, h)
    }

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
            x: root.drawnArea.x + root.offsetX - ring.spread
            y: root.drawnArea.y + root.offsetY - ring.spread
            width: root.drawnArea.width + 2 * ring.spread
            height: root.drawnArea.height + 2 * ring.spread
            radius: ring.spread
            color: root.color
            opacity: root.shadowOpacity * 0.06
        }
    }
}
