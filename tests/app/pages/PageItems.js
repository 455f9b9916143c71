.pragma library

// The item below `item` with that object name, depth first, looking into
// children and into a control's content item (a Flickable's, a Frame's).
function findByName(item, name) {
    if (!item) return null
    if (item.objectName === name) return item
    const children = item.children !== undefined ? item.children : []
    for (let i = 0; i < children.length; ++i) {
        const found = findByName(children[i], name)
        if (found) return found
    }
    if (item.contentItem && item.contentItem !== item) return findByName(item.contentItem, name)
    return null
}
