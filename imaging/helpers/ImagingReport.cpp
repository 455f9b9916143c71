/*
 * Turns sizes, bounds and numbers into the text properties that accompany an error report, with
 * the caption and padding sets built from the same small helpers.
 */
#include "imaging/helpers/internal/ImagingReport.h"

#include <charconv>
#include <cmath>

#include "platform/BooleanText.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

using Core::StringProperties;
using Data::Pictures::PictureFitOption;

// Narrows to float and writes the shortest text that reads back as the same float, independent of
// locale: 0.1 gives "0.1", a third gives "0.33333334" and 100000 gives "1e+05".
QString FormatNumber(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Far more than the shortest form of a float needs, so the result's error code is not
    // consulted.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, float(value));
    return QString::fromLatin1(text, int(result.ptr - text));
}

void AddSize(StringProperties& properties, const QSizeF& size) {
    properties.set(QStringLiteral("PictureSize.IsEmpty"), Platform::BooleanText(ImagingHelper::IsEmptySize(size)));
    properties.set(QStringLiteral("PictureSize.Width"), FormatNumber(size.width()));
    properties.set(QStringLiteral("PictureSize.Height"), FormatNumber(size.height()));
}

void AddBounds(StringProperties& properties, const BitmapBounds& bounds) {
    properties.set(QStringLiteral("Bounds.Width"), QString::number(bounds.Width));
    // The key is spelled as the reports have always carried it.
    properties.set(QStringLiteral("Bounds.Heigt"), QString::number(bounds.Height));
    properties.set(QStringLiteral("Bounds.X"), QString::number(bounds.X));
    properties.set(QStringLiteral("Bounds.Y"), QString::number(bounds.Y));
}

StringProperties CaptionProperties(const QSizeF& size) {
    StringProperties properties;
    AddSize(properties, size);
    // Both coordinates start empty and Caption overwrites them once the text is placed, so an
    // empty point in a report means the failure came earlier.
    properties.set(QStringLiteral("PointToDraw.X"), QString());
    properties.set(QStringLiteral("PointToDraw.Y"), QString());
    return properties;
}

StringProperties PaddingProperties(const QSizeF& size, const BitmapBounds& bounds) {
    StringProperties properties;
    AddSize(properties, size);
    AddBounds(properties, bounds);
    return properties;
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
