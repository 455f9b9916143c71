#pragma once
// Needs exiv2 linked (pkg-config "exiv2").
#include <QString>
#include <exiv2/exiv2.hpp>

namespace Brightmere::Test {

// Tags a picture as a camera or a photo tool would, through exiv2 itself.
inline void Tag(const QString& path, const QString& title, const QString& subject, const QString& copyright) {
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    if (!title.isEmpty()) image->exifData()["Exif.Image.ImageDescription"] = title.toStdString();
    if (!copyright.isEmpty()) image->exifData()["Exif.Image.Copyright"] = copyright.toStdString();
    if (!subject.isEmpty()) image->xmpData()["Xmp.dc.description"] = "lang=x-default " + subject.toStdString();
    image->writeMetadata();
}

} // namespace Brightmere::Test
