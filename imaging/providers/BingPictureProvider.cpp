#include "imaging/providers/BingPictureProvider.h"

#include <mutex>

#include "BuildConfig.h"
#include "core/Device/Device.h"
#include "core/Extensions.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpHelper.h"
#include "core/Telemetry.h"
#include "data/Pictures/IPicture.h"
#include "data/Settings.h"
#include "imaging/pictures/BingPicture.h"
#include "imaging/providers/BingMarkets.h"
#include "imaging/providers/PictureFolder.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"
#include "platform/Locale.h"

#include <algorithm>

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Core::Enums::ExceptionCode;
using Data::Pictures::IPicture;
using Data::Pictures::PictureFormat;
using Data::Pictures::PictureProviderDirection;
using Pictures::BingPicture;
using BingPicturePtr = std::shared_ptr<BingPicture>;

namespace {

std::mutex g_hostLock;
QString& HostValue() {
    static QString host = QString::fromUtf8(BuildConfig::BingHost);
    return host;
}

bool IsDefaultHost(const QString& host) {
    return host.compare(BingPictureProvider::DefaultHost(), Qt::CaseInsensitive) == 0;
}

// Moves to the China-region host once, when the default host failed there.
// Compare and swap under the lock: two roads that failed together switch once.
bool FallBackToChinaHost() {
    if (!Core::Device::IsInChina()) return false;
    std::lock_guard lock(g_hostLock);
    if (!IsDefaultHost(HostValue())) return false;
    HostValue() = BingPictureProvider::ChinaHost();
    return true;
}

bool SameSize(const QSizeF& a, const QSizeF& b) { return a.width() == b.width() && a.height() == b.height(); }

QString FlagText(bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

QString CultureName(const QLocale& culture) { return Platform::Locale::CultureName(culture); }

// The forced download of a picture's files, from the source's own folder.
QCoro::Task<Platform::Storage::StorageFilePtr> Download(const BingPicturePtr& picture) {
    auto init = picture->InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr(), true, false, false);
    auto file = co_await std::move(init);
    co_return file;
}

} // namespace

BingPictureProvider::BingPictureProvider() : semaphore_(1, 1, QString::fromLatin1(SemaphoreName)) {}

BingPictureProvider::~BingPictureProvider() { Dispose(); }

void BingPictureProvider::Dispose() {
    if (disposed_) return;
    semaphore_.Dispose();
    disposed_ = true;
}

void BingPictureProvider::UpdateCacheIndex(PictureProviderDirection direction) {
    if (direction == PictureProviderDirection::Next) --cacheIndex_;
    else if (direction != PictureProviderDirection::Current) ++cacheIndex_;
    previousAvailable_ = cacheIndex_ >= 0 && cacheIndex_ < 7;
    nextAvailable_ = cacheIndex_ > 0;
}

QUrl BingPictureProvider::RequestUri(const QString& host, int index, const QString& market) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/HPImageArchive.aspx"));
    // The market is one of the program's own culture names; it is encoded
    // all the same so that it can never add a query member of its own.
    url.setQuery(QStringLiteral("format=js&idx=%1&n=1&mkt=%2&mbl=1")
                     .arg(index)
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(market))));
    return url;
}

QUrl BingPictureProvider::GetTestEndpoint() const {
    return RequestUri(Host(), cacheIndex_,
                      GetRegionalCultureName(Data::Settings::BingSettingsContainer()->RegionalDailyImagesSource()));
}

QCoro::Task<std::optional<Platform::Http::HttpStatusCode>> BingPictureProvider::CheckAvailabilityInternalAsync() {
    auto test = Core::Helpers::HttpHelper::TestAvilabilityEndpointAsync(GetTestEndpoint());
    const auto status = co_await std::move(test);
    if (status && Core::Extensions::IsSuccess(static_cast<int>(*status))) co_return status;
    // The China-region host, once; the new host rules out a further fall-back.
    if (FallBackToChinaHost()) {
        auto again = CheckAvailabilityInternalAsync();
        const auto retried = co_await std::move(again);
        co_return retried;
    }
    co_return status;
}

QCoro::Task<bool> BingPictureProvider::CheckAvailabilityAsync() {
    auto test = CheckAvailabilityInternalAsync();
    const auto status = co_await std::move(test);
    co_return status&& Core::Extensions::IsSuccess(static_cast<int>(*status));
}

QCoro::Task<Core::DiagnosticGroup> BingPictureProvider::GetDiagnosticDataAsync() {
    auto test = CheckAvailabilityInternalAsync();
    const auto status = co_await std::move(test);
    Core::DiagnosticGroup data;
    // Computed after the test, so that it names the host a fall-back chose.
    data.insert(QStringLiteral("Endpoint"), GetTestEndpoint().toString());
    data.insert(QStringLiteral("Response"),
                status ? std::optional<QString>(Platform::Http::ToString(*status)) : std::nullopt);
    co_return data;
}

