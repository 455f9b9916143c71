// Downloads of the online kinds' pictures: into a temporary file of the
// picture folder, checked, and only then moved to the picture's name.
#include <QDir>
#include <QFile>
#include <filesystem>
#include <map>
#include <mutex>

#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpHelper.h"
#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "imaging/helpers/internal/ImagingPixels.h"
#include "imaging/pictures/PictureBase.h"
#include "platform/Exception.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/FileStamp.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Core::Exceptions::HttpDownloadException;
using Core::Helpers::StorageHelper;
using Platform::Storage::StorageFilePtr;
using Platform::Storage::StorageFolderPtr;

namespace {

// A new empty file of the folder under the atomic writer's temporary name, so
// the start-up sweep removes it when a killed process leaves it behind.
QString NewTemporaryFile(const QString& folder) { return Platform::Storage::CreateTemporaryFileIn(folder).path; }

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The whole picture is decoded once: a body that is no picture, or is cut,
// fails here and never reaches the picture's name. Decoded at the scale the
// display's fill needs (`keepFor`), its pixels are kept for its fits.
PictureSize DecodeWhole(const QString& path, const QUrl& uri, QSizeF keepFor) {
    try {
        const QSize size = Helpers::Internal::Pixels().DecodeWhole(path, keepFor);
        return {size.width(), size.height()};
    } catch (const std::exception& e) {
        HttpDownloadException failure(
            QStringLiteral("The picture downloaded from '%1' cannot be read: %2").arg(uri.toString(), e.what()));
        failure.SetDownloadUri(uri);
        throw failure;
    } catch (...) {
        HttpDownloadException failure(
            QStringLiteral("The picture downloaded from '%1' cannot be read.").arg(uri.toString()));
        failure.SetDownloadUri(uri);
        throw failure;
    }
}

// The picture files downloaded while a scope lives: where, from which
// address, and the file as it was left.
class ScopedDownloads {
public:
    static ScopedDownloads& Instance() {
        static ScopedDownloads downloads;
        return downloads;
    }
    void Open() {
        std::lock_guard lock(mutex_);
        ++scopes_;
    }
    void Close() {
        std::lock_guard lock(mutex_);
        if (--scopes_ > 0) return;
        files_.clear();
        // The pixels kept for the change's fits go with it.
        if (kept_) Helpers::Internal::Pixels().ForgetDecoded();
        kept_ = false;
    }
    // The size whose fill a download decoded in a scope is kept for: the
    // display's, as the change fits its picture to it; none outside a scope,
    // where nothing says the pixels will be used again.
    QSizeF KeepFor() {
        {
            std::lock_guard lock(mutex_);
            if (scopes_ == 0) return {};
            kept_ = true;
        }
        try {
            return Data::Settings::GeneralSettingsContainer()->DisplaySize();
        } catch (const std::exception&) {
            return {}; // an unreadable size only costs the second decoding
        }
    }
    bool Has(const QString& path, const QUrl& uri) {
        std::lock_guard lock(mutex_);
        const auto it = files_.find(path);
        return it != files_.end() && it->second.first == uri && Platform::Storage::StampOf(path) == it->second.second;
    }
    void Record(const QString& path, const QUrl& uri) {
        const auto stamp = Platform::Storage::StampOf(path);
        std::lock_guard lock(mutex_);
        if (scopes_ > 0 && !stamp.IsEmpty()) files_[path] = {uri, stamp};
    }

private:
    std::mutex mutex_;
    int scopes_ = 0;
    bool kept_ = false;
    std::map<QString, std::pair<QUrl, Platform::Storage::FileStamp>> files_;
};

} // namespace

PictureBase::DownloadScope::DownloadScope() { ScopedDownloads::Instance().Open(); }
PictureBase::DownloadScope::~DownloadScope() { ScopedDownloads::Instance().Close(); }

PictureBase::TemporaryDownload::TemporaryDownload(QString path) : path_(std::move(path)) {
    Platform::Storage::RemoveAtExit(path_);
}

