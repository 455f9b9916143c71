import QtQml

// Keeps the last value a nested path had: `source: vm.parent ? vm.parent.child : undefined`
// gives `value`, which stays as it was while the parent is null.
QtObject {
    property var source
    property var value
    onSourceChanged: {
        if (source !== undefined && source !== null)
            value = source
    }
    Component.onCompleted: {
        if (source !== undefined && source !== null)
            value = source
    }
}
