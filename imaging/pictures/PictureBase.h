#pragma once
#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

// What every picture has, whatever its source: validity dates, the display
// size it was prepared for, its texts, the exported copy, and the stored
// record. Each kind adds its own names and keys.
class PictureBase : public virtual Data::Pictures::IPicture {
public:
    ~PictureBase() override = default;

    // The kind a stored record names under "PictureType".
    static Data::Pictures::PictureType StoredPictureType(const Platform::CompositeValue& data);

    // The address of a file of a picture folder ("Bing", "WinSpotlight",
    // "LocalPic") of the local folder. The name must be a plain file name.
    static QUrl LocalFolderUri(const QString& rootDirectory, const QString& fileName);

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
    QString LocalFileName() const override;
    QUrl LocalFilePath() const override { return localFilePath_; }
    void SetLocalFilePath(const QUrl& value) override { localFilePath_ = value; }
    void OverrideStartDate(const QDateTime& date) override { startDate_ = date; }

    // The base keys; each kind adds its own after them.
    Platform::CompositeValue Save() const override;

    // Only a local picture is made from a user's file.
    QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>> InitializeLocalCacheAsync(
        std::shared_ptr<Core::Storage::IFile> file, bool force) override;
    using Data::Pictures::IPicture::InitializeLocalCacheAsync;

    // The preview file of a target; None gives the plain preview.
    QString GetPreviewPictureFileName(Data::Enums::PersonalizationTarget target) const;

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
    // shows the text overlay, else "{stem}.{fit}{ext}". The source name must be
    // a plain file name; a null one gives null.
    static QString FormatTargetFileName(const QString& sourceName, Data::Enums::PersonalizationTarget target,
                                        Data::Pictures::PictureFitOption fit, bool hasOverlay,
                                        const QString& defaultExtension = {});
    // The same with the target's present fit option and overlay choice, read
    // from its settings at every call.
    static QString TargetFileName(Data::Enums::PersonalizationTarget target, const QString& sourceName,
                                  const QString& defaultExtension = {});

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
