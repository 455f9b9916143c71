// The asynchronous face of the imaging work: each call hands its job to the
// thread pool and reports what fails.
#include "imaging/helpers/ImagingHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <cmath>

#include "core/Device/Device.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpHelper.h"
#include "core/Telemetry.h"
#include "imaging/helpers/internal/ImagingPixels.h"
#include "imaging/helpers/internal/ImagingReport.h"
#include "platform/BooleanText.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using namespace Internal;
using Core::StringProperties;
using Core::Telemetry;
using Core::Enums::ExceptionCode;
using Platform::Threading::RunBlocking;

// Moves picture work off the calling thread: each job is a lambda holding its own copies of the
// arguments, run through RunBlocking against Pixels() and awaited. Overloads taking a size or
// storage objects only convert their arguments and end in the overload that takes paths and
// options. Failures go three ways. Padding and captions report to telemetry and give back the
// picture they were given, loading from the network reports most failures and gives back nothing,
// and the remaining calls catch nothing here, so their callers must be ready for exceptions.
void ImagingHelper::PreparePixelWork() {
    // Nobody waits for this job, so an exception leaving it would end the process from a pool
    // thread. Callers cannot learn from here whether the preparation worked.
    QThreadPool::globalInstance()->start([] {
        try {
            Pixels().Prepare();
        } catch (...) { // the picture's own step reports it
        }
    });
}

// The size becomes a full set of options, and the job runs as a plain fit, not as a thumbnail.
QCoro::Task<bool> ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(QString source, QString destination,
                                                                      QSizeF size) {
    std::optional<PictureOptimizeOptions> options(std::in_place, size);
    auto task = CopyLocalAndOptimizePictureSizeAsync(source, destination, options, false);
    co_return co_await task;
}

// Parameters are taken by value because the coroutine may outlive the caller's statement; a
// reference could dangle once it is suspended.
QCoro::Task<bool> ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(QString source, QString destination,
                                                                      std::optional<PictureOptimizeOptions> options,
                                                                      bool isThumbnail) {
    // Without options no job is started and the destination is left alone; false is the only sign
    // of it.
    if (!options) co_return false;
    auto work = [source, destination, options = *options, isThumbnail] {
        return Pixels().FitPictureFile(source, destination, options, isThumbnail);
    };
    auto task = RunBlocking(std::move(work));
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(Platform::Storage::StorageFilePtr source,
                                                                      Platform::Storage::StorageFilePtr destination,
                                                                      QSizeF size) {
    std::optional<PictureOptimizeOptions> options(std::in_place, size);
    auto task = CopyLocalAndOptimizePictureSizeAsync(source, destination, options, false);
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(Platform::Storage::StorageFilePtr source,
                                                                      Platform::Storage::StorageFilePtr destination,
                                                                      std::optional<PictureOptimizeOptions> options,
                                                                      bool isThumbnail) {
    // A null file becomes an empty path instead of being dereferenced here, and empty options
    // still end in false.
    auto task = CopyLocalAndOptimizePictureSizeAsync(
        source ? source->Path() : QString(), destination ? destination->Path() : QString(), options, isThumbnail);
    co_return co_await task;
}

QCoro::Task<QByteArray> ImagingHelper::ExtendImageSizeAsync(QByteArray picture, BitmapBounds bounds, QSizeF size,
                                                            QColor color) {
    auto work = [picture, bounds, size, color] {
        try {
            // The catch sits inside the job, so a failure is reported on the worker and the
            // awaiting code sees a normal result. It gets the unpadded bytes back and cannot tell
            // from an exception that the padding failed.
            return Pixels().ExtendImageSize(picture, bounds, size, color);
        } catch (...) {
            StringProperties properties = PaddingProperties(size, bounds);
            Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP003, QString(), &properties);
            return picture;
        }
    };
    auto task = RunBlocking(std::move(work));
    co_return co_await task;
}

QCoro::Task<QByteArray> ImagingHelper::DrawTextAsync(QByteArray picture, QSizeF size,
                                                     std::optional<PictureTextOverlayOptions> options) {
    // Text of nothing but spaces counts as no text, and the same bytes come back without a job.
    // This test must stay ahead of the capture below, which dereferences the options.
    if (!options || options->TextToIncrust.trimmed().isEmpty()) co_return picture;
    auto work = [picture, size, overlay = *options] {
        try {
            return Pixels().DrawText(picture, size, overlay);
        } catch (...) {
            // As with padding, a failed caption costs only the caption: the picture is returned as
            // it came.
            StringProperties properties = CaptionProperties(size);
            Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP004, QString(), &properties);
            return picture;
        }
    };
    auto task = RunBlocking(std::move(work));
    co_return co_await task;
}

