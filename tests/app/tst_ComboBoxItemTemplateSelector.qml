import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere

// One look for an option in the closed box, another in the open list.
TestCase {
    id: testCase
    name: "ComboBoxItemTemplateSelector"
    width: 400
    height: 400
    when: windowShown

    ComboBoxItemTemplateSelector {
        id: selector
        selectedTemplate: Component { Label { objectName: "selected"; text: "closed" } }
        dropDownTemplate: Component { Label { objectName: "dropDown"; text: "open" } }
    }

    ComboBox {
        id: box
        model: ["a", "b", "c"]
        contentItem: Loader {
            sourceComponent: parent ? selector.selectTemplate(this) : null
        }
        delegate: ItemDelegate {
            width: box.width
            contentItem: Loader {
                sourceComponent: parent ? selector.selectTemplate(this) : null
            }
        }
    }

    function test_closedBoxAndOpenList() {
        compare(box.contentItem.item.objectName, "selected")
        box.popup.open()
        tryVerify(() => box.popup.opened)
        const list = box.popup.contentItem
        tryVerify(() => list.itemAtIndex(0) !== null)
        compare(list.itemAtIndex(0).contentItem.item.objectName, "dropDown")
        box.popup.close()
    }

    function test_withoutAParentTheSelectedTemplate() {
        compare(selector.selectTemplate(null), selector.selectedTemplate)
    }
}
