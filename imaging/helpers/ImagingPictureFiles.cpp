#include "imaging/helpers/internal/ImagingPictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>
#include <map>
#include <mutex>

#include "core/Telemetry.h"
#include "imaging/helpers/internal/ImagingPipeline.h"
#include "imaging/helpers/internal/ImagingReport.h"
#include "platform/EnumName.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/FileStamp.h"
#include "platform/Storage/ItemName.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

using Core::StringProperties;
using Core::Telemetry;
using Core::Enums::ExceptionCode;
using vips::VImage;

namespace {

// A plain file name: no folder part, nothing that walks out of the folder.
bool IsPlainFileName(const QString& name) {
    try {
        Platform::Storage::ValidateItemName(name);
        return true;
    } catch (const Platform::ArgumentException&) {
        return false;
    }
}

bool CanCreateFileIn(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".probe-XXXXXX")));
    return probe.open();
}

bool CopyWhole(const QString& source, const QString& destination) {
    try {
        Platform::Storage::CopyFileAtomically(source, destination);
        return true;
    } catch (const Platform::Exception&) {
        return false;
    }
}

using Platform::Storage::FileStamp;
using Platform::Storage::StampOf;

// Everything a fitted file is made of: the source as it is now, the options
// and the thumbnail flag. Two requests of one recipe give the same bytes.
QByteArray RecipeOf(const QString& source, const FileStamp& stamp, const PictureOptimizeOptions& options,
                    bool isThumbnail) {
    QStringList parts{source,
                      QString::number(stamp.Device),
                      QString::number(stamp.Inode),
                      QString::number(stamp.Size),
                      QString::number(stamp.ModifiedNs),
                      QString::number(stamp.ChangedNs),
                      QString::number(options.Size.width(), 'g', 17),
                      QString::number(options.Size.height(), 'g', 17),
                      QString::number(int(options.Fit)),
                      QString::number(options.FillColor.rgba()),
                      QString::number(int(isThumbnail))};
    if (const auto& o = options.TextOverlay)
        parts << o->TextToIncrust << o->FontFamily << QString::number(o->FontSize, 'g', 9)
              << QString::number(int(o->FontStyle)) << QString::number(o->FontWeight.Weight)
              << QString::number(int(o->TextAlignment)) << QString::number(o->TextThickness.Left, 'g', 17)
              << QString::number(o->TextThickness.Top, 'g', 17) << QString::number(o->TextThickness.Right, 'g', 17)
              << QString::number(o->TextThickness.Bottom, 'g', 17) << QString::number(o->FontColor.rgba())
              << QString::number(int(o->HasShadowEffect)) << QString::number(o->ShadowAmount, 'g', 9)
              << QString::number(o->ShadowColor.rgba());
    return parts.join(QChar(0)).toUtf8();
}

// The files this process made, by recipe, as long as each is as it was
// written: a request for one of them again is the file already there, or a
// copy of it, instead of another decoding and encoding.
class MadeFiles {
public:
    static MadeFiles& Instance() {
        static MadeFiles files;
        return files;
    }

    // A file still holding the recipe's result; empty when there is none.
    QString Find(const QByteArray& recipe) {
        std::lock_guard lock(mutex_);
        const auto it = byRecipe_.find(recipe);
        if (it == byRecipe_.end()) return {};
        if (StampOf(it->second.first) == it->second.second) return it->second.first;
        byRecipe_.erase(it);
        return {};
    }

    // Whether the file is one this process made and nobody changed since.
    bool IsOurs(const QString& path) { return Holds(outputs_, path); }
    // Whether the file was decoded whole and nobody changed it since.
    bool IsWhole(const QString& path) { return Holds(whole_, path); }
    void RecordWhole(const QString& path) { Keep(whole_, path, StampOf(path)); }

    // The pixels of one decoded file, as long as it is as it was: a fit of
    // it scales them instead of decoding it again. One file only, as they
    // take a picture's memory.
    void KeepDecoded(const QString& path, const VImage& pixels) {
        const FileStamp stamp = StampOf(path);
        std::lock_guard lock(mutex_);
        decoded_ = KeptPixels{path, stamp, pixels};
        if (stamp.IsEmpty()) decoded_ = KeptPixels{};
    }
    void MoveDecoded(const QString& from, const QString& to) {
        const FileStamp stamp = StampOf(to);
        std::lock_guard lock(mutex_);
        if (decoded_.path != from) return;
        decoded_.path = to;
        decoded_.stamp = stamp;
        if (stamp.IsEmpty()) decoded_ = KeptPixels{};
    }
    std::optional<VImage> Decoded(const QString& path) {
        const FileStamp stamp = StampOf(path);
        std::lock_guard lock(mutex_);
        if (decoded_.path.isEmpty() || decoded_.path != path) return std::nullopt;
        if (stamp == decoded_.stamp) return decoded_.pixels;
        decoded_ = KeptPixels{}; // the file changed: its pixels are no longer these
        return std::nullopt;
    }
    void ForgetDecoded() {
        std::lock_guard lock(mutex_);
        decoded_ = KeptPixels{};
    }

