/*
 * Builds a fresh QML engine and window for each entry of a table of shots, drives that window to
 * the state the entry names, grabs it once and checks the grabbed picture together with the live
 * item tree. Each step waits for the one before it: the theme is set before the window exists, the
 * window must be exposed and its first page settled before anything is opened, and whatever is
 * opened must have stopped moving before the grab. Positions are measured in the picture, while
 * visibility is asked of the items. The theme belongs to a shared instance, so it is put back once
 * the shots are done.
 */
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

#include "app/base/WindowContent.h"
#include "app/shell/WindowLook.h"
#include "app/theme/WindowTheme.h"
#include "tests/app/ScreenshotChecks.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/WaitUntil.h"

namespace {

namespace Themes = Quorvel::BrightmereApp::Themes;

// Renders the shell wide and narrow, light and dark, to PNG files in
// screenshots/ of the test's folder, and reads each picture as a person
// would: the window in the theme asked for, every text readable on what it
// stands on, the icon buttons visible, and the pane, drawer, trail or overlay
// where the width and the step put them.
class ShellScreenshotTest : public Brightmere::Test::AppDataHomeTest {};

// The smallest program window around the shell. It gives no size, because width and height come in
// as initial properties for each shot.
const char* kWindow = R"(
import QtQuick
import Brightmere

ProgramWindow {
    id: window
    visible: true

    RootFrame {
        anchors.fill: parent
        Component.onCompleted: DismissSplashScreen()
    }
}
)";

