#include "imaging/helpers/internal/ImagingPictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "core/Telemetry.h"
#include "imaging/helpers/internal/ImagingPipeline.h"
#include "imaging/helpers/internal/ImagingReport.h"
#include "platform/EnumName.h"
#include "platform/Storage/AtomicFile.h"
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
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError) return false;
    try {
        Platform::Storage::WriteFileAtomically(destination, bytes);
        return true;
    } catch (const Platform::Exception&) {
        return false;
    }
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

        const EncodedPicture picture = EncodedPicture::FromFile(source);
        const ImageProperties imageProperties = PropertiesOf(picture, isThumbnail);
        BitmapTransform transform;
        ImagingHelper::SetBitmapTransformFromImageProperties(&imageProperties, transform, options.Size, options.Fit,
                                                             isThumbnail);
        const BitmapBounds bounds = transform.Bounds;
        AddBounds(properties, bounds);

        VImage image = ApplyTransform(picture, transform);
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
        Platform::Storage::WriteFileAtomically(destination, bytes);
        return true;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP001, QString(), &properties);
        return false;
    }
}

bool CreateFittedFile(const QString& folder, const QString& file, const QString& name,
                      const std::optional<PictureOptimizeOptions>& options, bool isThumbnail) {
    if (folder.isEmpty() || !IsPlainFileName(name)) return false;
    const QString destination = QDir(folder).filePath(name);
    if (CanCreateFileIn(folder)) return options && FitPictureFile(file, destination, *options, isThumbnail);
    if (CopyWhole(file, destination)) return true;
    if (QFileInfo(destination).isFile()) QFile::remove(destination);
    return false;
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