std::vector<BingPicturePtr> BingPictureProvider::Parse(const nlohmann::ordered_json& answer,
                                                       const QSizeF& optimalSize) {
    std::vector<BingPicturePtr> pictures;
    if (!answer.is_object()) throw Platform::FormatException(QStringLiteral("The archive answer is no JSON object."));
    const auto images = answer.find("images");
    if (images == answer.end() || images->is_null()) return pictures;
    if (!images->is_array()) throw Platform::FormatException(QStringLiteral("The archive's \"images\" is no array."));
    for (const auto& image : *images)
        if (image.is_object()) pictures.push_back(std::make_shared<BingPicture>(image, optimalSize));
    return pictures;
}

QCoro::Task<std::shared_ptr<IPicture>> BingPictureProvider::GetCurrentPictureAsync() {
    return GetPictureAsync(PictureProviderDirection::Current, false, Core::Enums::NetworkConstraint::Default);
}

QCoro::Task<std::shared_ptr<IPicture>> BingPictureProvider::GetCurrentPictureAsync(bool force) {
    return GetPictureAsync(PictureProviderDirection::Current, force, Core::Enums::NetworkConstraint::Default);
}

QCoro::Task<std::shared_ptr<IPicture>> BingPictureProvider::GetPictureAsync(PictureProviderDirection direction,
                                                                            bool force,
                                                                            Core::Enums::NetworkConstraint constraint) {
    auto wait = semaphore_.AcquireAsync(SemaphoreTimeoutMs);
    // After a time-out the road goes on unserialised; the hold gives back only its own.
    Core::Threading::SafeSemaphore::Hold hold = co_await std::move(wait);

    auto* settings = Data::Settings::BingSettingsContainer();
    const QString market = GetRegionalCultureName(settings->RegionalDailyImagesSource());
    const QSizeF optimalSize = settings->OptimalPictureSize();
    UpdateCacheIndex(direction);
    const bool current = direction == PictureProviderDirection::Current ||
                         (direction == PictureProviderDirection::Next && cacheIndex_ == 0);
    BingPicturePtr stored = std::dynamic_pointer_cast<BingPicture>(settings->CurrentImage());

    if (current && stored && SameSize(stored->OptimalPictureSize(), optimalSize) && !stored->IsExpired() &&
        stored->Market() == market) {
        if (force) {
            // A refresh that gives no file keeps the old files: the stored picture still serves.
            auto refresh = Download(stored);
            co_await std::move(refresh);
            settings->SetCurrentImage(stored);
        }
        std::shared_ptr<IPicture> result = stored;
        co_return result;
    }

    if (!Core::Device::IsNetworkAvailable(constraint)) {
        std::shared_ptr<IPicture> result = current ? stored : nullptr;
        co_return result;
    }

    for (;;) {
        const QString host = Host();
        const QUrl address = RequestUri(host, cacheIndex_, market);
        const int attempts = Core::Device::IsInChina() && IsDefaultHost(host) ? 1 : 3;
        QString answerText;
        bool fallBack = false;
        try {
            auto request = Core::Helpers::HttpHelper::GetJsonStringAsync(address, attempts, constraint);
            answerText = co_await std::move(request);
            const auto answer = nlohmann::ordered_json::parse(answerText.toStdString());
            if (!answer.is_object())
                throw Platform::FormatException(QStringLiteral("The archive answer is no JSON object."));
            const auto& marketObject = answer.at("market");
            const QString responseMarket = QString::fromStdString(marketObject.at("mkt").get<std::string>());
            if (responseMarket.compare(market, Qt::CaseInsensitive) != 0) {
                Core::StringProperties properties;
                properties[QStringLiteral("RequestMarket")] = market;
                properties[QStringLiteral("ResponseMarket")] = responseMarket;
                properties[QStringLiteral("RedirectMarket")] = market + u'_' + responseMarket;
                properties[QStringLiteral("CurrentCulture.Name")] = CultureName(Core::Device::CurrentCulture());
                properties[QStringLiteral("CurrentUICulture.Name")] = CultureName(Core::Device::CurrentUICulture());
                Core::Telemetry::TrackEvent(QStringLiteral("UnsupportedBingMarket"), &properties);
            }
            auto pictures = Parse(answer, optimalSize);
            if (pictures.empty())
                throw Platform::InvalidOperationException(QStringLiteral("The archive answer holds no picture."));
            std::stable_sort(pictures.begin(), pictures.end(), [](const BingPicturePtr& a, const BingPicturePtr& b) {
                return a->CreateDate() > b->CreateDate();
            });
            BingPicturePtr latest = pictures.front();
            latest->SetMarket(market);
            if (!current) {
                std::shared_ptr<IPicture> result = latest;
                co_return result;
            }

            if (stored &&
                BingPicture::GetBingFileName(latest->PictureUri()) ==
                    BingPicture::GetBingFileName(stored->PictureUri()) &&
                latest->Market() == stored->Market() && latest->ExpireDate() == stored->ExpireDate()) {
                if (force) {
                    auto refresh = Download(stored);
                    co_await std::move(refresh);
                }
                std::shared_ptr<IPicture> result = stored;
                co_return result;
            }

            if (stored && stored->PreviewFileName() == latest->PreviewFileName())
                latest->SetHasNotificationHint(stored->HasNotificationHint());
            auto download = Download(latest);
            if (!(co_await std::move(download))) co_return std::shared_ptr<IPicture>();
            settings->SetCurrentImage(latest);
            if (stored) {
                auto clean = CleanCacheAsync(Data::Pictures::PictureType::Bing);
                co_await std::move(clean);
            }
            std::shared_ptr<IPicture> result = latest;
            co_return result;
        } catch (const Core::Exceptions::HttpDownloadException&) {
            if (FallBackToChinaHost()) {
                fallBack = true;
            } else {
                Core::StringProperties properties;
                properties[QStringLiteral("Direction")] = Platform::EnumName(direction);
                properties[QStringLiteral("Force")] = FlagText(force);
                properties[QStringLiteral("JSON")] = answerText;
                Core::Telemetry::TrackException(std::current_exception(), ExceptionCode::BPR002, QString(),
                                                &properties);
            }
        } catch (...) {
            Core::StringProperties properties;
            properties[QStringLiteral("Direction")] = Platform::EnumName(direction);
            properties[QStringLiteral("Force")] = FlagText(force);
            properties[QStringLiteral("JSON")] = answerText;
            properties[QStringLiteral("RequestMarket")] = market;
            properties[QStringLiteral("RequestUri")] = address.toString();
            properties[QStringLiteral("CurrentCulture.Name")] = CultureName(Core::Device::CurrentCulture());
            properties[QStringLiteral("CurrentUICulture.Name")] = CultureName(Core::Device::CurrentUICulture());
            properties[QStringLiteral("NetworkConnectivityLevel")] =
                Platform::EnumName(Core::Device::NetworkConnectivityLevel());
            Core::Telemetry::TrackException(std::current_exception(), ExceptionCode::BPR001, QString(), &properties);
        }
        if (!fallBack) co_return std::shared_ptr<IPicture>();
    }
}

