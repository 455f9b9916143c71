#pragma once
#include <QColor>
#include <QSizeF>
#include <optional>

#include "data/Pictures/PictureEnums.h"
#include "imaging/PictureTextOverlayOptions.h"

namespace Quorvel::BrightmereApp::Imaging {

// What a fitted picture file must be: its size, how the source is brought to
// it, the colour of the bands around a picture that does not cover it, and an
// optional caption.
class PictureOptimizeOptions {
public:
    explicit PictureOptimizeOptions(QSizeF size) : Size(size) {}

    QSizeF Size;
    Data::Pictures::PictureFitOption Fit = Data::Pictures::PictureFitOption::Fill;
    QColor FillColor = QColor(0, 0, 0, 255);
    std::optional<PictureTextOverlayOptions> TextOverlay;
};

} // namespace Quorvel::BrightmereApp::Imaging
