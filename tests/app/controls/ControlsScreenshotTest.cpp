/*
 * Loads each QML scene into a fresh ProgramWindow, once light and once dark, waits until it is
 * really on screen, and then judges a grab of the window. One generated JPEG is both the picture
 * given to the preview scene and the reference its pixels are compared with, so a wrong, missing
 * or half-faded picture shows up as a colour difference. Render() returns a window that belongs to
 * the caller's engine, and every check has to run while that engine lives. The theme is kept in a
 * shared instance, which each render sets and the end of the test puts back to Default.
 */
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/shell/WindowLook.h"
#include "app/theme/WindowTheme.h"
#include "tests/app/ScreenshotChecks.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/WaitUntil.h"

namespace {

namespace Themes = Quorvel::BrightmereApp::Themes;

// Renders the controls' scenes in the program's window, light and dark, keeps
// the pictures in the build folder (screenshots/controls/), and reads them:
// the theme asked for, every text readable, the previews showing the photo.
class ControlsScreenshotTest : public Brightmere::Test::AppDataHomeTest {
protected:
    // Beside this file's folder; a relative file name is one from the build
    // folder, two levels above the test program.
    static QString SceneDir() {
        // __FILE__ is whatever path the compiler was given, so both forms are handled; a relative
        // one only makes sense from the build folder.
        QFileInfo self(QString::fromUtf8(__FILE__));
        if (self.isRelative())
            self = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../../") + self.filePath());
        // cleanPath folds the step upwards: tests/app/controls/../screenshots/scenes becomes
        // tests/app/screenshots/scenes.
        return QDir::cleanPath(self.absolutePath() + QStringLiteral("/../screenshots/scenes"));
    }
    static QString OutputDir() {
        // Taken from the working directory, not from the program's own folder, so where the
        // pictures land depends on where the test is started.
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots/controls"));
        QDir().mkpath(dir);
        return dir;
    }

    // A picture of a landscape at dusk, written as a JPEG.
    QString MakePicture() {
        QImage image(1920, 1080, QImage::Format_RGB32);
        QPainter p(&image);
        // The gradient ends at y = 700; below that the sky keeps its last colour, because a
        // gradient pads by default.
        QLinearGradient sky(0, 0, 0, 700);
        sky.setColorAt(0, QColor(40, 60, 140));
        sky.setColorAt(1, QColor(250, 160, 90));
        p.fillRect(image.rect(), sky);
        p.setBrush(QColor(255, 220, 140));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(1300, 620), 120, 120);
        p.setBrush(QColor(30, 50, 40));
        p.drawPolygon(QPolygonF({{0, 1080}, {0, 700}, {500, 520}, {900, 760}, {1400, 600}, {1920, 780}, {1920, 1080}}));
        p.end();
        const QString path = Home().Root() + QStringLiteral("/dusk.jpg");
        // JPEG is lossy, so the test later reads this file back and compares with that, not with
        // the colours painted here.
        image.save(path, "JPEG", 90);
        return path;
    }

    // The scene in the program's own window, in the theme asked for; the
    // window stays open for the checks (null when the scene did not load).
    QQuickWindow* Render(QQmlApplicationEngine& engine, const QString& scene, bool dark,
                         const QVariantMap& properties = {}) {
        Themes::WindowTheme::Instance()->SetRequestedTheme(dark ? Themes::ElementTheme::Dark : Themes::ElementTheme::Light);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // An id cannot be reached from C++, so the alias makes the loader readable as a property
        // of the root window.
        engine.loadData(QByteArrayLiteral("import QtQuick\nimport Brightmere\n"
                                          "ProgramWindow {\n"
                                          "  width: 900; height: 760; visible: true\n"
                                          "  property alias loader: loader\n"
                                          "  Loader { id: loader; anchors.fill: parent }\n"
                                          "}\n"));
        // The engine reports a QML error by having no root object, not by throwing.
        if (engine.rootObjects().isEmpty()) return nullptr;
        auto* root = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!root) return nullptr;
        auto* loader = root->property("loader").value<QObject*>();
        loader->setProperty("source", QUrl::fromLocalFile(SceneDir() + "/" + scene));
        // Status 1 is Loader.Ready. A scene with an error never gets there, so the wait runs out
        // and the caller sees null.
        if (!Brightmere::Test::WaitUntil([&] { return loader->property("status").toInt() == 1; })) return nullptr;
        // The properties are set on the finished item, so the scene first exists with its own
        // defaults and the picture starts loading only now.
        if (auto* item = loader->property("item").value<QObject*>())
            for (auto it = properties.begin(); it != properties.end(); ++it) item->setProperty(it.key().toUtf8(), it.value());
        // The window must be exposed before it renders anything worth grabbing. The pointer
        // returned stays valid only as long as the engine, which owns its root objects.
        if (!Brightmere::Test::WaitUntil([&] { return root->isExposed(); })) return nullptr;
        return root;
    }
};