const FormatTable& BingPictureProvider::Formats() {
    static const FormatTable formats{
        {"176x220", 176, 220},     {"220x176", 220, 176},     {"240x240", 240, 240},   {"240x320", 240, 320},
        {"240x400", 240, 400},     {"320x240", 320, 240},     {"320x320", 320, 320},   {"360x480", 360, 480},
        {"400x240", 400, 240},     {"480x360", 480, 360},     {"480x640", 480, 640},   {"480x800", 480, 800},
        {"640x480", 640, 480},     {"720x1280", 720, 1280},   {"768x1024", 768, 1024}, {"768x1280", 768, 1280},
        {"768x1366", 768, 1366},   {"800x480", 800, 480},     {"800x600", 800, 600},   {"1024x768", 1024, 768},
        {"1080x1920", 1080, 1920}, {"1280x720", 1280, 720},   {"1280x768", 1280, 768}, {"1366x768", 1366, 768},
        {"1920x1080", 1920, 1080}, {"1920x1200", 1920, 1200}, {"UHD", 3840, 2160},
    };
    return formats;
}

const FormatAliasTable& BingPictureProvider::FormatAliases() {
    static const FormatAliasTable aliases{
        {PictureFormat("1440x2560", 1440, 2560), PictureFormat("1080x1920", 1080, 1920)},
    };
    return aliases;
}

Platform::Storage::StorageFolderPtr BingPictureProvider::StorageFolder() {
    static PictureFolder folder(Data::Settings::GeneralSettingsContainer()->BingPicturesRootDirectoryPath(),
                                Core::Enums::ExceptionCode::BPR003);
    return folder.Get();
}

QString BingPictureProvider::Host() {
    std::lock_guard lock(g_hostLock);
    return HostValue();
}

void BingPictureProvider::SetHost(const QString& host) {
    std::lock_guard lock(g_hostLock);
    HostValue() = host;
}

QString BingPictureProvider::GetRegionalCultureName(Data::Pictures::BingRegionalSource source) {
    return BingMarkets::RegionalCultureName(source, Core::Device::ContentCulture(),
                                            Platform::Locale::CultureName(Core::Device::CurrentCulture()));
}

QString BingPictureProvider::DefaultHost() { return QString::fromUtf8(BuildConfig::BingHost); }
QString BingPictureProvider::ChinaHost() { return QString::fromUtf8(BuildConfig::BingChinaHost); }

} // namespace Quorvel::BrightmereApp::Imaging::Providers