PictureBase::TemporaryDownload::~TemporaryDownload() {
    if (path_.isEmpty()) return;
    QFile::remove(path_);
    Platform::Storage::LetGoAtExit(path_);
}

void PictureBase::TemporaryDownload::Release() {
    Platform::Storage::LetGoAtExit(path_);
    path_.clear();
}

QCoro::Task<std::shared_ptr<PictureBase::TemporaryDownload>>
PictureBase::DownloadTemporaryPictureAsync(StorageFolderPtr folder, QUrl uri, bool bypassException, int maxRetry,
                                           DownloadCheck check) {
    auto make = Platform::Threading::RunBlocking([path = folder->Path()] { return NewTemporaryFile(path); });
    const QString path = co_await std::move(make);
    auto temporary = std::make_shared<TemporaryDownload>(path);

    auto download = Core::Helpers::HttpHelper::DownloadPictureAsync(uri, path, bypassException, maxRetry,
                                                                    Core::Enums::NetworkConstraint::Default);
    co_await std::move(download);
    auto decode = Platform::Threading::RunBlocking(
        [path, uri, keepFor = ScopedDownloads::Instance().KeepFor()] { return DecodeWhole(path, uri, keepFor); });
    const PictureSize size = co_await std::move(decode);
    if (check) check(path, size.width, size.height);
    co_return temporary;
}

QCoro::Task<StorageFilePtr> PictureBase::DownloadPictureFileAsync(StorageFolderPtr folder, QUrl uri, QString name,
                                                                  bool bypassException, int maxRetry,
                                                                  DownloadCheck check) {
    ValidateServiceName(name, QStringLiteral("name"));
    const QString target = QDir(folder->Path()).filePath(name);
    if (ScopedDownloads::Instance().Has(target, uri)) {
        auto lookup = StorageHelper::TryGetFileAsync(folder, name);
        StorageFilePtr file = co_await std::move(lookup);
        if (file) co_return file;
    }
    auto download = DownloadTemporaryPictureAsync(folder, uri, bypassException, maxRetry, std::move(check));
    const std::shared_ptr<TemporaryDownload> temporary = co_await std::move(download);

    const auto downloaded = Platform::Storage::StorageFile::GetFileFromPath(temporary->Path());
    auto metadata = StorageHelper::AddImageMetadataAsync(downloaded, GetExifMetadata());
    co_await std::move(metadata);

    const QString downloadedPath = temporary->Path();
    auto replace = ReplaceFileAsync(downloadedPath, target);
    co_await std::move(replace);
    temporary->Release();
    ScopedDownloads::Instance().Record(target, uri);
    // Decoded whole when it was checked: its fits need not do it again.
    Helpers::Internal::Pixels().MarkDecodedWhole(downloadedPath, target);
    auto lookup = StorageHelper::TryGetFileAsync(folder, name);
    StorageFilePtr file = co_await std::move(lookup);
    if (!file) throw Platform::FileNotFoundException(QStringLiteral("'%1' is gone.").arg(target));
    co_return file;
}

bool PictureBase::IsDownloadFailure(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const HttpDownloadException&) {
        return true;
    } catch (...) {}
    return false;
}

void PictureBase::ReportCacheFailure(const std::exception_ptr& failure, Core::Enums::ExceptionCode downloadCode,
                                     Core::Enums::ExceptionCode otherCode, Core::StringProperties properties) {
    Core::Telemetry::TrackException(failure, IsDownloadFailure(failure) ? downloadCode : otherCode, QString(),
                                    &properties);
}

QCoro::Task<> PictureBase::ReplaceFileAsync(QString from, QString to) {
    return Platform::Threading::RunBlocking([from, to] {
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
        if (error)
            throw Platform::IOException(QStringLiteral("'%1' cannot take the place of '%2': %3")
                                            .arg(from, to, QString::fromStdString(error.message())));
    });
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
