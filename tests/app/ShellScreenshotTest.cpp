#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

#include "app/shell/WindowContent.h"
#include "app/theme/WindowLook.h"
#include "app/theme/WindowTheme.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/WaitUntil.h"

namespace {

namespace Themes = Quorvel::BrightmereApp::Themes;

// Renders the shell wide and narrow, light and dark, to PNG files in
// screenshots/ of the test's folder, and checks that something was drawn.
class ShellScreenshotTest : public Brightmere::Test::AppDataHomeTest {};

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
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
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
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        Themes::WindowTheme::Instance()->SetRequestedTheme(shot.dark ? Themes::ElementTheme::Dark
                                                                     : Themes::ElementTheme::Light);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kWindow, QUrl(QStringLiteral("qrc:/ShellScreenshot.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("width"), shot.width},
                                                                               {QStringLiteral("height"), 720}}));
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return window->isExposed(); }));
        // The first page is in and its transition over.
        auto* stack = window->findChild<QObject*>(QStringLiteral("contentStack"));
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(Brightmere::Test::WaitUntil([&] {
            return stack->property("depth").toInt() == 1 && !stack->property("busy").toBool();
        }));
        if (shot.then == Then::OpenDrawer) {
            auto* drawer = window->findChild<QObject*>(QStringLiteral("drawer"));
            ASSERT_NE(drawer, nullptr);
            QMetaObject::invokeMethod(drawer, "open");
            ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return drawer->property("position").toDouble() >= 1.0; }));
        } else if (shot.then != Then::Nothing) {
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
                auto* page = shown->property("currentItem").value<QObject*>();
                return shown->property("depth").toInt() == 1 && page && page->property("pageType").toString() == type &&
                       !shown->property("busy").toBool();
            }));
        }
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), shot.width);
        // Something beside the background was drawn.
        const QRgb corner = image.pixel(image.width() - 1, image.height() - 1);
        int differing = 0;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) differing += image.pixel(x, y) != corner;
        EXPECT_GT(differing, 20);
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(shot.name) + QStringLiteral(".png")));
    }
    Themes::WindowTheme::Instance()->SetRequestedTheme(Themes::ElementTheme::Default);
}

} // namespace
