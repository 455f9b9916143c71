#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

// Picture metadata under the property names the program uses ("System.Title",
// "System.Subject", "System.Copyright", "System.Author", "System.Comment",
// "System.Keywords", "System.ApplicationName", "System.DateAcquired",
// "System.Photo.DateTaken", "System.Photo.Orientation"), kept in the file's
// XMP and EXIF blocks through exiv2. Writing changes only the metadata blocks:
// the picture data is never decoded or encoded again.

// The type a value is written as.
enum class PropertyType {
    Empty = 0,
    UInt16 = 3,
    Int32 = 4,
    UInt32 = 5,
    Double = 9,
    String = 12,
    DateTime = 14,
    StringArray = 1036
};

struct BitmapTypedValue {
    QVariant Value; // QString, QDateTime, an integer or QStringList, as Type says
    PropertyType Type = PropertyType::Empty;
};
using BitmapPropertySet = OrderedMap<QString, BitmapTypedValue>;

// What writes a format's metadata.
struct CodecInformation {
    QString CodecId; // the format's MIME type
    QString FriendlyName;
    QStringList FileExtensions;
    QStringList MimeTypes;
};

// The property names above, in that order.
QStringList SupportedImageProperties();

// Reads the named properties of a picture file: each one the file holds, as
// QString, QDateTime, int or QStringList; names the file lacks (or that are not
// among the supported ones) are left out. A file whose format exiv2 does not
// know gives an empty map. Fails for a missing or unreadable file. Blocking.
OrderedMap<QString, QVariant> ReadImageProperties(const QString& path, const QStringList& names);

// Edits the metadata of one picture file in memory and writes it back in place.
class ImageMetadataEditor {
public:
    // Reads the file. Fails for a missing file or one that exiv2 cannot read.
    explicit ImageMetadataEditor(const QString& path);
    ~ImageMetadataEditor();
    const CodecInformation& Codec() const;
    // Sets every property of the set, or none: a name that is not supported, or
    // that the format cannot carry, fails with an IOException coded
    // HResults::PropertyNotSupported; a value that does not fit its property
    // fails with FormatException.
    void SetProperties(const BitmapPropertySet& properties);
    // Writes the file through a temporary file and a rename, when a property
    // was set; the picture data is copied unchanged.
    void Flush();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
