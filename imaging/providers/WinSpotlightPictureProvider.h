#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/Feedback/DiagnosticTypes.h"

#include "imaging/providers/PictureProviderBase.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Core::Threading {
class SafeSemaphore;
}
namespace Quorvel::BrightmereApp::Data::DataContainers {
class WinSpotlightProviderDataContainer;
}
namespace Quorvel::BrightmereApp::Imaging::Pictures {
class WinSpotlightPicture;
}

namespace Quorvel::BrightmereApp::Imaging::Providers {

using SpotlightPictures = std::vector<std::shared_ptr<Pictures::WinSpotlightPicture>>;

// The provider of the Windows Spotlight placement service. Its request road
// is serialised across instances and processes by "img-winspotlight-provider";
// one instance serves one caller at a time.
class WinSpotlightPictureProvider : public PictureProviderBase {
public:
    WinSpotlightPictureProvider();
    ~WinSpotlightPictureProvider() override;
    WinSpotlightPictureProvider(const WinSpotlightPictureProvider&) = delete;
    WinSpotlightPictureProvider& operator=(const WinSpotlightPictureProvider&) = delete;
    void Dispose() override;

    Data::Pictures::PictureType PictureType() const override { return Data::Pictures::PictureType::WindowsSpotlight; }
    bool IsPreviousPictureAvailable() const override { return isPreviousPictureAvailable_; }
    bool IsNextPictureAvailable() const override { return isNextPictureAvailable_; }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync() override;
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync(bool force) override;
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>>
    GetPictureAsync(Data::Pictures::PictureProviderDirection direction, bool force,
                    Core::Enums::NetworkConstraint networkConstraint) override;
    QCoro::Task<bool> CheckAvailabilityAsync() override;

    static inline const QString SemaphoreName = QStringLiteral("img-winspotlight-provider");
    static constexpr int SemaphoreTimeoutMs = 60000;
    static constexpr int MaxCacheIndex = 1000;
    // Passes of one fetch before the used pictures are forgotten once.
    static constexpr int PassesPerFetch = 20;

    // History position: 0 the current picture, n the n-th earlier one.
    int CacheIndex() const { return cacheIndex_; }
    // Pictures received and not yet taken, in order of arrival.
    const SpotlightPictures& Pictures() const { return pictures_; }

    // After a change of the optimal size: fits the source's and the targets'
    // usable pictures again and shows them again, holding the provider lock
    // except around the daily picture's road. Not to be called on a road that
    // holds that lock; a lock not had in time fails it.
    virtual QCoro::Task<> UpdateLocalCache(QSizeF size);

    // The placements a request may name, and the cultures the service knows.
    static const std::array<int, 5>& PlacementIds();
    static const std::array<QString, 14>& Cultures();

    // The first culture of the table that the content culture, else the
    // current culture, begins with (ignoring case); "EN-US" without one.
    static QString GetRegionalCultureName();
    static QString GetRegionalCultureName(const QString& contentCulture, const QString& currentCulture);

    // The placement request of one placement in one culture.
    static QUrl PlacementAddress(int placementId, const QString& culture);
    // A placement drawn uniformly; safe from any thread.
    static int DrawPlacementId();

    // The pictures of a placement answer, in answer order. Elements that are
    // no object are passed over; a missing "items" gives none. A missing
    // "batchrsp" fails (FormatException); a broken or hostile item is passed
    // over and reported (SPR002).
    static SpotlightPictures Parse(const nlohmann::ordered_json& answer, const QSizeF& optimalSize);

    // A placement request with a new random placement.
    static QUrl GetTestEndpoint();
    // Whether a placement request succeeds now. Never fails for a failed request.
    static QCoro::Task<bool> IsServiceAvailableAsync();
    // "Endpoint" (the tested address) and "Response" (its status name, or
    // none without an answer). Never fails for a failed request.
    static QCoro::Task<Core::DiagnosticGroup> GetDiagnosticDataAsync();

    static const FormatTable& Formats();
    static const FormatAliasTable& FormatAliases();
    // GetOptimalSize over the Spotlight tables.
    static QSizeF GetOptimalSize(const QSizeF& displaySize);

    // The "WinSpotlight" folder of the local folder, or null when it cannot be had.
    static Platform::Storage::StorageFolderPtr StorageFolder();

private:
    struct Fetch;
    void UpdateCacheIndex(Data::Pictures::PictureProviderDirection direction);
    QCoro::Task<> FetchAsync(Fetch& fetch);

    std::unique_ptr<Core::Threading::SafeSemaphore> semaphore_;
    std::shared_ptr<Data::DataContainers::WinSpotlightProviderDataContainer> dataContainer_;
    SpotlightPictures pictures_;
    int cacheIndex_ = 0;
    bool isPreviousPictureAvailable_ = true;
    bool isNextPictureAvailable_ = false;
    bool isDisposed_ = false;
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
