import QtQuick
import QtQuick.Controls
import QtTest
import Brightmere
import Brightmere.Pages
import Brightmere.Testing
import "PageItems.js" as PageItems

// The slideshow's folders on the desktop-background page, over its real view
// model, the real store and real folders of pictures: what the page shows and
// switches is what the store keeps and what the slideshow walks.
TestCase {
    name: "SlideshowAlbum"
    visible: true
    width: 1000
    height: 800
    when: windowShown

    SlideshowProbe { id: probe }

    Component {
        id: background
        BackgroundPage { width: 1000; height: 800 }
    }

    function rows(item, found) {
        if (!item) return found
        // An item is met both as a child and as a content item: once is enough.
        if (item.objectName === "AlbumSource" && found.indexOf(item) < 0) found.push(item)
        const kids = item.children !== undefined ? item.children : []
        for (let i = 0; i < kids.length; ++i) rows(kids[i], found)
        if (item.contentItem && item.contentItem !== item) rows(item.contentItem, found)
        return found
    }
    // A page with the slideshow chosen, once its album is loaded and checked.
    function openAlbum(count) {
        const page = createTemporaryObject(background, this)
        const box = PageItems.findByName(page, "sourceBox")
        const items = page.viewModel.sourceItems
        for (let i = 0; i < items.length; ++i)
            if (items[i].key === 3) box.activated(i)
        verify(page.viewModel.isSlideshowOptionSelected)
        tryVerify(() => page.viewModel.albumSources !== null && page.viewModel.albumSources.count === count)
        tryVerify(() => rows(page, []).length === count)
        return page
    }
    // As a keyboard user does it: focus, then Space.
    function press(row, name) {
        const control = PageItems.findByName(row, name)
        verify(control)
        control.forceActiveFocus()
        keyClick(Qt.Key_Space)
        return control
    }

    function test_aPicturesFolderSwitchedOffIsNotShownAndStaysOff() {
        const pictures = probe.picturesFolder()
        probe.makePictures(pictures, 3, "top")
        const holiday = probe.makePictures(pictures + "/Holiday", 3, "holiday")
        probe.storeFolders([], [])
        let page = openAlbum(1)
        // The add action appends the new folder to the album.
        page.viewModel.albumSources.add("$v1-holiday", holiday, true)
        tryVerify(() => rows(page, []).length === 2)
        const off = press(rows(page, [])[0], "EnableSwitch")
        verify(!off.checked)
        verify(!page.viewModel.albumSources.at(0).isEnabled)

        const folders = probe.step(10)
        compare(folders.length, 10)
        for (let i = 0; i < folders.length; ++i) compare(folders[i], holiday)

        // The page opened again reads the switch back off.
        page.destroy()
        page = openAlbum(2)
        verify(!page.viewModel.albumSources.at(0).isEnabled)
        verify(!PageItems.findByName(rows(page, [])[0], "EnableSwitch").checked)
        verify(page.viewModel.albumSources.at(1).isEnabled)
    }

    function test_aFolderOutOfReachStaysStoredAndIsShownUnavailable() {
        const present = probe.makePictures(probe.picturesFolder() + "/Present", 1, "p")
        const unplugged = "/media/walbum-not-plugged-in/Pictures"
        probe.storeFolders([unplugged, present], [])
        const page = openAlbum(2)
        tryVerify(() => !page.viewModel.albumSources.at(0).isAvailable)
        verify(page.viewModel.albumSources.at(1).isAvailable)
        const shown = rows(page, [])
        const unavailable = Strings.get("AlbumControl_FolderUnavailable")
        compare(shown[0].description, unavailable)
        compare(shown[0].accessibleItem.Accessible.description, unavailable)
        compare(shown[1].description, "")
        compare(probe.storedFolders(), [unplugged, present])
    }

    function test_aLongStoredListShowsWhatTheAlbumTakesAndKeepsTheRest() {
        const stored = []
        for (let i = 0; i < 10000; ++i) stored.push("/media/walbum-disk/folder" + i)
        probe.storeFolders(stored, ["/media/walbum-disk/folder9999"])
        const page = openAlbum(25)
        // Removing a shown folder stores the rest of the list as it was.
        press(rows(page, [])[0], "RemoveButton")
        tryCompare(page.viewModel.albumSources, "count", 24)
        const kept = probe.storedFolders()
        compare(kept.length, 9999)
        compare(kept[0], stored[1])
        compare(kept[9998], stored[9999])
        // Switching a shown folder off keeps the stored list's own choices.
        press(rows(page, [])[0], "EnableSwitch")
        compare(probe.disabledFolders(), [stored[1], stored[9999]])
    }

    function test_aSlideshowPassesOverWhatCannotBeDecoded() {
        const mixed = probe.makePictures(probe.picturesFolder() + "/Mixed", 1, "a")
        probe.makeUndecodable(mixed)
        probe.makePictures(mixed, 1, "d")
        probe.storeFolders([mixed], [])
        const page = openAlbum(1)
        compare(probe.step(1), [mixed])
        tryCompare(page.viewModel, "localFileName", "a1.jpg")
        // The two files between them are passed over.
        compare(probe.step(1), [mixed])
        tryCompare(page.viewModel, "localFileName", "d1.jpg")
        // With nothing else to show, the last good picture stays.
        probe.storeFolders([probe.makePictures(probe.picturesFolder() + "/OnlyBad", 0, "x")], [])
        probe.makeUndecodable(probe.picturesFolder() + "/OnlyBad")
        compare(probe.step(1), [""])
        wait(50)
        compare(page.viewModel.localFileName, "d1.jpg")
    }

    // The shown picture's file is named on the page, and its tool tip tells
    // the path a person knows, not a file:// address.
    function test_theShownPicturesFileTellsItsPath() {
        const folder = probe.makePictures(probe.picturesFolder() + "/Shown", 1, "s")
        probe.storeFolders([folder], [])
        const page = openAlbum(1)
        compare(probe.step(1), [folder])
        tryCompare(page.viewModel, "localFileName", "s1.jpg")
        const file = PageItems.findByName(page, "localFileName")
        tryVerify(() => file.visible, 5000, "the file is not named")
        compare(file.text, "s1.jpg")
        const tip = file.ToolTip.text
        verify(tip.startsWith("/"), "not a path: " + tip)
        verify(tip.endsWith("/s1.jpg"), tip)
        compare(tip.indexOf("file:"), -1)
    }
}
