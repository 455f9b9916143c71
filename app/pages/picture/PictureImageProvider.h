#pragma once
#include <QObject>
#include <QQmlParserStatus>
#include <QQuickImageProvider>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Pages {

// Serves the viewer models' bitmaps as "image://brightmere-picture/<id>/<n>".
class PictureImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* Id = "brightmere-picture";
    PictureImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// Put one in a page that shows a viewer's bitmap: it adds the image provider
// to the page's engine once.
class PictureImageSource : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
public:
    explicit PictureImageSource(QObject* parent = nullptr) : QObject(parent) {}
    void classBegin() override;
    void componentComplete() override {}
};

} // namespace Quorvel::BrightmereApp::Pages
