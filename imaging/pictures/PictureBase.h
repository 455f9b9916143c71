#pragma once
#include <QColor>
#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "core/Enums/ExceptionCode.h"
#include "core/Telemetry.h"
#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Settings/ITargetSettingsContainer.h"
#include "platform/SettingsValue.h"
#include "platform/Storage/ImageMetadata.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

// What every picture has, whatever its source: validity dates, the display
// size it was prepared for, its texts, the exported copy, and the stored
// record. Each kind adds its own names and keys.
class PictureBase : public virtual Data::Pictures::IPicture, public std::enable_shared_from_this<PictureBase> {
public:
    ~PictureBase() override = default;

    // Makes the provider of a kind for a target (None for a source's own
    // picture). Installed by the imaging start-up; until then asking a picture
    // for its provider fails.
    using ProviderFactory = std::function<std::shared_ptr<Data::Pictures::IPictureProvider>(
        Data::Pictures::PictureType, Data::Enums::PersonalizationTarget)>;
    static void SetProviderFactory(ProviderFactory factory);

    // The kind a stored record names under "PictureType".
    static Data::Pictures::PictureType StoredPictureType(const Platform::CompositeValue& data);

    // The address of a file of a picture folder ("Bing", "WinSpotlight",
    // "LocalPic") of the local folder. The name must be a plain file name.
    static QUrl LocalFolderUri(const QString& rootDirectory, const QString& fileName);

    // While one lives (one change of the pictures), a picture file that was
    // downloaded in it is not downloaded again by a later forced refresh: the
    // file in place, unchanged since, is the one the service just sent.
    class DownloadScope {
    public:
        DownloadScope();
        ~DownloadScope();
        DownloadScope(const DownloadScope&) = delete;
        DownloadScope& operator=(const DownloadScope&) = delete;
    };

    const QString& Title() const { return title_; }
    virtual QSizeF OptimalPictureSize() const { return optimalPictureSize_; }
    virtual void SetOptimalPictureSize(const QSizeF& size) { optimalPictureSize_ = size; }

    QDateTime CreateDate() const override { return startDate_; }
    QDateTime ExpireDate() const override { return endDate_; }
    bool IsExpired() const override;
    QString Description() const override { return description_; }
    QUrl DescriptionLink() const override { return descriptionLink_; }
    QString FormattedDescription() const override;
    QString FormattedResolution() const override;
    QString Resolution() const override;
    bool HasNotificationHint() const override { return hasNotificationHint_; }
    void SetHasNotificationHint(bool value) override { hasNotificationHint_ = value; }
    QUrl BackgroundPreviewUri() const override;
    QUrl LockscreenPreviewUri() const override;
    // The addresses of the preview and notification files in the kind's
    // folder; each fails where the kind's name of that file does.
    QUrl PreviewUri() const override;
    QUrl TileSquarePreviewUri() const override;
    QUrl TileWidePreviewUri() const override;
    QUrl ToastPreviewUri() const override;
    // A target's fitted file of the picture's file (or of its preview); null
    // unless the target shows this picture now.
    QString BackgroundFileName() const override;
    QString LockscreenFileName() const override;
    QString PreviewBackgroundFileName() const override;
    QString PreviewLockscreenFileName() const override;
    bool HasBackgroundPicture() const;
    bool HasLockscreenPicture() const;
    QString LocalFileName() const override;
    QUrl LocalFilePath() const override { return localFilePath_; }
    void SetLocalFilePath(const QUrl& value) override { localFilePath_ = value; }
    void OverrideStartDate(const QDateTime& date) override { startDate_ = date; }
    // Earlier pictures of a history get dates counted back from the current one.
    void OverrideEndDate(const QDateTime& date) { endDate_ = date; }

    // The base keys; each kind adds its own after them.
    Platform::CompositeValue Save() const override;
    // A new provider of the picture's kind for no target, disposed (its named
    // lock given back) when the caller lets it go.
    std::shared_ptr<Data::Pictures::IPictureProvider> Provider() const override;

    // ---- copies in the user's folders

