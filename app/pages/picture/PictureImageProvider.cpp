/*
 * Hands the bitmaps of picture view models to QML, through an image provider that is added to the
 * engine on first need.
 */
#include "app/pages/picture/PictureImageProvider.h"

#include <QQmlEngine>

#include "app/pages/picture/PictureViewModel.h"

namespace Quorvel::BrightmereApp::Pages {

QImage PictureImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // The part before the first slash picks the bitmap, so "7/3" asks for 7; text that is no
    // number becomes 0.
    const QImage image = ViewModels::PictureViewModel::ImageOf(id.section(u'/', 0, 0).toULongLong());
    // Reports the size before scaling, as the bitmap is held.
    if (size) *size = image.size();
    if (image.isNull() || !requestedSize.isValid() || requestedSize.isEmpty()) return image;
    return image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PictureImageSource::classBegin() {
    auto* engine = qmlEngine(this);
    // The lookup keeps a second source in the same engine from replacing the provider, which the
    // engine owns once added.
    if (engine && !engine->imageProvider(QLatin1String(PictureImageProvider::Id)))
        engine->addImageProvider(QLatin1String(PictureImageProvider::Id), new PictureImageProvider);
}

} // namespace Quorvel::BrightmereApp::Pages
