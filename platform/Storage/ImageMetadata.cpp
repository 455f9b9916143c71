// exiv2 0.27 spells its owning pointers std::auto_ptr, which C++20 marks
// deprecated; this file is the only user of the library.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "platform/Storage/ImageMetadata.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <exiv2/exiv2.hpp>
#include <mutex>
#include <vector>

#include "platform/Exception.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/StorageErrors.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {

// Picks the check in CheckValue and the conversion in the Read and Write functions; a new kind
// needs a branch in each of them.
enum class Kind { Text, TextList, DateTime, UInt16 };

// Where each property lives. Reading takes the first key the file holds;
// writing writes every key the format can carry.
struct Mapping {
    const char* name;
    Kind kind;
    std::vector<const char*> keys;
};

const std::vector<Mapping>& Mappings() {
    // Key order is reading priority: a title is looked for in XMP first, the date taken in Exif
    // first.
    static const std::vector<Mapping> table = {
        {"System.Title", Kind::Text, {"Xmp.dc.title", "Exif.Image.ImageDescription"}},
        {"System.Subject", Kind::Text, {"Xmp.dc.description"}},
        {"System.Copyright", Kind::Text, {"Xmp.dc.rights", "Exif.Image.Copyright"}},
        {"System.Author", Kind::Text, {"Xmp.dc.creator", "Exif.Image.Artist"}},
        {"System.Comment", Kind::Text, {"Xmp.exif.UserComment", "Exif.Photo.UserComment"}},
        {"System.Keywords", Kind::TextList, {"Xmp.dc.subject"}},
        {"System.ApplicationName", Kind::Text, {"Xmp.xmp.CreatorTool", "Exif.Image.Software"}},
        {"System.DateAcquired", Kind::DateTime, {"Xmp.MicrosoftPhoto.DateAcquired"}},
        {"System.Photo.DateTaken", Kind::DateTime, {"Exif.Photo.DateTimeOriginal", "Xmp.exif.DateTimeOriginal"}},
        {"System.Photo.Orientation", Kind::UInt16, {"Exif.Image.Orientation", "Xmp.tiff.Orientation"}},
    };
    return table;
}

// The match is exact, case included. The pointer stays valid because the table is never changed;
// null means an unknown name, which reading skips and SetProperties refuses.
const Mapping* Find(const QString& name) {
    for (const auto& m : Mappings())
        if (name == QLatin1String(m.name)) return &m;
    return nullptr;
}

// The prefix decides which key class and which half of the metadata a key goes to; exiv2 throws
// when an XmpKey is built from an Exif key.
bool IsXmp(const char* key) { return std::string_view(key).starts_with("Xmp."); }

// exiv2 keeps global state (the XMP toolkit) that is not safe to share
// between threads: one user at a time.
std::mutex& Exiv2Mutex() {
    static std::mutex m;
    return m;
}

void EnsureInitialized() {
    static std::once_flag once;
    // Callers hold Exiv2Mutex here; muting keeps exiv2's warnings about odd files off the error
    // output.
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string ToUtf8(const QString& s) { return s.toUtf8().toStdString(); }

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    // A missing file is told apart first, so it fails with its errno rather than the general
    // IOException below.
    if (!file.exists()) ThrowErrno(ENOENT, QStringLiteral("Opening"), path);
    if (!file.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("Opening \"%1\" failed: %2").arg(path, file.errorString()), nullptr,
                          HResults::Fail);
    return file.readAll();
}

CodecInformation CodecFor(const std::string& mime) {
    struct Known {
        const char* mime;
        const char* name;
        QStringList extensions;
    };
    static const Known known[] = {
        {"image/jpeg", "JPEG", {".jpeg", ".jpe", ".jpg", ".jfif"}},
        {"image/png", "PNG", {".png"}},
        {"image/webp", "WebP", {".webp"}},
        {"image/tiff", "TIFF", {".tiff", ".tif"}},
        {"image/gif", "GIF", {".gif"}},
        {"image/x-ms-bmp", "BMP", {".bmp", ".dib"}},
    };
    const QString type = FromUtf8(mime);
    for (const auto& k : known)
        if (type == QLatin1String(k.mime))
            return {type, QStringLiteral("%1 metadata writer").arg(QLatin1String(k.name)), k.extensions, {type}};
    // A type outside the table is named by its MIME type and has no extensions.
    return {type, QStringLiteral("%1 metadata writer").arg(type), {}, {type}};
}

