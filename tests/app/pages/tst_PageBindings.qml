import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing

// The binding convention of the pages: one-way from the view model, written
// back only from the user's own gestures, nothing after Closing, and a nested
// value kept while its parent is null.
TestCase {
    name: "PageBindings"
    visible: true
    width: 400
    height: 300
    when: windowShown

    Component {
        id: fixture
        PageBase {
            id: page
            width: 400
            height: 300
            property BindingProbeViewModel vm: BindingProbeViewModel {}
            property alias toggle: toggle
            property alias label: label
            property alias childLabel: childLabel
            property int labelUpdates: 0

            Column {
                Switch {
                    id: toggle
                    Binding on checked { value: page.vm.flag; when: !page.isClosing; restoreMode: Binding.RestoreNone }
                    onToggled: if (!page.isClosing) page.vm.flag = checked
                }
                Label {
                    id: label
                    Binding on text { value: page.vm.text; when: !page.isClosing; restoreMode: Binding.RestoreNone }
                    onTextChanged: page.labelUpdates++
                }
                LastValue { id: childName; source: page.vm.child ? page.vm.child.name : undefined }
                Label { id: childLabel; text: childName.value !== undefined ? childName.value : "" }
            }
        }
    }

    Component { id: childComponent; BindingProbeChild {} }

    function test_loadingWritesNothingBack() {
        const page = createTemporaryObject(fixture, this)
        waitForRendering(page)
        compare(page.toggle.checked, true)
        compare(page.vm.flagWrites, 0)
    }

    function test_aNotificationUpdatesOnlyItsTarget() {
        const page = createTemporaryObject(fixture, this)
        const before = page.labelUpdates
        page.vm.flag = false
        compare(page.toggle.checked, false)
        compare(page.labelUpdates, before)
        page.vm.text = "second"
        compare(page.label.text, "second")
    }

    function test_aUserToggleWritesBackOnce() {
        const page = createTemporaryObject(fixture, this)
        waitForRendering(page)
        mouseClick(page.toggle)
        compare(page.vm.flag, false)
        compare(page.vm.flagWrites, 1)
    }

    function test_afterClosingNeitherDirectionFlows() {
        const page = createTemporaryObject(fixture, this)
        waitForRendering(page)
        page.Closing()
        page.vm.text = "late"
        compare(page.label.text, "first")
        mouseClick(page.toggle)
        compare(page.vm.flagWrites, 0)
    }

    function test_aNullParentKeepsTheChildsLastValue() {
        const page = createTemporaryObject(fixture, this)
        const child = createTemporaryObject(childComponent, this, { name: "harbour" })
        page.vm.child = child
        compare(page.childLabel.text, "harbour")
        page.vm.child = null
        compare(page.childLabel.text, "harbour")
    }
}