TEST_F(ControlsScreenshotTest, ScenesReadInLightAndDark) {
    Themes::PrepareWindowLook();
    const QString picture = MakePicture();
    const QImage photo(picture);
    ASSERT_FALSE(photo.isNull());
    struct Scene {
        const char* file;
        QVariantMap properties;
    };
    // Only the preview scene takes a property; for the others the map is empty and Render() sets
    // nothing.
    const Scene scenes[] = {
        {"ControlRows.qml", {}},
        {"AlbumThreeFolders.qml", {}},
        {"SystemPreview.qml", {{QStringLiteral("pictureUrl"), QUrl::fromLocalFile(picture)}}},
    };
    for (const auto& s : scenes) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::string(s.file) + (dark ? " dark" : " light"));
            QQmlApplicationEngine engine;
            QQuickWindow* window = Render(engine, QLatin1String(s.file), dark, s.properties);
            ASSERT_NE(window, nullptr) << "the scene did not load";
            // The previews show the photo itself where their mock desktop leaves it bare:
            // its sky at the top right, its hill at the bottom right.
            std::vector<QQuickItem*> previews;
            // Previews are recognised by having both properties, not by type, since an unknown
            // property gives an invalid QVariant.
            for (auto* item : window->findChildren<QQuickItem*>())
                if (item->property("showsPicture").isValid() && item->property("pictureImage").isValid()) previews.push_back(item);
            if (QLatin1String(s.file) == QLatin1String("SystemPreview.qml")) {
                ASSERT_EQ(previews.size(), 2u);
                for (auto* preview : previews)
                    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] {
                        // Status 1 is Image.Ready. The opacity must have reached 1 as well, or a
                        // running fade would mix the photo with what lies behind it and spoil the
                        // colour samples.
                        auto* image = qobject_cast<QQuickItem*>(preview->property("pictureImage").value<QObject*>());
                        return preview->property("showsPicture").toBool() && image && image->property("status").toInt() == 1 &&
                               image->opacity() >= 1.0;
                    })) << "the preview never showed the picture";
            }
            ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return !window->grabWindow().isNull(); }));
            // Grabbed anew after the wait has shown that grabbing works; all checks below measure
            // this one picture.
            const QImage shot = window->grabWindow();
            EXPECT_EQ(Brightmere::Test::IsDark(Brightmere::Test::Dominant(shot, shot.rect())), dark) << "the theme asked for";
            auto isPreview = [&](QQuickItem* item) { return std::find(previews.begin(), previews.end(), item) != previews.end(); };
            EXPECT_THAT(Brightmere::Test::FaintTexts(window->contentItem(), shot, 4.5, isPreview), testing::IsEmpty());
            for (auto* preview : previews) {
                const QRect r = Brightmere::Test::ShownRect(preview, shot);
                // The same fractions are applied to the preview and to the photo. In the 1920 ×
                // 1080 photo they give (1632, 216), in the sky, and (1632, 864), below the hill's
                // edge, which at that x lies near y = 680. Both keep clear of the sun, which ends
                // at x = 1420.
                for (const QPointF at : {QPointF(0.85, 0.2), QPointF(0.85, 0.8)}) {
                    const QColor seen = shot.pixelColor(r.left() + int(at.x() * r.width()), r.top() + int(at.y() * r.height()));
                    const QColor meant = photo.pixelColor(int(at.x() * photo.width()), int(at.y() * photo.height()));
                    // The tolerance absorbs scaling and compression, yet still tells the two
                    // places apart: the sky there is about (105, 91, 125) and the hill (30, 50,
                    // 40), more than 40 apart in each channel.
                    EXPECT_NEAR(seen.red(), meant.red(), 40) << at.x() << "," << at.y();
                    EXPECT_NEAR(seen.green(), meant.green(), 40) << at.x() << "," << at.y();
                    EXPECT_NEAR(seen.blue(), meant.blue(), 40) << at.x() << "," << at.y();
                }
            }
            // Drops the four characters of ".qml", so ControlRows.qml is saved as
            // ControlRows-dark.png and ControlRows-light.png.
            const QString name = QString::fromLatin1(s.file).chopped(4) + (dark ? "-dark.png" : "-light.png");
            EXPECT_TRUE(shot.save(OutputDir() + "/" + name));
        }
    }
    Themes::WindowTheme::Instance()->SetRequestedTheme(Themes::ElementTheme::Default);
}

} // namespace
