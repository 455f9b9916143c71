#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/Feedback/DiagnosticTypes.h"
#include "core/Threading/SafeSemaphore.h"
#include "platform/Http/HttpStatusCode.h"

#include "data/Pictures/PictureEnums.h"
#include "imaging/providers/PictureProviderBase.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {
class BingPicture;
}

namespace Quorvel::BrightmereApp::Imaging::Providers {

// The provider of the daily picture archive.
class BingPictureProvider : public PictureProviderBase {
public:
    BingPictureProvider();
    ~BingPictureProvider() override;

    void Dispose() override;
    Data::Pictures::PictureType PictureType() const override { return Data::Pictures::PictureType::Bing; }
    bool IsPreviousPictureAvailable() const override { return previousAvailable_; }
    bool IsNextPictureAvailable() const override { return nextAvailable_; }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync() override;
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync(bool force) override;
    // Steps the day index by the direction and gives that day's picture; the
    // newest day's is stored as the source's current picture. Null when the
    // service failed or its answer held no usable picture.
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>>
    GetPictureAsync(Data::Pictures::PictureProviderDirection direction, bool force,
                    Core::Enums::NetworkConstraint networkConstraint) override;
    // Whether the archive answers the request of this instance's day.
    QCoro::Task<bool> CheckAvailabilityAsync() override;
    // The test's status; in the China region a failure at the default host
    // moves the process to the China-region host and tests once more.
    QCoro::Task<std::optional<Platform::Http::HttpStatusCode>> CheckAvailabilityInternalAsync();
    // "Endpoint" (the address tested last) and "Response" (its status name,
    // or none without an answer).
    QCoro::Task<Core::DiagnosticGroup> GetDiagnosticDataAsync();
    // The request address of this instance's day at the current host.
    QUrl GetTestEndpoint() const;

    // The day index: 0 is the newest day, n the one n days before.
    int CacheIndex() const { return cacheIndex_; }
    void UpdateCacheIndex(Data::Pictures::PictureProviderDirection direction);

    // The pictures of an archive answer, in answer order; a member of "images"
    // that is no object is passed over. Throws when a picture cannot be built.
    static std::vector<std::shared_ptr<Pictures::BingPicture>> Parse(const nlohmann::ordered_json& answer,
                                                                     const QSizeF& optimalSize);
    static QUrl RequestUri(const QString& host, int index, const QString& market);

    static constexpr const char* SemaphoreName = "img-bing-provider";
    static constexpr int SemaphoreTimeoutMs = 60000;

    // After a change of the optimal size: fits the source's and the targets'
    // recent pictures again and shows them again, holding the provider lock
    // except around the daily picture's road. Not to be called on a road that
    // holds that lock; a lock not had in time fails it.
    virtual QCoro::Task<> UpdateLocalCacheAsync(QSizeF size);

    // The archive's sizes; order matters (fall-backs walk it downwards).
    static const FormatTable& Formats();
    static const FormatAliasTable& FormatAliases();

    // The "Bing" folder of the local folder, or null when it cannot be had.
    static Platform::Storage::StorageFolderPtr StorageFolder();

    // The archive's host for requests and relative picture addresses: the
    // default host until the China-region fall-back replaces it.
    static QString Host();
    static void SetHost(const QString& host);
    static QString DefaultHost();
    static QString ChinaHost();

    // The market asked for a regional choice; Auto (and an unknown value)
    // follows the user's content language, then the current culture.
    static QString GetRegionalCultureName(Data::Pictures::BingRegionalSource source);

private:
    Core::Threading::SafeSemaphore semaphore_;
    int cacheIndex_ = 0;
    bool previousAvailable_ = true;
    bool nextAvailable_ = false;
    bool disposed_ = false;
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