// ---- reading

QDateTime ParseExifDate(const QString& text) {
    // Exif writes dates with colons and no zone, as in "2024:05:06 07:08:09", so the result counts
    // as local time.
    QDateTime t = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return t.isValid() ? t : QDateTime();
}

QVariant ReadXmp(const Exiv2::XmpData& xmp, const char* key, Kind kind) {
    auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it == xmp.end()) return {};
    const Exiv2::Value& value = it->value();
    if (kind == Kind::TextList) {
        QStringList list;
        for (long i = 0; i < value.count(); ++i) list << FromUtf8(value.toString(i));
        return list;
    }
    QString text;
    // A text in several languages gives its default entry or, without one, the first language in
    // the map's order.
    if (auto lang = dynamic_cast<const Exiv2::LangAltValue*>(&value)) {
        text = FromUtf8(lang->toString("x-default"));
        if (text.isEmpty() && !lang->value_.empty()) text = FromUtf8(lang->value_.begin()->second);
    } else if (value.typeId() == Exiv2::xmpSeq || value.typeId() == Exiv2::xmpBag || value.typeId() == Exiv2::xmpAlt) {
        // An array read as one text is joined: the creators "Ann" and "Ben" give "Ann; Ben".
        QStringList parts;
        for (long i = 0; i < value.count(); ++i) parts << FromUtf8(value.toString(i));
        text = parts.join(QStringLiteral("; "));
    } else {
        text = FromUtf8(value.toString());
    }
    switch (kind) {
    case Kind::DateTime: {
        QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
        // An invalid QVariant means "nothing here", which makes ReadImageProperties try the
        // property's next key.
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case Kind::UInt16: {
        bool ok = false;
        const int v = text.toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    default: return text;
    }
}

QVariant ReadExif(const Exiv2::ExifData& exif, const char* key, Kind kind) {
    auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end()) return {};
    switch (kind) {
    case Kind::UInt16: return static_cast<int>(it->toLong());
    case Kind::DateTime: {
        QDateTime t = ParseExifDate(FromUtf8(it->toString()));
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case Kind::TextList: return QStringList{FromUtf8(it->toString())};
    default:
        // comment() gives the bare text, while toString() would put the charset prefix in front of
        // it.
        if (auto comment = dynamic_cast<const Exiv2::CommentValue*>(&it->value())) return FromUtf8(comment->comment());
        return FromUtf8(it->toString());
    }
}

// ---- writing

void CheckValue(const Mapping& m, const BitmapTypedValue& v) {
    // Always throws, so the checks below need no return after it.
    auto refuse = [&](const char* why) {
        throw FormatException(QStringLiteral("The value of \"%1\" %2.").arg(QLatin1String(m.name), QLatin1String(why)));
    };
    switch (m.kind) {
    case Kind::DateTime:
        if (!v.Value.canConvert<QDateTime>() || !v.Value.toDateTime().isValid()) refuse("is not a date and time");
        break;
    case Kind::UInt16: {
        bool ok = false;
        const int n = v.Value.toInt(&ok);
        // WriteExif narrows to 16 bits, where 65536 would turn into 0, so the range is enforced
        // before anything is written.
        if (!ok || n < 0 || n > 65535) refuse("is not an unsigned 16-bit number");
        break;
    }
    case Kind::TextList:
        // A single text passes too and is written as a list of one.
        if (!v.Value.canConvert<QStringList>() && !v.Value.canConvert<QString>()) refuse("is not a list of texts");
        break;
    case Kind::Text:
        if (!v.Value.canConvert<QString>()) refuse("is not a text");
        break;
    }
}

QString ExifDate(const QDateTime& t) { return t.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")); }

void WriteXmp(Exiv2::XmpData& xmp, const char* key, Kind kind, const QVariant& value) {
    const Exiv2::XmpKey xmpKey(key);
    auto it = xmp.findKey(xmpKey);
    // add() appends without looking for the key, so the old entry must go first or findKey would
    // go on finding the old value.
    if (it != xmp.end()) xmp.erase(it);
    const std::string text = ToUtf8(value.toString());
    if (kind == Kind::TextList || std::string_view(key) == "Xmp.dc.creator") {
        // Creators are an ordered sequence in XMP, while keywords are a bag without order.
        Exiv2::XmpArrayValue array(std::string_view(key) == "Xmp.dc.creator" ? Exiv2::xmpSeq : Exiv2::xmpBag);
        const QStringList items = kind == Kind::TextList && value.canConvert<QStringList>()
                                      ? value.toStringList()
                                      : QStringList{value.toString()};
        // Each read appends one item to the array instead of replacing what it holds.
        for (const QString& item : items) array.read(ToUtf8(item));
        xmp.add(xmpKey, &array);
        return;
    }
    // exiv2's own property table tells which keys hold language alternatives, such as the title.
    // The new value has the default entry alone; translations went with the erased one.
    if (Exiv2::XmpProperties::propertyType(xmpKey) == Exiv2::langAlt) {
        Exiv2::LangAltValue lang;
        lang.value_["x-default"] = text;
        xmp.add(xmpKey, &lang);
        return;
    }
    Exiv2::XmpTextValue plain;
    // ISODate drops milliseconds: 07:08:09.250 is stored as 07:08:09. ReadXmp's format accepts
    // texts with or without them.
    if (kind == Kind::DateTime) plain.read(ToUtf8(value.toDateTime().toString(Qt::ISODate)));
    else if (kind == Kind::UInt16) plain.read(std::to_string(value.toInt()));
    else plain.read(text);
    xmp.add(xmpKey, &plain);
}

void WriteExif(Exiv2::ExifData& exif, const char* key, Kind kind, const QVariant& value) {
    const Exiv2::ExifKey exifKey(key);
    auto it = exif.findKey(exifKey);
    if (it != exif.end()) exif.erase(it);
    switch (kind) {
    case Kind::UInt16: {
        Exiv2::UShortValue v;
        // The cast loses nothing, because SetProperties has run CheckValue on the value.
        v.value_.push_back(static_cast<uint16_t>(value.toInt()));
        exif.add(exifKey, &v);
        return;
    }
    case Kind::DateTime: {
        Exiv2::AsciiValue v(ToUtf8(ExifDate(value.toDateTime())));
        exif.add(exifKey, &v);
        return;
    }
    default:
        if (std::string_view(key) == "Exif.Photo.UserComment") {
            // CommentValue parses this prefix as the charset to encode with and does not keep it
            // as part of the comment.
            Exiv2::CommentValue v("charset=Unicode " + ToUtf8(value.toString()));
            exif.add(exifKey, &v);
            return;
        }
        Exiv2::AsciiValue v(ToUtf8(value.toString()));
        exif.add(exifKey, &v);
    }
}

bool CanWrite(Exiv2::Image& image, Exiv2::MetadataId id) {
    // The answer depends on the picture's format; one that exiv2 can only read counts as not
    // writable.
    const Exiv2::AccessMode mode = image.checkMode(id);
    return mode == Exiv2::amWrite || mode == Exiv2::amReadWrite;
}

[[noreturn]] void Rethrow(const Exiv2::AnyError& e, const QString& action, const QString& path) {
    throw IOException(QStringLiteral("%1 \"%2\" failed: %3").arg(action, path, QString::fromUtf8(e.what())), nullptr,
                      HResults::Fail);
}

// Whether exiv2 knows the format (it may throw on data too short to tell).
bool IsKnownPicture(const Exiv2::byte* data, long size) {
    try {
        return Exiv2::ImageFactory::getType(data, size) != Exiv2::ImageType::none;
    } catch (const Exiv2::AnyError&) {
        return false;
    }
}

} // namespace

QStringList SupportedImageProperties() {
    QStringList names;
    for (const auto& m : Mappings()) names << QLatin1String(m.name);
    return names;
}

OrderedMap<QString, QVariant> ReadImageProperties(const QString& path, const QStringList& names) {
    // Read before the lock is taken, so a slow disk does not hold up other threads using exiv2.
    // The buffer must outlive the image, which reads from it in place.
    const QByteArray bytes = ReadFileBytes(path);
    std::lock_guard lock(Exiv2Mutex());
    EnsureInitialized();
    OrderedMap<QString, QVariant> out;
    try {
        const auto* data = reinterpret_cast<const Exiv2::byte*>(bytes.constData());
        // Data exiv2 does not recognise gives an empty result here, whereas the editor's
        // constructor throws for it.
        if (!IsKnownPicture(data, bytes.size())) return out;
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, bytes.size());
        image->readMetadata();
        for (const QString& name : names) {
            const Mapping* m = Find(name);
            // Unknown names are left out without a failure, and a name asked for twice is read
            // once.
            if (!m || out.contains(name)) continue;
            for (const char* key : m->keys) {
                QVariant v =
                    IsXmp(key) ? ReadXmp(image->xmpData(), key, m->kind) : ReadExif(image->exifData(), key, m->kind);
                // An empty text counts as absent: with an empty Xmp.dc.title the title comes from
                // Exif.Image.ImageDescription. An empty list is kept.
                if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
                    out.insert(name, v);
                    break;
                }
            }
        }
    } catch (const Exiv2::AnyError& e) {
        Rethrow(e, QStringLiteral("Reading the metadata of"), path);
    }
    return out;
}