    void Record(const QByteArray& recipe, const QString& path) {
        const FileStamp stamp = StampOf(path);
        if (stamp.IsEmpty()) return;
        {
            std::lock_guard lock(mutex_);
            if (byRecipe_.size() >= kKept) byRecipe_.clear();
            byRecipe_[recipe] = {path, stamp};
        }
        Keep(outputs_, path, stamp);
    }

private:
    // A long-running process keeps only the recent ones.
    static constexpr std::size_t kKept = 64;

    bool Holds(const std::map<QString, FileStamp>& files, const QString& path) {
        std::lock_guard lock(mutex_);
        const auto it = files.find(path);
        return it != files.end() && StampOf(path) == it->second;
    }
    void Keep(std::map<QString, FileStamp>& files, const QString& path, const FileStamp& stamp) {
        if (stamp.IsEmpty()) return;
        std::lock_guard lock(mutex_);
        if (files.size() >= kKept) files.clear();
        files[path] = stamp;
    }

    std::mutex mutex_;
    std::map<QByteArray, std::pair<QString, FileStamp>> byRecipe_;
    std::map<QString, FileStamp> outputs_;
    std::map<QString, FileStamp> whole_;
    struct KeptPixels {
        QString path;
        FileStamp stamp;
        VImage pixels;
    };
    KeptPixels decoded_;
};

// The most memory the pixels kept of a decoded file may take.
constexpr std::uint64_t kKeptDecodedBytes = std::uint64_t(64) << 20;

// A thumbnail request that leaves the picture as it is: no scaling, turning,
// cropping or bands.
bool KeepsPicture(const EncodedPicture& picture, const BitmapTransform& transform, const QSizeF& size) {
    const BitmapBounds& b = transform.Bounds;
    const bool whole =
        (b.Width == 0 || b.Height == 0) || (b.X == 0 && b.Y == 0 && b.Width == std::uint32_t(picture.StoredWidth()) &&
                                            b.Height == std::uint32_t(picture.StoredHeight()));
    return transform.ScaledWidth == std::uint32_t(picture.StoredWidth()) &&
           transform.ScaledHeight == std::uint32_t(picture.StoredHeight()) &&
           transform.Rotation == BitmapRotation::None && transform.Flip == BitmapFlip::None && whole &&
           !NeedsPadding(transform, transform.Bounds, size);
}

} // namespace