    // Whether a copy saved earlier in the source's auto-save folder is known;
    // the folder is searched once for each record object.
    QCoro::Task<bool> FindLocalFileCopyAsync() override;
    void ClearExportInSettings() override;
    QCoro::Task<bool> ExportAsync() override;
    QCoro::Task<bool> ExportAsync(Platform::Storage::StorageFilePtr file) override;
    // The copy into the source's auto-save folder, or over the given file
    // (false at once for none): true when a copy exists afterwards.
    // Reported failures give false; those before the copy starts fail the task.
    QCoro::Task<bool> ExportInternalAsync(Platform::Storage::StorageFilePtr target);

    // The name an export into `folder` takes, and a copy of the picture found
    // there under one of the candidate names ("{name}", "{stem}.1{ext}", …,
    // until three free names were seen; a name differing only in letter case
    // is passed over). The base name is that of `file`, else of the cached
    // picture file, else FileName.
    struct ExportName {
        QString Name;
        Platform::Storage::StorageFilePtr Existing;
    };
    QCoro::Task<ExportName> GetExportUniqueSensitiveFileNameAsync(Platform::Storage::StorageFolderPtr folder,
                                                                  Platform::Storage::StorageFilePtr file);
    // Records the copy as LocalFilePath and in every stored current picture
    // that is this picture.
    void SaveExportInSettings(const Platform::Storage::StorageFilePtr& file);
    void SaveExportInSettings();
    // The usage event "PictureExport" with the picture's kind and the status.
    void TrackExportStatus(const QString& status) const;
    // The descriptive properties written into saved pictures; none for a local
    // picture or an empty description.
    std::optional<Platform::Storage::BitmapPropertySet> GetExifMetadata() const;

    // The picture file decoded at its own pixel size, made first when it is
    // missing; an online picture without a file is loaded from its service.
    // A null image when there is none; decoding failures are reported with
    // the kind's code and the file is deleted.
    QCoro::Task<QImage> GetWriteableBitmapAsync(Core::Enums::NetworkConstraint networkConstraint) override;

    // Only a local picture is made from a user's file.
    QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>>
    InitializeLocalCacheAsync(std::shared_ptr<Core::Storage::IFile> file, bool force) override;
    using Data::Pictures::IPicture::InitializeLocalCacheAsync;

    // The preview file of a target; None gives the plain preview.
    QString GetPreviewPictureFileName(Data::Enums::PersonalizationTarget target) const;

    // ---- the picture's files in its folder of the local folder

    // Mode 0 the picture file, 1 the desktop-background file, 2 the lock-screen
    // file; null when the picture has no such file or it is not there. Makes
    // nothing: callers that need the file refresh the cache first.
    QCoro::Task<Platform::Storage::StorageFilePtr> GetFileAsync(int mode);
    QCoro::Task<Platform::Storage::StorageFilePtr> GetBackgroundFileAsync() override;
    QCoro::Task<Platform::Storage::StorageFilePtr> GetLockscreenFileAsync() override;

    // The name of the lock that every process takes while it writes the
    // cache file at `path` (a fitted copy, a preview).
    static QString CacheFileLockName(const QString& path);

    // Brings the picture's files up to date through the kind's own cache
    // operation, with no folder (the kind's folder).
    QCoro::Task<Platform::Storage::StorageFilePtr> UpdateCacheIfNeededAsync() override;
    QCoro::Task<Platform::Storage::StorageFilePtr>
    UpdateCacheIfNeededAsync(bool throwByDisplaySizeChange, bool throwByOverlayChange, bool force) override;
    // The same without waiting; a failure is reported, never raised, and the
    // picture is kept alive until the refresh is over.
    void UpdateCacheIfNeeded() override;

protected:
    PictureBase() = default;
    PictureBase(const PictureBase&) = default;
    PictureBase& operator=(const PictureBase&) = default;
    // Reads the base keys of a stored record; none is an ArgumentNullException
    // ("data"), a missing required key a KeyNotFoundException, a value of the
    // wrong type an InvalidCastException.
    explicit PictureBase(const std::optional<Platform::CompositeValue>& data);

