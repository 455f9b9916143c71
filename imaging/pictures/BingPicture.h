#pragma once
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>

#include "imaging/pictures/PictureBase.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

// One picture of the daily picture archive: its address as the archive gave
// it, the format kept for the display, and from these the download address and
// the names of every file of it in the "Bing" folder.
class BingPicture final : public PictureBase, public virtual Data::Pictures::IBingPicture {
public:
    // From one element of the archive answer's "images" array. Fails with
    // ArgumentNullException ("jsonObject") for no object, InvalidCastException
    // for a missing or non-text member, FormatException for a date or an
    // address that does not parse, and ArgumentException for an address that
    // names no plain picture file or is no https address of the archive.
    BingPicture(const nlohmann::ordered_json& jsonObject, const QSizeF& optimalPictureSize);
    // From a stored record; failures as PictureBase's, and as above for a
    // stored address.
    explicit BingPicture(const std::optional<Platform::CompositeValue>& data);
    BingPicture(const BingPicture&) = default;

    // The cache file name of a picture address: its last path segment, or, for
    // the archive's picture handler ("/th"), its "id" query value without an
    // "OHR." prefix. The name must be one plain file name.
    static QString GetBingFileName(const QUrl& uri);

    Data::Pictures::PictureType PictureType() const override { return Data::Pictures::PictureType::Bing; }
    QString Market() const override { return market_; }
    void SetMarket(const QString& market) { market_ = market; }
    const QUrl& DefaultPictureUri() const { return defaultPictureUri_; }

    void SetOptimalPictureSize(const QSizeF& size) override;
    std::optional<Data::Pictures::PictureFormat> Format() const override { return format_; }
    // Changed by the download when it falls back to a smaller format.
    void SetFormat(const std::optional<Data::Pictures::PictureFormat>& format) { format_ = format; }
    QString RootDirectoryPath() const override;

    QUrl PictureUri() const override;
    QString FileName() const override;
    QString PreviewFileName() const override;
    QString TileSquarePreviewFileName() const override;
    QString TileWidePreviewFileName() const override;
    QString ToastPreviewFileName() const override;

    // The archive reaches eight days back: an older picture cannot be fetched
    // again.
    bool IsExpiredAndNotAvailable() const override;

    Platform::CompositeValue Save() const override;
    std::shared_ptr<Data::Pictures::IPicture> Clone() const override;

    // Brings the picture file into the folder (the "Bing" folder when none is
    // given) at the size of its format, falling back from the two largest
    // sizes to smaller ones while online, then derives the fitted, preview and
    // notification files. A download replaces the file only once it is whole
    // and checked. Null when the picture cannot be had or a fitted file
    // failed. Never fails: failures are reported (BPI003 for a download,
    // BPI002 otherwise) with the picture's logging data.
    QCoro::Task<Platform::Storage::StorageFilePtr> InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr folder,
                                                                             bool force, bool throwByDisplaySizeChange,
                                                                             bool throwByOverlayChange) override;
    using PictureBase::InitializeLocalCacheAsync;

    // The toast picture (from the archive's 800x480 picture, when alerts are
    // on) and the two tile pictures (from its 1024x768 one, when the tile shows
    // the daily picture): made when missing or with force. Never fail
    // (BPI004 to BPI007).
    QCoro::Task<> InitializeToastNotificationLocalCacheAsync(Platform::Storage::StorageFolderPtr folder, bool force);
    QCoro::Task<> InitializeTileNotificationsLocalCacheAsync(Platform::Storage::StorageFolderPtr folder, bool force);

    // The picture as the failure reports of its cache name it.
    Core::StringProperties GetLoggingData() const;

    // The picture loaded from the archive into a bitmap, walking down the
    // formats of its orientation from `size` until one gives a usable bitmap;
    // the format kept is the last one asked for. A null image, reported
    // (BPI008) with `uri`, when none does; without a network, nothing is asked.
    QCoro::Task<QImage> LoadImageAsync(QUrl uri, QSizeF size, Core::Enums::NetworkConstraint networkConstraint);

    QString ToastTitleIdentifierName() const override { return QStringLiteral("ToastDailyBingImageTitle"); }
    QString AltIdentifierName() const override { return QStringLiteral("AltBingImage"); }
    QString SharingTitle() const override;

protected:
    // A target that shows the daily or the one archive picture, and this one.
    bool IsShownOnTarget(Data::Enums::PersonalizationTarget target) const override;

private:
    // FileName with its size token replaced by a variant's marker.
    QString VariantFileName(const QString& marker) const;

    QString market_;
    QUrl defaultPictureUri_;
    std::optional<Data::Pictures::PictureFormat> format_;
};

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
