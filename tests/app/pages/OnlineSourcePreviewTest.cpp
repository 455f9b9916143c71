#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include "PictureViewerSupport.h"
#include "app/controls/SystemPreviewController.h"

using namespace Brightmere::Test;

namespace {

const char* kWindow = R"(
import QtQuick
import Brightmere
import Brightmere.Pages

ProgramWindow {
    width: 1000
    height: 640
    visible: true
    BingImagePage {
        objectName: "page"
        anchors.fill: parent
    }
}
)";

// The daily archive's page previews the archive's own picture, whatever the
// desktop shows: the page syncs the archive on opening and the preview then
// shows the preview file of the picture it fetched.
class OnlineSourcePreviewTest : public PictureViewerTest {
protected:
    void SetUp() override {
        PictureViewerTest::SetUp();
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void TearDown() override {
        window_.reset();
        engine_.reset();
        PictureViewerTest::TearDown();
    }
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QObject> window_;
};

TEST_F(OnlineSourcePreviewTest, TheArchivesPageShowsTheArchivesOwnPicture) {
    // The desktop shows the user's own photo; the archive has nothing stored yet.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Photo);
    ASSERT_EQ(Data::Settings::BingSettingsContainer()->CurrentImage(), nullptr);

    QQmlComponent component(engine_.get());
    component.setData(kWindow, QUrl(QStringLiteral("qrc:/OnlineSourcePreviewTest.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    window_.reset(component.create());
    auto* window = qobject_cast<QQuickWindow*>(window_.get());
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    auto* preview = window->findChild<QQuickItem*>(QStringLiteral("preview"));
    ASSERT_NE(preview, nullptr);
    auto* controller = preview->property("controller").value<BA::Controls::SystemPreviewController*>();
    ASSERT_NE(controller, nullptr);

    std::shared_ptr<IPicture> fetched;
    ASSERT_TRUE(WaitUntil([&] {
        fetched = Data::Settings::BingSettingsContainer()->CurrentImage();
        return fetched && !controller->pictureSource().isEmpty();
    }, 20000)) << "the preview never showed a picture";
    EXPECT_EQ(controller->pictureSource(), fetched->PreviewUri());
    EXPECT_TRUE(QFileInfo(controller->pictureSource().toLocalFile()).size() > 0);
}

} // namespace
