#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <set>

#include "tests/support/AppDataHome.h"
#include "tests/support/WaitUntil.h"

namespace {

// Renders the controls' scenes in a light and a dark window and keeps the
// pictures in the build folder (screenshots/controls/), to be looked at.
class ControlsScreenshotTest : public Brightmere::Test::AppDataHomeTest {
protected:
    // Beside this file's folder; a relative file name is one from the build
    // folder, two levels above the test program.
    static QString SceneDir() {
        QFileInfo self(QString::fromUtf8(__FILE__));
        if (self.isRelative())
            self = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../../") + self.filePath());
        return QDir::cleanPath(self.absolutePath() + QStringLiteral("/../screenshots/scenes"));
    }
    static QString OutputDir() {
        const QString dir = QDir::current().absoluteFilePath(QStringLiteral("screenshots/controls"));
        QDir().mkpath(dir);
        return dir;
    }

    // A picture of a landscape at dusk, written as a JPEG.
    QString MakePicture() {
        QImage image(1920, 1080, QImage::Format_RGB32);
        QPainter p(&image);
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
        image.save(path, "JPEG", 90);
        return path;
    }

    QImage Render(const QString& scene, bool dark, const QVariantMap& properties = {}) {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const QByteArray window = QByteArrayLiteral(
            "import QtQuick\nimport QtQuick.Controls\n"
            "ApplicationWindow {\n"
            "  width: 900; height: 760; visible: true\n"
            "  property bool dark: false\n"
            "  palette.window: dark ? '#2b2b2b' : '#f3f3f3'\n"
            "  palette.windowText: dark ? '#e8e8e8' : '#1a1a1a'\n"
            "  palette.base: dark ? '#353535' : '#ffffff'\n"
            "  palette.alternateBase: dark ? '#3c3c3c' : '#f7f7f7'\n"
            "  palette.text: dark ? '#e8e8e8' : '#1a1a1a'\n"
            "  palette.button: dark ? '#3d3d3d' : '#fbfbfb'\n"
            "  palette.buttonText: dark ? '#e8e8e8' : '#1a1a1a'\n"
            "  palette.mid: dark ? '#5a5a5a' : '#c8c8c8'\n"
            "  palette.dark: dark ? '#1e1e1e' : '#a0a0a0'\n"
            "  palette.light: dark ? '#4a4a4a' : '#ffffff'\n"
            "  palette.highlight: '#3584e4'\n"
            "  palette.highlightedText: '#ffffff'\n"
            "  palette.placeholderText: dark ? '#9a9a9a' : '#707070'\n"
            "  property alias loader: loader\n"
            "  Loader { id: loader; anchors.fill: parent }\n"
            "}\n");
        engine.loadData(window);
        if (engine.rootObjects().isEmpty()) return {};
        auto* root = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        root->setProperty("dark", dark);
        auto* loader = root->property("loader").value<QObject*>();
        loader->setProperty("source", QUrl::fromLocalFile(SceneDir() + "/" + scene));
        EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return loader->property("status").toInt() == 1; }));
        if (auto* item = loader->property("item").value<QObject*>())
            for (auto it = properties.begin(); it != properties.end(); ++it) item->setProperty(it.key().toUtf8(), it.value());
        // Let pictures decode and layouts settle.
        int frames = 0;
        QObject::connect(root, &QQuickWindow::frameSwapped, root, [&] { ++frames; });
        Brightmere::Test::WaitUntil([&] { return frames > 10; }, 3000);
        QImage shot = root->grabWindow();
        return shot;
    }

    static int Colours(const QImage& image) {
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
        return static_cast<int>(colours.size());
    }
};

TEST_F(ControlsScreenshotTest, ScenesRenderInLightAndDark) {
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // The desktop's icon theme; offscreen there is none unless named.
    if (QIcon::themeName().isEmpty()) {
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    const QString picture = MakePicture();
    struct Scene {
        const char* file;
        QVariantMap properties;
    };
    const Scene scenes[] = {
        {"ControlRows.qml", {}},
        {"AlbumThreeFolders.qml", {}},
        {"SystemPreview.qml", {{QStringLiteral("pictureUrl"), QUrl::fromLocalFile(picture)}}},
    };
    for (const auto& s : scenes) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::string(s.file) + (dark ? " dark" : " light"));
            const QImage shot = Render(QLatin1String(s.file), dark, s.properties);
            ASSERT_FALSE(shot.isNull());
            // Something is drawn: more than a blank window's few colours.
            EXPECT_GT(Colours(shot), 20);
            const QString name = QString::fromLatin1(s.file).chopped(4) + (dark ? "-dark.png" : "-light.png");
            EXPECT_TRUE(shot.save(OutputDir() + "/" + name));
        }
    }
}

} // namespace
