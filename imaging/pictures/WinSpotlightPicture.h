#pragma once
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>

#include "imaging/pictures/PictureBase.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

// One item of the Windows Spotlight placement service: a landscape and a
// portrait asset, the one used for the display, and from its identifier the
// names of every file of it in the "WinSpotlight" folder.
class WinSpotlightPicture final : public PictureBase {
public:
    // From one element of the answer's item array, whose "item" member holds
    // the placement as JSON text. Fails with ArgumentNullException
    // ("itemObject") for no object, FormatException for text that is no JSON
    // or a member that is missing or of another type, and ArgumentException
    // for an asset address whose identifier or extension is no plain file name.
    WinSpotlightPicture(const nlohmann::ordered_json& itemObject, const QSizeF& optimalPictureSize);
    // From a stored record; failures as PictureBase's, and as above for the
    // stored identifiers.
    explicit WinSpotlightPicture(const std::optional<Platform::CompositeValue>& data);
    WinSpotlightPicture(const WinSpotlightPicture&) = default;

    // The identifier of an asset address: the folder part of its path, or,
    // when that has several levels or is "assets", the path's last segment.
    // An address that is no https address of that shape fails (reported,
    // WPI006) with the address under the data key "PictureUri".
    static QString GetPictureIdentifier(const QUrl& uri);
    // The extension of a path with its dot; ".jpg" when it has none.
    static QString GetPictureExtension(const QString& path);

    Data::Pictures::PictureType PictureType() const override { return Data::Pictures::PictureType::WindowsSpotlight; }
    void SetOptimalPictureSize(const QSizeF& size) override;
    std::optional<Data::Pictures::PictureFormat> Format() const override { return format_; }
    QString RootDirectoryPath() const override;
    QUrl PictureUri() const override { return pictureUri_; }
    const QUrl& LandscapePictureUri() const { return landscapePictureUri_; }
    const QSizeF& NativePictureSize() const { return nativePictureSize_; }
    const QStringList& PictureIds() const { return pictureIds_; }

    QString FileName() const override;
    QString FileNameOfNativePicture() const;
    QString FileNameOfLandscapeNativePicture() const;
    QString PreviewFileName() const override;
    QString TileSquarePreviewFileName() const override;
    QString TileWidePreviewFileName() const override;
    QString ToastPreviewFileName() const override;

    Platform::CompositeValue Save() const override;
    std::shared_ptr<Data::Pictures::IPicture> Clone() const override;

    // Brings the picture file into the folder (the "WinSpotlight" folder when
    // none is given): downloaded at its native size, checked against the
    // answer's size and checksum where it gave them, its fitted, preview and
    // notification files derived from it, then re-encoded to its format's size
    // (the native file then goes). Null when the picture cannot be had, a
    // fitted file failed or the re-encode failed. Never fails: failures are
    // reported (WPI003 for a download, WPI002 otherwise).
    QCoro::Task<Platform::Storage::StorageFilePtr> InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr folder,
                                                                             bool force, bool throwByDisplaySizeChange,
                                                                             bool throwByOverlayChange) override;
    using PictureBase::InitializeLocalCacheAsync;

    // The toast and tile pictures from the landscape asset (`source` when that
    // is it, else a download of its own), for the features that are on; made
    // when missing or with force. Never fails (WPI004, WPI005).
    QCoro::Task<> InitializeToastAndTilesNotificationsLocalCacheAsync(Platform::Storage::StorageFolderPtr folder,
                                                                      Platform::Storage::StorageFilePtr source,
                                                                      bool force);

    // The picture as the failure reports of its cache name it.
    Core::StringProperties GetLoggingData() const;

    QString ToastTitleIdentifierName() const override { return QStringLiteral("ToastDailyWinSpotlightImageTitle"); }
    QString AltIdentifierName() const override { return QStringLiteral("AltWinSpotlightImage"); }
    QString SharingTitle() const override;

protected:
    // A target that shows the daily or the one Windows Spotlight picture, and
    // this one; its fitted files keep the asset's extension.
    bool IsShownOnTarget(Data::Enums::PersonalizationTarget target) const override;
    QString TargetFileExtension() const override;

private:
    // What the answer says an asset's file is: its SHA-256 digest and its size
    // in bytes, where it gives them. Kept in memory only: a record rebuilt from
    // the settings downloads unchecked.
    struct AssetCheck {
        QByteArray Sha256;
        qint64 FileSize = -1;
    };
    static AssetCheck ReadAssetCheck(const nlohmann::ordered_json& asset);
    static DownloadCheck Checked(const AssetCheck& asset);

    QString Identifier() const;
    QString Extension() const;
    // Identifier + suffix + extension, checked as one plain file name.
    QString NamedFile(const QString& suffix) const;
    // Refuses identifiers and an extension that are no plain file names.
    void CheckNames() const;

    QUrl pictureUri_;
    QUrl landscapePictureUri_;
    std::optional<Data::Pictures::PictureFormat> format_;
    QSizeF nativePictureSize_;
    QStringList pictureIds_;
    AssetCheck pictureCheck_;
    AssetCheck landscapeCheck_;
};

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