    // The name of a target's fitted (or fitted preview) file made from the
    // picture's file (or preview) name: "{stem}.{fit}.b{ext}" for the desktop
    // background and "{stem}.{fit}.l{ext}" for the lock screen when that target
    // shows the text overlay, else "{stem}.{fit}{ext}". A fit that leaves bands
    // around the picture (Fit, Center) given a band colour other than black
    // also writes the colour into the name ("{stem}.{fit}.{rrggbb}…"), so two
    // targets that pad with different colours never share a file and a new
    // colour names a new file. The source name must be a plain file name; a
    // null one gives null.
    static QString FormatTargetFileName(const QString& sourceName, Data::Enums::PersonalizationTarget target,
                                        Data::Pictures::PictureFitOption fit, bool hasOverlay,
                                        const QString& defaultExtension = {},
                                        const std::optional<QColor>& fillColor = std::nullopt);
    // The same with the target's present fit option, fill colour and overlay
    // choice, read from its settings at every call.
    static QString TargetFileName(Data::Enums::PersonalizationTarget target, const QString& sourceName,
                                  const QString& defaultExtension = {});
    // The settings of the desktop background or of the lock screen; any other
    // target is an ArgumentOutOfRangeException ("target").
    static Data::Containers::ITargetSettingsContainer* TargetSettings(Data::Enums::PersonalizationTarget target);

    // A file name taken from a service answer: one plain item name of a
    // bounded length, else an ArgumentException naming `paramName`.
    static void ValidateServiceName(const QString& name, const QString& paramName);
    // The value of a required key of a stored record; a missing one is a
    // KeyNotFoundException.
    static const Platform::SettingsValue& RequiredValue(const Platform::CompositeValue& data, const QString& key);

    // A new provider of the kind for the target, disposed (its named lock
    // given back) when the last holder lets it go.
    static std::shared_ptr<Data::Pictures::IPictureProvider> MakeProvider(Data::Pictures::PictureType type,
                                                                          Data::Enums::PersonalizationTarget target);

    // The fitted files of both targets, made from `source` into `folder` when
    // missing (or unusable), or when `force` is set; false when making one
    // failed.
    QCoro::Task<bool> InitializeFitLocalCacheAsync(Platform::Storage::StorageFolderPtr folder,
                                                   Platform::Storage::StorageFilePtr source, bool force);
    // The plain preview (online kinds) and the previews of both targets' fitted
    // files; a change announced by either flag raises the preview event once.
    QCoro::Task<> InitializePreviewLocalCacheAsync(Platform::Storage::StorageFolderPtr folder,
                                                   Platform::Storage::StorageFilePtr source, bool force,
                                                   bool throwByDisplaySizeChange, bool throwByOverlayChange);
    // The fitted files, then, when they are ready, the previews, with the
    // flags turned as every kind turns them; false when a fitted file failed.
    QCoro::Task<bool> InitializeDerivedLocalCacheAsync(Platform::Storage::StorageFolderPtr folder,
                                                       Platform::Storage::StorageFilePtr source, bool force,
                                                       bool throwByDisplaySizeChange, bool throwByOverlayChange);

    // Whether the target shows this picture now: its source is one of the two
    // options (or, while a pause runs, either daily source: the pause keeps
    // the picture across a switch), and its stored current picture (the local
    // one with `localPicture`) has this picture's file name. A stored record
    // that no longer loads is no current picture.
    bool IsShownOn(Data::Enums::PersonalizationTarget target, Data::Pictures::PictureSourceOption source,
                   Data::Pictures::PictureSourceOption otherSource, bool localPicture) const;
    // Whether the target shows this picture now: each kind asks IsShownOn
    // with its own sources; a kind that says nothing is shown nowhere.
    virtual bool IsShownOnTarget(Data::Enums::PersonalizationTarget target) const;
    // The extension a target's fitted file takes where its source name has none.
    virtual QString TargetFileExtension() const { return {}; }

    // Completes the deferred updates of `file` whatever happened before; a
    // failure of that lands in `failure` unless an earlier one is there. The
    // caller awaits it at once, while `failure` lives.
    static QCoro::Task<> CompleteDeferredUpdatesAsync(Platform::Storage::StorageFilePtr file,
                                                      std::exception_ptr& failure);