// Members are destroyed in reverse order, so the image goes before the bytes it may still read
// from; keep bytes declared above it.
struct ImageMetadataEditor::State {
    QString path;
    QByteArray bytes; // exiv2 reads from this buffer in place, until it writes a buffer of its own
    Exiv2::Image::AutoPtr image;
    CodecInformation codec;
    // Set by SetProperties and cleared by Flush once the file has been replaced.
    bool changed = false;
};

ImageMetadataEditor::ImageMetadataEditor(const QString& path) : state_(std::make_unique<State>()) {
    state_->path = path;
    state_->bytes = ReadFileBytes(path);
    const QByteArray& bytes = state_->bytes;
    std::lock_guard lock(Exiv2Mutex());
    EnsureInitialized();
    try {
        const auto* data = reinterpret_cast<const Exiv2::byte*>(bytes.constData());
        // This exception is not one of exiv2's, so it passes the catch below unchanged.
        if (!IsKnownPicture(data, bytes.size()))
            throw NotSupportedException(
                QStringLiteral("\"%1\" is not a picture whose metadata can be written.").arg(path), nullptr,
                HResults::PropertyNotSupported);
        state_->image = Exiv2::ImageFactory::open(data, bytes.size());
        state_->image->readMetadata();
        state_->codec = CodecFor(state_->image->mimeType());
    } catch (const Exiv2::AnyError& e) {
        Rethrow(e, QStringLiteral("Reading the metadata of"), path);
    }
}