bool FitPictureFile(const QString& source, const QString& destination, const PictureOptimizeOptions& options,
                    bool isThumbnail) {
    StringProperties properties;
    properties.set(QStringLiteral("Source.FileName"), QFileInfo(source).fileName());
    properties.set(QStringLiteral("Source.Path"), source);
    properties.set(QStringLiteral("Destination.FileName"), QFileInfo(destination).fileName());
    properties.set(QStringLiteral("Destination.Path"), destination);
    AddSize(properties, options.Size);
    AddBounds(properties, BitmapBounds{});
    properties.set(QStringLiteral("PictureFit"), Platform::EnumName(options.Fit));
    try {
        EnsureImagingLibrary();
        const QFileInfo info(source);
        if (!info.isFile())
            throw Platform::FileNotFoundException(QStringLiteral("The picture '%1' does not exist.").arg(source));
        if (info.size() == 0) return false;

        // Made before from this very source and these options: the file that
        // holds it is already the answer.
        const QByteArray recipe = RecipeOf(source, StampOf(source), options, isThumbnail);
        MadeFiles& made = MadeFiles::Instance();
        if (const QString done = made.Find(recipe); !done.isEmpty()) {
            if (done != destination) Platform::Storage::CopyFileAtomically(done, destination);
            made.Record(recipe, destination);
            return true;
        }

        const EncodedPicture picture = EncodedPicture::FromFile(source);
        const ImageProperties imageProperties = PropertiesOf(picture, isThumbnail);
        BitmapTransform transform;
        ImagingHelper::SetBitmapTransformFromImageProperties(&imageProperties, transform, options.Size, options.Fit,
                                                             isThumbnail);
        const BitmapBounds bounds = transform.Bounds;
        AddBounds(properties, bounds);

        // A thumbnail of a file we made, at its own size: encoding its pixels
        // again would give the same picture, only softer.
        if (isThumbnail && made.IsOurs(source) && KeepsPicture(picture, transform, options.Size)) {
            Platform::Storage::CopyFileAtomically(source, destination);
            made.Record(recipe, destination);
            return true;
        }

        const std::optional<VImage> decoded = made.Decoded(source);
        VImage image = ApplyTransform(picture, transform, made.IsWhole(source), decoded ? &*decoded : nullptr);
        bool asJpeg = false; // a padded or captioned picture is a JPEG
        if (NeedsPadding(transform, bounds, options.Size)) {
            try {
                image = Pad(image, bounds, options.Size, options.FillColor);
                asJpeg = true;
            } catch (...) {
                StringProperties padding = PaddingProperties(options.Size, bounds);
                Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP003, QString(), &padding);
            }
        }
        if (!isThumbnail && options.TextOverlay) {
            StringProperties caption = CaptionProperties(options.Size);
            try {
                if (auto captioned = Caption(image, options.Size, *options.TextOverlay, caption)) {
                    image = *captioned;
                    asJpeg = true;
                }
            } catch (...) {
                Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP004, QString(), &caption);
            }
        }
        const QByteArray bytes = EncodePicture(image, asJpeg ? PictureCodec::Jpeg : picture.Codec(),
                                               picture.Orientation() != 0, DefaultJpegQuality);
        picture.ReadToEnd(); // a JPEG cut below the crop fails as well
        Platform::Storage::WriteFileAtomically(destination, bytes);
        made.Record(recipe, destination);
        return true;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP001, QString(), &properties);
        return false;
    }
}

QSize DecodeWhole(const QString& path, QSizeF keepFor) {
    EnsureImagingLibrary();
    const EncodedPicture picture = EncodedPicture::FromFile(path);
    const QSize size(picture.StoredWidth(), picture.StoredHeight());
    const auto drawable = [](double v) { return std::isfinite(v) && v >= 1 && v <= double(VIPS_MAX_COORD); };
    if (picture.Codec() == PictureCodec::Jpeg && drawable(keepFor.width()) && drawable(keepFor.height())) {
        const ImageProperties properties = PropertiesOf(picture, false);
        BitmapTransform fill;
        ImagingHelper::SetBitmapTransformFromImageProperties(&properties, fill, keepFor,
                                                             Data::Pictures::PictureFitOption::Fill, false);
        // Kept only where the fill shrinks the picture: a larger one is
        // decoded again from the file, and its whole pixels cost more than
        // reading it through.
        if (fill.ScaledWidth < std::uint32_t(size.width()) && fill.ScaledHeight < std::uint32_t(size.height())) {
            VImage pixels = picture.DecodeAtLeast(fill.ScaledWidth, fill.ScaledHeight, true);
            if (picture.ReadsToEnd()) {
                // Kept as the fill scales it, which is less to hold.
                if (pixels.width() != int(fill.ScaledWidth) || pixels.height() != int(fill.ScaledHeight))
                    pixels = ScaleTo(pixels, int(fill.ScaledWidth), int(fill.ScaledHeight));
            }
            if (picture.ReadsToEnd() && PixelBytesOf(pixels) <= kKeptDecodedBytes) {
                pixels = pixels.copy_memory();
                picture.ReadToEnd(); // the rows the scaling did not ask for: a cut or broken file fails here
                MadeFiles::Instance().KeepDecoded(path, pixels);
                return size;
            }
        }
    }
    picture.ReadThroughAtItsSmallest();
    return size;
}

void MarkDecodedWhole(const QString& decoded, const QString& path) {
    MadeFiles& made = MadeFiles::Instance();
    made.RecordWhole(path);
    made.MoveDecoded(decoded, path);
}

void ForgetDecoded() { MadeFiles::Instance().ForgetDecoded(); }

bool CreateFittedFile(const QString& folder, const QString& file, const QString& name,
                      const std::optional<PictureOptimizeOptions>& options, bool isThumbnail) {
    if (folder.isEmpty() || !IsPlainFileName(name)) return false;
    const QString destination = QDir(folder).filePath(name);
    if (CanCreateFileIn(folder)) return options && FitPictureFile(file, destination, *options, isThumbnail);
    // The copy replaces the destination only once it is whole: a failed one
    // leaves the file that was there as it was.
    return CopyWhole(file, destination);
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