TEST_F(ShellScreenshotTest, TheShellIsDrawnWideAndNarrowInLightAndDark) {
    Themes::PrepareWindowLook();
    // The path is relative to the directory the test is started from. mkpath also succeeds when
    // the folder is already there, so repeated runs write into the same one.
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    // What is done to the window between its first page settling and the grab. Nothing leaves the
    // first page as it is.
    enum class Then { Nothing, OpenDrawer, OpenSubPage, OpenOverlay };
    struct Shot {
        const char* name;
        int width;
        bool dark;
        Then then;
    } shots[] = {{"shell-wide-light", 1100, false, Then::Nothing},
                 {"shell-wide-dark", 1100, true, Then::Nothing},
                 {"shell-narrow-light", 600, false, Then::Nothing},
                 {"shell-narrow-dark", 600, true, Then::Nothing},
                 {"shell-narrow-drawer-dark", 600, true, Then::OpenDrawer},
                 {"shell-wide-subpage-light", 1100, false, Then::OpenSubPage},
                 {"shell-narrow-overlay-dark", 600, true, Then::OpenOverlay}};
    // A failed ASSERT leaves the whole test, so later shots are not taken. A failed EXPECT lets
    // the loop go on, and the picture is still saved for a look.
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        // Set before the window is created, so that its first frame already has the wanted colours
        // and no change of theme can be caught halfway in the grab.
        Themes::WindowTheme::Instance()->SetRequestedTheme(shot.dark ? Themes::ElementTheme::Dark
                                                                     : Themes::ElementTheme::Light);
        // Declared before the component and the window so that it is destroyed after them; both
        // depend on a living engine.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kWindow, QUrl(QStringLiteral("qrc:/ShellScreenshot.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Initial properties are in place before the component completes, so the shell lays itself
        // out for this width from the start instead of being resized from another one.
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("width"), shot.width},
                                                                               {QStringLiteral("height"), 720}}));
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        // An unexposed window has nothing on screen to render, so the waits and the grab below
        // start from an exposed one.
        ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return window->isExposed(); }));
        // The first page is in and its transition over.
        auto* stack = window->findChild<QObject*>(QStringLiteral("contentStack"));
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(Brightmere::Test::WaitUntil([&] {
            return stack->property("depth").toInt() == 1 && !stack->property("busy").toBool();
        }));
        // The drawer slides in; its position runs from 0 (closed) to 1 (fully open). A grab taken
        // earlier would show the entries partly outside the window.
        if (shot.then == Then::OpenDrawer) {
            auto* drawer = window->findChild<QObject*>(QStringLiteral("drawer"));
            ASSERT_NE(drawer, nullptr);
            QMetaObject::invokeMethod(drawer, "open");
            ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return drawer->property("position").toDouble() >= 1.0; }));
        } else if (shot.then != Then::Nothing) {
            // Overlay and sub-page go through the same Navigate call and differ in page type and
            // level: the overlay is opened at Root level and looked for in overlayStack, the
            // sub-page at SubPage level and looked for in contentStack.
            auto* frame = Quorvel::BrightmereApp::WindowContent::Current();
            ASSERT_NE(frame, nullptr);
            const bool overlay = shot.then == Then::OpenOverlay;
            frame->Navigate(overlay ? Quorvel::BrightmereApp::PageTypes::PictureOverlayPage
                                    : Quorvel::BrightmereApp::PageTypes::PicturePage,
                            {}, overlay ? Quorvel::BrightmereApp::Services::NavigationLevel::Root
                                        : Quorvel::BrightmereApp::Services::NavigationLevel::SubPage);
            auto* shown = overlay ? window->findChild<QObject*>(QStringLiteral("overlayStack")) : stack;
            const QString type = overlay ? Quorvel::BrightmereApp::PageTypes::PictureOverlayPage
                                         : Quorvel::BrightmereApp::PageTypes::PicturePage;
            // The stack holds the shown page only.
            ASSERT_TRUE(Brightmere::Test::WaitUntil([&] {
                // All of these must hold at once. Before the navigation lands, contentStack
                // already has depth 1 and is not busy, with the first page in it, so the page type
                // is what tells the new page from the old. The null check covers a stack that has
                // no current item yet.
                auto* page = shown->property("currentItem").value<QObject*>();
                return shown->property("depth").toInt() == 1 && page && page->property("pageType").toString() == type &&
                       !shown->property("busy").toBool();
            }));
        }
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        // The grab is in device pixels while the window's width is in logical ones, so this
        // equality also needs a scale factor of 1: 600 must come out as 600, not as 1200.
        EXPECT_EQ(image.width(), shot.width);
        // Judged by the dominant colour of the whole picture, so a window left in the other theme
        // fails even if single items are coloured rightly.
        EXPECT_EQ(Brightmere::Test::IsDark(Brightmere::Test::Dominant(image, image.rect())), shot.dark);
        EXPECT_THAT(Brightmere::Test::FaintTexts(window->contentItem(), image, 4.5), testing::IsEmpty());
        // Declared items by their object name; a Repeater's in the visual tree.
        auto item = [&](const char* name) {
            // findChild follows QObject parents, which a Repeater's delegates need not share with
            // the window; FindItem then searches from the content item. The result is null when
            // neither search finds the name.
            auto* declared = window->findChild<QQuickItem*>(QLatin1String(name));
            return declared ? declared : Brightmere::Test::FindItem(window->contentItem(), QLatin1String(name));
        };
        // An icon button a person can press stands out as a text would need to.
        for (const char* name : {"menuButton", "backButton", "homeButton"}) {
            auto* button = item(name);
            // A button that is absent, hidden or disabled in this shot is passed over, since it
            // has nothing to show or may rightly look faint.
            if (!button || !button->isVisible() || !button->isEnabled()) continue;
            EXPECT_GE(Brightmere::Test::Ink(image, Brightmere::Test::ShownRect(button, image)), 3.0) << name;
        }
        // Of the widths in the table, 1100 counts as wide and 600 as narrow.
        const bool wide = shot.width >= 900;
        ASSERT_NE(item("pane"), nullptr);
        const bool drawer = shot.then == Then::OpenDrawer;
        EXPECT_EQ(item("pane")->isVisible(), wide || drawer) << "the pane stands beside the pages only when wide";
        // An overlay page is left by the back button only.
        const bool overlay = shot.then == Then::OpenOverlay;
        EXPECT_EQ(item("menuButton")->isVisible(), !wide && !overlay) << "a narrow window opens its pages from a button";
        if (shot.then == Then::OpenDrawer) {
            // The drawer lists the pages over the left of the window.
            int shownEntries = 0;
            // A std::function, because a lambda held by auto cannot call itself by name. Children
            // are visited whether or not their parent was counted, so entries at any depth are
            // found.
            std::function<void(QQuickItem*)> count = [&](QQuickItem* it) {
                if (it->objectName().startsWith(QLatin1String("menuEntry_")) && it->isVisible() &&
                    !Brightmere::Test::ShownRect(it, image).isEmpty()) {
                    ++shownEntries;
                    // Only the left edge is tested: in the 600 wide window an entry must begin
                    // before 300, but it may reach past it.
                    EXPECT_LT(Brightmere::Test::ShownRect(it, image).left(), shot.width / 2);
                }
                for (QQuickItem* child : it->childItems()) count(child);
            };
            count(item("pane"));
            EXPECT_GE(shownEntries, 4) << "the drawer shows the pages";
        }
        if (shot.then == Then::OpenSubPage) {
            // The trail leads back to the first page; the sub-page's own title ends it.
            ASSERT_NE(item("crumb_0"), nullptr);
            EXPECT_TRUE(item("crumb_0")->isVisible()) << "the trail shows the page the sub-page came from";
            // The sub-page's title stands on the trail's line, not above it.
            QQuickItem* title = nullptr;
            // Keeps the last visible match of the walk and leaves title null when there is none.
            std::function<void(QQuickItem*)> find = [&](QQuickItem* it) {
                if (it->objectName() == QLatin1String("pageTitle") && it->isVisible()) title = it;
                for (QQuickItem* child : it->childItems()) find(child);
            };
            // The search starts at the breadcrumb, so a title drawn elsewhere on the page is not
            // found and the next check fails.
            find(item("breadcrumb"));
            ASSERT_NE(title, nullptr);
            // The vertical centres may differ by one pixel, which leaves room for rounding between
            // two items of different height.
            EXPECT_NEAR(Brightmere::Test::ShownRect(title, image).center().y(),
                        Brightmere::Test::ShownRect(item("crumb_0"), image).center().y(), 1);
        }
        if (shot.then == Then::OpenOverlay) {
            ASSERT_NE(item("overlayPane"), nullptr);
            EXPECT_TRUE(item("overlayPane")->isVisible());
            // It covers everything below the title strip, the pages' list included.
            const QRect covered = Brightmere::Test::ShownRect(item("overlayPane"), image);
            EXPECT_EQ(covered.left(), 0);
            // QRect::right() and bottom() name the last pixel inside. For a 600 wide picture both
            // sides are 599, so the overlay has to reach the very edge.
            EXPECT_EQ(covered.right(), image.rect().right());
            EXPECT_EQ(covered.bottom(), image.rect().bottom());
            // The strip's bottom() is its last row, so one more is the first row beneath it.
            // Starting there or higher leaves no gap between strip and overlay.
            EXPECT_LE(covered.top(), Brightmere::Test::ShownRect(item("titleStrip"), image).bottom() + 1);
            EXPECT_TRUE(item("backButton")->isVisible());
        }
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(shot.name) + QStringLiteral(".png")));
    }
    // The instance outlives this test. Without this, a later test in the same process would start
    // with the dark theme of the last shot.
    Themes::WindowTheme::Instance()->SetRequestedTheme(Themes::ElementTheme::Default);
}

} // namespace