ImageMetadataEditor::~ImageMetadataEditor() {
    std::lock_guard lock(Exiv2Mutex());
    // Reset by hand because members are destroyed after the destructor's body, when the lock is
    // already gone, and freeing the image runs exiv2 code.
    state_.reset();
}

const CodecInformation& ImageMetadataEditor::Codec() const { return state_->codec; }

void ImageMetadataEditor::SetProperties(const BitmapPropertySet& properties) {
    std::lock_guard lock(Exiv2Mutex());
    Exiv2::Image& image = *state_->image;
    const bool xmp = CanWrite(image, Exiv2::mdXmp), exif = CanWrite(image, Exiv2::mdExif);
    struct Planned {
        const Mapping* mapping;
        QVariant value;
    };
    // Every property is checked before the first is applied: if the second of three is refused,
    // the first has not touched the metadata either.
    std::vector<Planned> plan;
    for (const auto& [name, value] : properties) {
        const Mapping* m = Find(name);
        bool carried = false;
        // One key the format can write is enough. An unknown name leaves this false and is refused
        // in the same way, so m is not null past the throw.
        if (m)
            for (const char* key : m->keys) carried = carried || (IsXmp(key) ? xmp : exif);
        if (!carried)
            throw IOException(
                QStringLiteral("The property \"%1\" is not supported for %2 files.").arg(name, state_->codec.CodecId),
                nullptr, HResults::PropertyNotSupported);
        CheckValue(*m, value);
        plan.push_back({m, value.Value});
    }
    try {
        for (const auto& p : plan)
            for (const char* key : p.mapping->keys) {
                // Keys the format cannot carry are skipped: where only XMP is writable, a title
                // goes to Xmp.dc.title and not to Exif.Image.ImageDescription.
                if (IsXmp(key) && xmp) WriteXmp(image.xmpData(), key, p.mapping->kind, p.value);
                else if (!IsXmp(key) && exif) WriteExif(image.exifData(), key, p.mapping->kind, p.value);
            }
    } catch (const Exiv2::AnyError& e) {
        Rethrow(e, QStringLiteral("Setting the metadata of"), state_->path);
    }
    // An empty set alone does not make Flush write, but neither does it undo an earlier change.
    state_->changed = state_->changed || !plan.empty();
}

