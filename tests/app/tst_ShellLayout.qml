import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Testing
import "pages/PageItems.js" as PageItems

// The program's window at the widths a person uses it (a narrow window, a
// laptop's, a maximised one on a large display): where the page's title and
// the trail stand against the page's column, and how the text-settings page
// lays its sample over the preview's picture.
TestCase {
    id: testCase
    name: "ShellLayout"
    width: 100
    height: 100
    visible: true
    when: windowShown

    StoredSettings { id: store }

    LaunchedProgram { id: program }

    // The shown item of that name in the visual tree.
    function shown(root, name) { return PageItems.findShown(root, name) }
    function part(root, name) { return PageItems.shownPart(testCase, root, name, 10000) }
    function leftOf(item) {
        return Math.round(item.mapToItem(null, 0, 0).x)
    }

    // A source of the program's own, so the text settings row shows.
    function init() {
        store.setValue("BackgroundSettings", "SelectedOption", 0, "int")
    }

    function cleanup() {
        program.close()
    }
    // The program launched at that width (tall enough for the rows a test
    // opens to show), on its first page, settled.
    function openShell(width) {
        verify(program.launch(width, 1400), "the program's window is up")
        const window = program.window
        const stack = part(window.contentItem, "contentStack")
        tryVerify(() => stack.currentItem && stack.currentItem.pageType === "BackgroundPage" && !stack.busy, 10000)
        return { window: window, stack: stack }
    }
    // Opens the text settings as a person does, from their row.
    function openTextSettings(shell) {
        const row = part(shell.stack.currentItem, "overlayRow")
        mouseClick(row)
        tryVerify(() => shell.stack.currentItem.pageType === "PictureOverlayPage" && !shell.stack.busy, 10000)
        const page = shell.stack.currentItem
        tryVerify(() => page.ready && !page.viewModel.isFontsLoading, 15000, "the fonts are listed")
        return page
    }

    function test_theTitleAndTheTrailStandOverThePagesColumn_data() {
        return [{ tag: "480", width: 480 }, { tag: "1280", width: 1280 }, { tag: "1920", width: 1920 }]
    }

    function test_theTitleAndTheTrailStandOverThePagesColumn(data) {
        const shell = openShell(data.width)
        const window = shell.window
        const column = part(shell.stack.currentItem, "pageColumn")
        const title = part(window.contentItem, "pageTitle")
        tryVerify(() => leftOf(title) === leftOf(column), 2000,
                  `the title at ${leftOf(title)}, the column at ${leftOf(column)}`)
        // The column is centred in a wide window, so the title is too.
        if (data.width >= 1920)
            verify(leftOf(column) > part(window.contentItem, "pane").width + 100, "a centred column")

        // A sub-page: the trail's first crumb (its text, not its button's
        // padding) stands where the sub-page's column starts, its title beside.
        const page = openTextSettings(shell)
        const subColumn = part(page, "pageColumn")
        const crumb = part(window.contentItem, "crumb_0")
        const subTitle = part(window.contentItem, "pageTitle")
        tryVerify(() => leftOf(crumb.contentItem) === leftOf(subColumn), 2000,
                  `the crumb's text at ${leftOf(crumb.contentItem)}, the column at ${leftOf(subColumn)}`)
        verify(leftOf(subTitle) > leftOf(crumb), "the title follows the crumb")
        // The page's own content starts on the column's edge too.
        compare(leftOf(part(page, "overlayPreview")), leftOf(subColumn))
    }

    function test_theSampleIsLaidOutAtThePreviewsScale_data() {
        return [{ tag: "480", width: 480 }, { tag: "1920", width: 1920 }]
    }

    function test_theSampleIsLaidOutAtThePreviewsScale(data) {
        const shell = openShell(data.width)
        const page = openTextSettings(shell)
        const preview = page.preview
        const sample = page.sampleText
        const area = part(page, "sampleArea")
        const picture = preview.pictureImage
        const taskbar = part(preview, "mockTaskbar")
        // The area is the preview's picture; the scale is the picture's to the display's.
        compare(area.mapToItem(null, 0, 0).x, picture.mapToItem(null, 0, 0).x)
        compare(area.mapToItem(null, 0, 0).y, picture.mapToItem(null, 0, 0).y)
        compare(area.width, picture.width)
        compare(area.height, picture.height)
        const scale = picture.width / preview.controller.displaySize.width
        verify(scale > 0 && scale < 1, "the preview shows the display scaled down: " + scale)
        fuzzyCompare(preview.pictureScale, scale, 1e-9)

        // The stored size, at that scale, inside the distances from the edges,
        // and with the stored ones clear of the mock taskbar.
        const vm = page.viewModel
        fuzzyCompare(sample.font.pixelSize, Math.max(1, vm.fontSize * scale), 1)
        const inside = (what) => {
            const top = sample.mapToItem(area, 0, sample.height - sample.contentHeight)
            const bottom = top.y + sample.contentHeight
            verify(sample.contentWidth <= sample.width + 1 && sample.contentHeight <= sample.height + 1,
                   `${what}: the text fits its room (${sample.contentWidth}x${sample.contentHeight} in ${sample.width}x${sample.height})`)
            verify(top.y >= -1 && bottom <= area.height + 1, `${what}: the text is on the picture`)
            return bottom
        }
        const bottom = inside("the stored size")
        fuzzyCompare(area.height - (sample.y + sample.height), vm.positionBottom * scale, 1)
        const taskbarTop = taskbar.mapToItem(area, 0, 0).y
        verify(bottom <= taskbarTop, `the text ends at ${bottom}, above the taskbar at ${taskbarTop}`)

        // The largest size the page offers, clicked at its slider's end.
        const stored = vm.fontSize
        const slider = part(page, "fontSizeSlider")
        mouseClick(slider, slider.width - 1, slider.height / 2)
        tryVerify(() => vm.fontSize >= slider.to - 1, 5000, "the slider's end: " + vm.fontSize)
        waitForRendering(sample)
        inside("the largest size")
        vm.fontSize = stored
    }
}
