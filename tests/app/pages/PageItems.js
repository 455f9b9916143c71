.pragma library

// The item below `item` with that object name, depth first, looking into
// children and into a control's content item (a Flickable's, a Frame's).
function findByName(item, name) {
    return findWhere(item, it => it.objectName === name)
}

// The first item below `item` (itself included) for which `test` holds, depth first.
function findWhere(item, test) {
    if (!item) return null
    if (test(item)) return item
    const children = item.children !== undefined ? item.children : []
    for (let i = 0; i < children.length; ++i) {
        const found = findWhere(children[i], test)
        if (found) return found
    }
    if (item.contentItem && item.contentItem !== item) return findWhere(item.contentItem, test)
    return null
}

// The shown item of that name below `root` (itself included), depth first
// through children only: a hidden item hides all below it.
function findShown(root, name) {
    if (!root || !root.visible) return null
    if (root.objectName === name) return root
    for (let i = 0; i < root.children.length; ++i) {
        const found = findShown(root.children[i], name)
        if (found) return found
    }
    return null
}

// The same, once it shows within `ms`; `test` is the TestCase that waits.
function shownPart(test, root, name, ms) {
    test.tryVerify(() => findShown(root, name) !== null, ms, name)
    return findShown(root, name)
}

// The settings row whose header reads `header`.
function rowOf(page, header) {
    return findWhere(page, it => it.header === header && it.hasOwnProperty("isClickEnabled"))
}

// Types `text` over what `field` holds, as a person does, and confirms it
// with Return; `test` is the TestCase that sends the keys.
function typeInto(test, field, text) {
    field.forceActiveFocus()
    field.selectAll()
    test.keyClick(Qt.Key_Delete)
    for (const ch of text) test.keyClick(ch)
    test.keyClick(Qt.Key_Return)
}