// Works in three steps: exiv2 builds the new picture in memory under the lock, the file is
// replaced without the lock, then the buffer is given back under it. Other threads can thus use
// exiv2 during the disk write.
void ImageMetadataEditor::Flush() {
    const Exiv2::byte* result = nullptr;
    long size = 0;
    {
        std::lock_guard lock(Exiv2Mutex());
        if (!state_->changed) return;
        try {
            // Changes only the in-memory picture; the file stays as it is until
            // WriteFileAtomically.
            state_->image->writeMetadata();
            Exiv2::BasicIo& io = state_->image->io();
            io.open();
            // The pointer holds until munmap, so release() must not run before the bytes are on
            // disk.
            result = io.mmap();
            size = io.size();
        } catch (const Exiv2::AnyError& e) {
            Rethrow(e, QStringLiteral("Writing the metadata of"), state_->path);
        }
        // exiv2 wrote the result into a buffer of its own: the bytes read
        // from the file go now, or a large picture is held twice here.
        if (result != reinterpret_cast<const Exiv2::byte*>(state_->bytes.constData())) state_->bytes = QByteArray();
    }
    // Written from exiv2's buffer as it is, not copied once more: nothing but
    // this editor touches its picture's buffer.
    const auto release = [this] {
        // Exiv2Mutex is not recursive, so release() may only be called where this thread does not
        // hold it; the block above has ended by then.
        std::lock_guard lock(Exiv2Mutex());
        Exiv2::BasicIo& io = state_->image->io();
        io.munmap();
        io.close();
    };
    try {
        // An empty result never replaces the picture.
        if (!result || size <= 0)
            throw IOException(QStringLiteral("Writing the metadata of \"%1\" gave no result.").arg(state_->path),
                              nullptr, HResults::Fail);
        // fromRawData borrows the buffer without copying, which works because the write is
        // blocking and is done with it on return.
        WriteFileAtomically(state_->path,
                            QByteArray::fromRawData(reinterpret_cast<const char*>(result), static_cast<qsizetype>(size)));
    } catch (...) {
        // The mapping is given back on failure too, and changed stays true, so a later Flush tries
        // the write again.
        release();
        throw;
    }
    release();
    // Reached only after a successful write; another Flush without new properties then returns
    // early.
    state_->changed = false;
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