    // The kinds' cache step once the picture file is in `folder`: its fitted
    // files and previews, within the file's deferred updates. The picture file,
    // or null when it is not there or a fitted file failed. Never fails: a
    // failure is reported under `failureCode` with `properties`. With a
    // `source`, the files are made from it instead (the same bytes as the
    // picture file, elsewhere), and it is what is given back.
    QCoro::Task<Platform::Storage::StorageFilePtr>
    DeriveFromPictureFileAsync(Platform::Storage::StorageFolderPtr folder, bool force, bool throwByDisplaySizeChange,
                               bool throwByOverlayChange, Core::Enums::ExceptionCode failureCode,
                               Core::StringProperties properties,
                               Platform::Storage::StorageFilePtr source = Platform::Storage::StorageFilePtr());

    // ---- downloads of the online kinds

    // What a downloaded picture must also satisfy (its size, its checksum);
    // a failing check throws HttpDownloadException, like a broken download.
    using DownloadCheck = std::function<void(const QString& path, int width, int height)>;

    // A temporary file in a picture folder, removed when the holder lets it
    // go unless it was moved to its final name, and when the process ends
    // first (a run cancelled in the middle of the download).
    class TemporaryDownload {
    public:
        explicit TemporaryDownload(QString path);
        ~TemporaryDownload();
        TemporaryDownload(const TemporaryDownload&) = delete;
        TemporaryDownload& operator=(const TemporaryDownload&) = delete;
        const QString& Path() const { return path_; }
        void Release();

    private:
        QString path_;
    };

    // Downloads the picture at `uri` into a new temporary file of `folder`
    // and checks that it decodes and passes `check`; nothing is left in the
    // folder when it fails.
    static QCoro::Task<std::shared_ptr<TemporaryDownload>>
    DownloadTemporaryPictureAsync(Platform::Storage::StorageFolderPtr folder, QUrl uri, bool bypassException,
                                  int maxRetry, DownloadCheck check);
    // The same, then the picture's metadata written in, then the file moved
    // over `name`: a file of that name is replaced only by a whole, checked
    // picture, and stays as it was when anything fails.
    QCoro::Task<Platform::Storage::StorageFilePtr> DownloadPictureFileAsync(Platform::Storage::StorageFolderPtr folder,
                                                                            QUrl uri, QString name,
                                                                            bool bypassException, int maxRetry,
                                                                            DownloadCheck check);
    // Whether the failure is a failed download (HttpDownloadException).
    static bool IsDownloadFailure(const std::exception_ptr& failure);
    // Reports a failure of a cache step under `downloadCode` when it is a
    // failed download, else under `otherCode`.
    static void ReportCacheFailure(const std::exception_ptr& failure, Core::Enums::ExceptionCode downloadCode,
                                   Core::Enums::ExceptionCode otherCode, Core::StringProperties properties);
    // Moves a file over another of the same folder, replacing it at once.
    static QCoro::Task<> ReplaceFileAsync(QString from, QString to);

    // Which of an online picture's toast and tile pictures: those present in
    // a folder, or those to make.
    struct NotificationPictures {
        bool Toast = false;
        bool TileSquare = false;
        bool TileWide = false;
    };
    // Which of them are in `folder` now.
    QCoro::Task<NotificationPictures> FindNotificationPicturesAsync(Platform::Storage::StorageFolderPtr folder) const;
    // Makes the wanted ones in `folder` from the picture file at `sourcePath`,
    // at the sizes the toast and the tiles show them.
    QCoro::Task<> MakeNotificationPicturesAsync(Platform::Storage::StorageFolderPtr folder, QString sourcePath,
                                                NotificationPictures wanted) const;

    // What a failure report of an online picture's cache says of the picture;
    // the kinds differ in the name of the link key and in the address shown.
    Core::StringProperties LoggingData(const QString& linkKey, const QUrl& defaultPictureUri) const;

    // The bitmap road; `repeated` once a file of no size was deleted and made
    // again, so that one that keeps reading 0 x 0 ends in null.
    QCoro::Task<QImage> BitmapAsync(Core::Enums::NetworkConstraint networkConstraint, bool repeated);

    QSizeF optimalPictureSize_;
    QString title_;
    QString description_;
    QUrl descriptionLink_;
    QDateTime startDate_;
    QDateTime endDate_;
    bool hasNotificationHint_ = false;
    QUrl localFilePath_;
    // Set by the first look-up of an exported copy; never stored.
    bool localCopyLookupDone_ = false;
};

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