// Unlike the copying overload that takes a size, this one sets the thumbnail flag.
QCoro::Task<bool> ImagingHelper::CreateThumbnailAsync(QString folder, QString file, QString name, QSizeF size) {
    std::optional<PictureOptimizeOptions> options(std::in_place, size);
    auto task = CreateThumbnailAsync(folder, file, name, options, true);
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CreateThumbnailAsync(QString folder, QString file, QString name,
                                                      std::optional<PictureOptimizeOptions> options, bool isThumbnail) {
    // Empty options are not turned away here, as they are when copying; they are passed on as they
    // stand.
    auto work = [folder, file, name, options, isThumbnail] {
        return Pixels().CreateFittedFile(folder, file, name, options, isThumbnail);
    };
    auto task = RunBlocking(std::move(work));
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CreateThumbnailAsync(Platform::Storage::StorageFolderPtr folder,
                                                      Platform::Storage::StorageFilePtr file, QString name,
                                                      QSizeF size) {
    std::optional<PictureOptimizeOptions> options(std::in_place, size);
    auto task = CreateThumbnailAsync(folder, file, name, options, true);
    co_return co_await task;
}

QCoro::Task<bool> ImagingHelper::CreateThumbnailAsync(Platform::Storage::StorageFolderPtr folder,
                                                      Platform::Storage::StorageFilePtr file, QString name,
                                                      std::optional<PictureOptimizeOptions> options, bool isThumbnail) {
    // Null storage objects are turned into empty paths, as for copying.
    auto task = CreateThumbnailAsync(folder ? folder->Path() : QString(), file ? file->Path() : QString(), name,
                                     options, isThumbnail);
    co_return co_await task;
}

QCoro::Task<QByteArray> ImagingHelper::CreateThumbnailAsync(QImage image) {
    // Thrown inside a coroutine, this reaches the caller when the task is awaited, not at the call
    // itself.
    if (image.isNull()) throw Platform::ArgumentNullException(QStringLiteral("image"));
    // Copying a QImage shares its pixels; if the caller then paints on its own image, that one
    // detaches and the job keeps the old pixels.
    auto work = [image] { return Pixels().BitmapToJpeg(image, true); };
    auto task = RunBlocking(std::move(work));
    co_return co_await task;
}

QCoro::Task<std::optional<QImage>> ImagingHelper::LoadImageAsync(QUrl uri, QSizeF size, bool resize,
                                                                 Core::Enums::NetworkConstraint networkConstraint,
                                                                 std::shared_ptr<QSize> ownSize) {
    // Being offline is not treated as an error: nothing is reported.
    if (!Core::Device::IsNetworkAvailable(networkConstraint)) co_return std::nullopt;
    // Only these two sizes count as large; 1920 x 1080 does not. The flag goes to the download and
    // also silences its errors below.
    const bool largeFormat = size == QSizeF(3840, 2160) || size == QSizeF(1920, 1200);
    // Filled before the try, so that both handlers can send it.
    StringProperties properties;
    properties.set(QStringLiteral("ImageUri"), uri.toString());
    properties.set(QStringLiteral("Size"), FormatNumber(size.width()) + QLatin1Char('x') + FormatNumber(size.height()));
    properties.set(QStringLiteral("Resize"), Platform::BooleanText(resize));
    try {
        // Whole pixels of a real picture: anything else cannot be made a bitmap.
        const auto usable = [](double v) { return std::isfinite(v) && v >= 0 && v <= 65535; };
        // This must precede the casts below, since converting an infinite or NaN value to int is
        // undefined. EmptySize is refused here too, and as the throw is inside the try, it ends as
        // a reported failure and no image.
        if (!usable(size.width()) || !usable(size.height()))
            throw Platform::ArgumentOutOfRangeException(QStringLiteral("size"));
        auto download = Core::Helpers::HttpHelper::GetPictureStreamAsync(uri, largeFormat, 3, networkConstraint);
        const QByteArray bytes = co_await download;
        // The two sizes round differently: a width of 99.5 gives 99 here, but 100 in the size used
        // when resizing.
        const int width = int(std::trunc(size.width())), height = int(std::trunc(size.height()));
        std::optional<QSize> first;
        if (resize) first = QSize(int(RoundToUInt32(size.width())), int(RoundToUInt32(size.height())));
        // Capturing the shared pointer keeps the size object alive while the job holds its raw
        // address; it may be null.
        auto work = [bytes, width, height, first, ownSize] {
            return Pixels().DecodeToBitmap(bytes, width, height, first, ownSize.get());
        };
        auto decoding = RunBlocking(std::move(work));
        // Awaiting inside the try is what brings decoding failures to the handlers below.
        co_return co_await decoding;
    } catch (const Core::Exceptions::HttpDownloadException& e) {
        const bool found = e.StatusCode() == Platform::Http::HttpStatusCode::Found;
        // A failed download goes unreported for a large size or a Found status: a 404 is reported
        // at 800 x 600 but not at 1920 x 1200. The caller gets no image either way.
        if (!largeFormat && !found) Telemetry::TrackException(e, ExceptionCode::IHP005, &properties);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::IHP002, QString(), &properties);
    }
    co_return std::nullopt;
}

QCoro::Task<QSize> ImagingHelper::GetPixelSizeAsync(QString path) {
    auto work = [path] {
        const QFileInfo info(path);
        if (!info.isFile())
            throw Platform::FileNotFoundException(QStringLiteral("The picture '%1' does not exist.").arg(path));
        // An empty file has no header to read, so it is answered with 0 x 0 instead of an error.
        if (info.size() == 0) return QSize(0, 0);
        return Pixels().StoredSize(path);
    };
    auto task = RunBlocking(std::move(work));
    co_return co_await task;
}

QCoro::Task<QImage> ImagingHelper::DecodeBitmapAsync(QString path, QSize size) {
    auto work = [path, size] {
        QFile file(path);
        // A folder passes this test, as it exists, and fails at the opening below with
        // IOException.
        if (!file.exists())
            throw Platform::FileNotFoundException(QStringLiteral("The picture '%1' does not exist.").arg(path));
        if (!file.open(QIODevice::ReadOnly))
            throw Platform::IOException(
                QStringLiteral("The picture '%1' cannot be read: %2").arg(path, file.errorString()));
        const QByteArray bytes = file.readAll();
        // No first size and no place for the picture's own size are given, unlike when loading
        // from the network.
        return Pixels().DecodeToBitmap(bytes, size.width(), size.height(), std::nullopt, nullptr);
    };
    auto task = RunBlocking(std::move(work));
    co_return co_await task;
}

QCoro::Task<QByteArray> ImagingHelper::GetStreamOfWriteableImageAsync(QImage image) {
    if (image.isNull()) throw Platform::ArgumentNullException(QStringLiteral("image"));
    // Differs from the thumbnail made from an image only in the flag passed along.
    auto work = [image] { return Pixels().BitmapToJpeg(image, false); };
    auto task = RunBlocking(std::move(work));
    co_return co_await task;
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
