/*
 * Implements a key with a pixel size, in which a pair of negative infinities marks a missing size.
 */
#include "data/Pictures/PictureFormat.h"

#include <cmath>
#include <limits>

namespace Quorvel::BrightmereApp::Data::Pictures {

QSizeF PictureFormat::EmptySize() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Negative infinity cannot be mistaken for a zero size or for QSizeF's default of -1 by -1.
    return QSizeF(-inf, -inf);
}

bool PictureFormat::IsEmptySize(const QSizeF& size) {
    return std::isinf(size.width()) && size.width() < 0 && std::isinf(size.height()) && size.height() < 0;
}

PictureFormat::PictureFormat(QString key) : key_(std::move(key)), size_(EmptySize()) {}

PictureFormat::PictureFormat(QString key, QSizeF size) : key_(std::move(key)), size_(size) {}

PictureFormat::PictureFormat(QString key, double width, double height) : key_(std::move(key)), size_(width, height) {}

bool PictureFormat::operator==(const PictureFormat& other) const {
    // QSizeF's own == is approximate. Comparing the dimensions as plain doubles is exact and lets
    // two negative infinities match.
    return key_ == other.key_ && size_.width() == other.size_.width() && size_.height() == other.size_.height();
}

} // namespace Quorvel::BrightmereApp::Data::Pictures
