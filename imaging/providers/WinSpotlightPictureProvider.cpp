/*
 * Fetches Windows Spotlight pictures from a web placement service and steps through them as one
 * current picture and a history of earlier ones. GetPictureAsync is the centre: it moves the
 * history position, answers from the stored picture when that still fits, and otherwise lets
 * FetchAsync fill pictures_, from which it picks by position. FetchAsync builds each request from
 * a random placement and a culture, turns the reply into pictures with Parse and drops those
 * already shown or listed. The position, the picture list and the used-picture container are
 * shared state that the semaphore guards, so UpdateCacheIndex must run before FetchAsync, which
 * dates earlier pictures by that position.
 */
#include "imaging/providers/WinSpotlightPictureProvider.h"

#include <algorithm>
#include <mutex>
#include <random>

#include "BuildConfig.h"
#include "core/Device/Device.h"
#include "core/Extensions.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpHelper.h"
#include "core/Telemetry.h"
#include "core/Threading/SafeSemaphore.h"
#include "data/Settings.h"
#include "data/WinSpotlightProviderDataContainer.h"
#include "imaging/pictures/WinSpotlightPicture.h"
#include "imaging/providers/PictureFolder.h"
#include "platform/BooleanText.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"
#include "platform/Http/HttpStatusCode.h"
#include "platform/Locale.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Data::Pictures::PictureFormat;
using Pictures::WinSpotlightPicture;

namespace {

// Shared by every instance; the generator is no thread-safe object.
std::mutex g_randomLock;
// Callers must hold g_randomLock for as long as they use the reference, since a draw changes the
// generator's state. It is seeded once, on the first call.
std::mt19937& RandomGenerator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// The name must begin with a whole table entry, so "en-us-posix" gives "EN-US", while a bare "en"
// or an unlisted region such as "de-AT" gives an empty string. The result has the table's
// spelling, not the caller's.
QString MatchCulture(const QString& name, const std::array<QString, 14>& cultures) {
    if (name.isEmpty()) return {};
    for (const auto& culture : cultures)
        if (name.startsWith(culture, Qt::CaseInsensitive)) return culture;
    return {};
}

} // namespace

const std::array<int, 5>& WinSpotlightPictureProvider::PlacementIds() {
    static const std::array<int, 5> ids{209562, 209567, 279978, 338387, 338380};
    return ids;
}

const std::array<QString, 14>& WinSpotlightPictureProvider::Cultures() {
    static const std::array<QString, 14> cultures{
        QStringLiteral("EN-US"), QStringLiteral("EN-GB"), QStringLiteral("EN-AU"), QStringLiteral("JA-JP"),
        QStringLiteral("ZH-CN"), QStringLiteral("DE-DE"), QStringLiteral("FR-CA"), QStringLiteral("EN-CA"),
        QStringLiteral("FR-FR"), QStringLiteral("EN-IN"), QStringLiteral("PT-BR"), QStringLiteral("ES-ES"),
        QStringLiteral("IT-IT"), QStringLiteral("RU-RU"),
    };
    return cultures;
}

QString WinSpotlightPictureProvider::GetRegionalCultureName() {
    return GetRegionalCultureName(Core::Device::ContentCulture(),
                                  Platform::Locale::CultureName(Core::Device::CurrentCulture()));
}

QString WinSpotlightPictureProvider::GetRegionalCultureName(const QString& contentCulture,
                                                            const QString& currentCulture) {
    // An empty match means the next source is tried: content "de-AT" with current "fr-FR" ends at
    // "FR-FR".
    if (auto match = MatchCulture(contentCulture, Cultures()); !match.isEmpty()) return match;
    if (auto match = MatchCulture(currentCulture, Cultures()); !match.isEmpty()) return match;
    // The order of the table matters here: its first entry is the default.
    return Cultures().front();
}

// The last argument fills both %3 marks, so "lc" and "pl" carry the same culture.
QUrl WinSpotlightPictureProvider::PlacementAddress(int placementId, const QString& culture) {
    // The culture is a table entry or "en-US": nothing in it needs escaping.
    return QUrl(QStringLiteral("https://%1/v3/Delivery/Placement?pid=%2&cdm=1&fmt=json&rafb=0&lc=%3&pl=%3&ctry=neutral")
                    .arg(QString::fromUtf8(BuildConfig::SpotlightHost))
                    .arg(placementId)
                    .arg(culture));
}

int WinSpotlightPictureProvider::DrawPlacementId() {
    // Both bounds are inclusive, hence the size less one: five ids give positions 0 to 4.
    std::uniform_int_distribution<std::size_t> position(0, PlacementIds().size() - 1);
    std::lock_guard lock(g_randomLock);
    return PlacementIds()[position(RandomGenerator())];
}

SpotlightPictures WinSpotlightPictureProvider::Parse(const nlohmann::ordered_json& answer, const QSizeF& optimalSize) {
    if (!answer.is_object() || !answer.contains("batchrsp") || !answer["batchrsp"].is_object())
        throw Platform::FormatException(QStringLiteral("The placement answer has no \"batchrsp\" object."));
    const auto& batch = answer["batchrsp"];
    SpotlightPictures pictures;
    const auto items = batch.find("items");
    // An answer without an item list is not an error here; FetchAsync counts it as a pass that
    // found nothing.
    if (items == batch.end() || !items->is_array()) return pictures;
    for (const auto& item : *items) {
        if (!item.is_object()) continue;
        // A broken or hostile item fails the whole answer.
        pictures.push_back(std::make_shared<WinSpotlightPicture>(item, optimalSize));
    }
    return pictures;
}

QUrl WinSpotlightPictureProvider::GetTestEndpoint() {
    return PlacementAddress(DrawPlacementId(), GetRegionalCultureName());
}

QCoro::Task<bool> WinSpotlightPictureProvider::IsServiceAvailableAsync() {
    auto test = Core::Helpers::HttpHelper::TestAvilabilityEndpointAsync(GetTestEndpoint());
    const auto status = co_await std::move(test);
    // No status at all, as when no answer came, counts as unavailable, just like a status outside
    // the success range.
    co_return status.has_value() && Core::Extensions::IsSuccess(static_cast<int>(*status));
}

QCoro::Task<Core::DiagnosticGroup> WinSpotlightPictureProvider::GetDiagnosticDataAsync() {
    // Kept in a local because each call of GetTestEndpoint draws a new placement; a second call
    // could report an address other than the one tested.
    const QUrl endpoint = GetTestEndpoint();
    auto test = Core::Helpers::HttpHelper::TestAvilabilityEndpointAsync(endpoint);
    const auto status = co_await std::move(test);
    Core::DiagnosticGroup data;
    data.insert(QStringLiteral("Endpoint"), endpoint.toString());
    data.insert(QStringLiteral("Response"),
                status ? std::optional<QString>(Platform::Http::ToString(*status)) : std::nullopt);
    co_return data;
}

// ---- the request road

namespace {

using Data::Pictures::PictureProviderDirection;

// A fragment of the raw reply, beginning inside a key, so it is searched for as plain text before
// the reply is parsed as JSON.
const QString DemandSourceError = QStringLiteral(R"(code":2040,"msg":"Demand source returns error)");
const QString FallbackCulture = QStringLiteral("en-US");

// Minutes from the start to one second after the end.
double SpanMinutes(const Data::Pictures::IPicture& picture) {
    return double(picture.CreateDate().msecsTo(picture.ExpireDate().addSecs(1))) / 60000.0;
}

} // namespace

// The working data of one GetPictureAsync call. FetchAsync gets it by reference and writes the
// last request and reply into it, so the caller can still report them after an exception.
struct WinSpotlightPictureProvider::Fetch {
    bool current = false;
    PictureProviderDirection direction = PictureProviderDirection::Current;
    bool force = false;
    Core::Enums::NetworkConstraint networkConstraint = Core::Enums::NetworkConstraint::Default;
    QSizeF optimalSize;
    std::shared_ptr<WinSpotlightPicture> stored;
    // Length of the stored picture's display period in minutes; 0 when nothing is stored.
    double span = 0;
    QString answer;
    std::optional<QUrl> requestUri;
};

WinSpotlightPictureProvider::WinSpotlightPictureProvider()
    : semaphore_(std::make_unique<Core::Threading::SafeSemaphore>(1, 1, SemaphoreName)) {}

WinSpotlightPictureProvider::~WinSpotlightPictureProvider() { Dispose(); }

// A repeated call does nothing, so the destructor may follow an explicit call. The container is
// created by the first fetch and may still be null here.
void WinSpotlightPictureProvider::Dispose() {
    if (isDisposed_) return;
    semaphore_->Dispose();
    pictures_.clear();
    if (dataContainer_) dataContainer_->Dispose();
    isDisposed_ = true;
}

QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> WinSpotlightPictureProvider::GetCurrentPictureAsync() {
    return GetPictureAsync(PictureProviderDirection::Current, false, Core::Enums::NetworkConstraint::Default);
}

QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> WinSpotlightPictureProvider::GetCurrentPictureAsync(bool force) {
    return GetPictureAsync(PictureProviderDirection::Current, force, Core::Enums::NetworkConstraint::Default);
}

QCoro::Task<bool> WinSpotlightPictureProvider::CheckAvailabilityAsync() {
    auto test = IsServiceAvailableAsync();
    const bool available = co_await std::move(test);
    co_return available;
}

// Next moves towards the present and Previous away from it: from position 2, Next gives 1 and
// Previous gives 3. Current leaves the position alone but still recomputes both flags.
void WinSpotlightPictureProvider::UpdateCacheIndex(PictureProviderDirection direction) {
    if (direction == PictureProviderDirection::Next) --cacheIndex_;
    else if (direction != PictureProviderDirection::Current) ++cacheIndex_;
    // Next at position 0 would give -1; it stays at the current picture instead.
    if (cacheIndex_ < 0) cacheIndex_ = 0;
    // The limit only switches the flag off; the position itself is not capped.
    isPreviousPictureAvailable_ = cacheIndex_ < MaxCacheIndex;
    isNextPictureAvailable_ = cacheIndex_ > 0;
}

QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>>
WinSpotlightPictureProvider::GetPictureAsync(PictureProviderDirection direction, bool force,
                                             Core::Enums::NetworkConstraint networkConstraint) {
    using Result = std::shared_ptr<Data::Pictures::IPicture>;
    auto wait = semaphore_->WaitOneAsync(SemaphoreTimeoutMs);
    const bool held = co_await std::move(wait);
    // After a time-out the road goes on; it gives back only what it took.
    struct Release {
        Core::Threading::SafeSemaphore* semaphore;
        bool held;
        // Runs on every way out of the coroutine, early returns and exceptions included. The
        // semaphore belongs to the provider, which must therefore outlive the call.
        ~Release() {
            if (held) semaphore->Release();
        }
    } release{semaphore_.get(), held};

    auto* settings = Data::Settings::WinSpotlightSettingsContainer();
    Fetch fetch;
    fetch.direction = direction;
    fetch.force = force;
    fetch.networkConstraint = networkConstraint;
    fetch.optimalSize = settings->OptimalPictureSize();
    UpdateCacheIndex(direction);
    // Stepping forward from position 1 to 0 arrives at the current picture, so it takes the same
    // path as a direct request for it.
    fetch.current = direction == PictureProviderDirection::Current ||
                    (direction == PictureProviderDirection::Next && cacheIndex_ == 0);
    // Null when nothing is stored or the stored picture is of another type; both are then treated
    // as having no current picture.
    fetch.stored = std::dynamic_pointer_cast<WinSpotlightPicture>(settings->CurrentImage());
    const auto stored = fetch.stored;

    // The stored picture is reused only while it is unexpired and was made for today's optimal
    // size; a changed display size forces the longer path.
    if (fetch.current && stored && stored->OptimalPictureSize() == fetch.optimalSize && !stored->IsExpired()) {
        if (force) {
            // This runs before the try block, so an exception from the refresh reaches the caller
            // instead of being reported below.
            auto refresh = stored->InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr(), true, false, false);
            co_await std::move(refresh);
        }
        Result result = stored;
        co_return result;
    }
    if (!Core::Device::IsNetworkAvailable(networkConstraint)) {
        // Without a permitted network the stored picture is returned even if expired or of another
        // size, and may be null; earlier pictures are simply not given.
        Result result = fetch.current ? Result(stored) : Result();
        co_return result;
    }
    if (stored) fetch.span = SpanMinutes(*stored);

    try {
        const int count = int(pictures_.size());
        // A fetch is needed when the list is empty, or when a step back lands one place past its
        // end: position 4 with 3 pictures held. Next never fetches, as it goes back over pictures
        // already received.
        const bool needed = (direction != PictureProviderDirection::Next && pictures_.empty()) ||
                            (count == cacheIndex_ - 1 && !fetch.current && direction != PictureProviderDirection::Next);
        if (needed) {
            auto passes = FetchAsync(fetch);
            co_await std::move(passes);
        }

        if (pictures_.empty()) co_return Result();
        // The fetch brought nothing for this position, so the history ends here. The flag holds
        // until the next UpdateCacheIndex works it out again.
        if (cacheIndex_ > int(pictures_.size())) {
            isPreviousPictureAvailable_ = false;
            co_return Result();
        }
        std::shared_ptr<WinSpotlightPicture> picture;
        if (cacheIndex_ == 0) {
            // The current picture is taken out of the list, copied before the erase so that it
            // stays alive. Earlier pictures stay in the list, position n at index n - 1, so they
            // can be visited again.
            picture = pictures_.front();
            pictures_.erase(pictures_.begin());
        } else {
            picture = pictures_[std::size_t(cacheIndex_ - 1)];
        }
        // Earlier pictures are returned without being downloaded, stored as current or recorded as
        // used.
        if (!fetch.current) {
            Result result = picture;
            co_return result;
        }

        // The same picture: same file (the name carries the size) and same end date.
        if (stored && picture->FileName() == stored->FileName() && picture->ExpireDate() == stored->ExpireDate()) {
            if (force) {
                auto refresh =
                    stored->InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr(), true, false, false);
                co_await std::move(refresh);
            }
            // The stored object is returned rather than its new twin, so the settings and the
            // used-picture record stay untouched.
            Result result = stored;
            co_return result;
        }
        // Reached with the same file name only when the end date differs: the picture was offered
        // again for another period, and the hint carries over.
        if (stored && stored->FileName() == picture->FileName())
            picture->SetHasNotificationHint(stored->HasNotificationHint());
        auto download = picture->InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr(), true, false, false);
        const auto file = co_await std::move(download);
        // Without a file nothing is stored or recorded, so the old current picture stays in the
        // settings.
        if (!file) co_return Result();
        settings->SetCurrentImage(picture);
        // FetchAsync creates the container before it adds a picture. Recording the ids here is
        // what lets later fetches of a current picture skip this one.
        auto record = dataContainer_->AddUsedPicturesAsync(picture->PictureIds());
        co_await std::move(record);
        if (stored) {
            auto clean = CleanCacheAsync(Data::Pictures::PictureType::WindowsSpotlight);
            co_await std::move(clean);
        }
        Result result = picture;
        co_return result;
    } catch (const Core::Exceptions::HttpDownloadException& e) {
        // Download failures have a code of their own; everything else, including the exceptions
        // FetchAsync throws itself, goes to the handler below.
        Core::StringProperties properties{{QStringLiteral("Direction"), Platform::EnumName(direction)},
                                          {QStringLiteral("Force"), Platform::BooleanText(force)},
                                          {QStringLiteral("JSON"), fetch.answer}};
        Core::Telemetry::TrackException(e, Core::Enums::ExceptionCode::SPR001, QString(), &properties);
    } catch (...) {
        Core::StringProperties properties{
            {QStringLiteral("Direction"), Platform::EnumName(direction)},
            {QStringLiteral("RequestUri"), fetch.requestUri ? fetch.requestUri->toString() : QString()},
            {QStringLiteral("Force"), Platform::BooleanText(force)},
            {QStringLiteral("JSON"), fetch.answer}};
        Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::SPR002, QString(),
                                        &properties);
    }
    // Reached only after a reported failure, so callers get null both for an error and for having
    // no picture.
    co_return Result();
}

// Asks until a pass yields a new picture or the passes run out. Pictures are appended to pictures_
// and never returned, so the caller must look there afterwards.
QCoro::Task<> WinSpotlightPictureProvider::FetchAsync(Fetch& fetch) {
    int passes = 0;
    int examined = 0;
    int used = 0;
    bool resetDone = false;
    QString culture = GetRegionalCultureName();
    if (!dataContainer_) dataContainer_ = Data::DataContainers::WinSpotlightProviderDataContainer::Create();
    while (passes < PassesPerFetch) {
        // Each pass draws its placement afresh, so repeated passes can be offered different
        // pictures.
        fetch.requestUri = PlacementAddress(DrawPlacementId(), culture);
        auto get = Core::Helpers::HttpHelper::GetJsonStringAsync(*fetch.requestUri, 3, fetch.networkConstraint);
        fetch.answer = co_await std::move(get);
        // Asked once more in the service's own culture, uncounted; only once,
        // since the culture is then "en-US".
        if (fetch.answer.contains(DemandSourceError, Qt::CaseInsensitive) && culture != FallbackCulture) {
            // The comparison is case-sensitive, so even the table's "EN-US" gets this one retry as
            // "en-US". The culture then stays for the remaining passes.
            culture = FallbackCulture;
            continue;
        }
        // A reply that is not valid JSON throws here and ends the fetch; GetPictureAsync reports
        // it with the reply text.
        const auto answer = nlohmann::ordered_json::parse(fetch.answer.toStdString());
        const auto received = Parse(answer, fetch.optimalSize);
        bool found = false;
        for (const auto& picture : received) {
            ++examined;
            bool seen = false;
            // Only a current picture must be new to the user; earlier ones may have been shown
            // before.
            if (fetch.current) {
                auto test = dataContainer_->IsPicturesAlreadyUsedAsync(picture->PictureIds());
                seen = co_await std::move(test);
            }
            if (seen) ++used;
            // The same address can come back from another placement or pass. Such a picture counts
            // as examined but not as used, so it also holds off the reset below.
            const bool listed = std::any_of(pictures_.begin(), pictures_.end(), [&](const auto& other) {
                return other->PictureUri() == picture->PictureUri();
            });
            if (seen || listed) continue;
            if (!fetch.current) {
                if (!fetch.stored)
                    throw Platform::InvalidOperationException(
                        QStringLiteral("Earlier pictures need a current picture to count back from."));
                // A stored picture without a usable period lends no length, so the first listed
                // picture's period is used instead.
                if (fetch.span <= 0 && !pictures_.empty()) fetch.span = SpanMinutes(*pictures_.front());
                // Counts whole periods back from the stored picture's start: a span of 1440
                // minutes at position 2 gives a start 172800 seconds, or two days, earlier.
                const QDateTime start =
                    Core::Extensions::SafeAddSeconds(fetch.stored->CreateDate(), -fetch.span * cacheIndex_ * 60.0);
                picture->OverrideStartDate(start);
                // Ends one second before the next period starts, matching the second SpanMinutes
                // adds: 1440 minutes give 86399 seconds.
                picture->OverrideEndDate(Core::Extensions::SafeAddSeconds(start, fetch.span * 60.0 - 1.0));
            }
            pictures_.push_back(picture);
            found = true;
        }
        // A find adds all 20 passes at once, which ends the loop; an empty pass adds one.
        passes += found ? PassesPerFetch : 1;
        // Everything offered was shown before: forget the shown pictures once
        // and ask again; a second round without anything new gives up.
        if (fetch.current && passes >= PassesPerFetch && examined > 0 && examined == used) {
            if (resetDone)
                throw Platform::InvalidOperationException(
                    QStringLiteral("The service offered no new picture, even after the shown ones were forgotten."));
            auto reset = dataContainer_->ResetAlreadyUsedPicturesAsync();
            co_await std::move(reset);
            resetDone = true;
            // Grants a full new set of passes. The two counters are not cleared, but being equal
            // now, they stay equal only if every later picture is used as well.
            passes = 0;
        }
    }
    // Fails only if no pass brought a single picture. If all were merely listed already, it
    // returns quietly and the caller finds its position past the end.
    if (pictures_.empty() && examined == 0)
        throw Platform::InvalidOperationException(QStringLiteral("The service answered without any picture."));
}

const FormatTable& WinSpotlightPictureProvider::Formats() {
    static const FormatTable formats{
        {"135x240", 135, 240},   {"180x320", 180, 320},     {"225x400", 225, 400},   {"240x135", 240, 135},
        {"270x480", 270, 480},   {"320x180", 320, 180},     {"360x640", 360, 640},   {"400x225", 400, 225},
        {"450x800", 450, 800},   {"480x270", 480, 270},     {"576x1024", 576, 1024}, {"640x360", 640, 360},
        {"720x1280", 720, 1280}, {"800x450", 800, 450},     {"1024x576", 1024, 576}, {"1080x1920", 1080, 1920},
        {"1280x720", 1280, 720}, {"1920x1080", 1920, 1080},
    };
    return formats;
}

// Its one entry pairs a portrait size absent from Formats() with one that is present.
const FormatAliasTable& WinSpotlightPictureProvider::FormatAliases() {
    static const FormatAliasTable aliases{
        {PictureFormat("1440x2560", 1440, 2560), PictureFormat("1080x1920", 1080, 1920)},
    };
    return aliases;
}

QSizeF WinSpotlightPictureProvider::GetOptimalSize(const QSizeF& displaySize) {
    return PictureProviderBase::GetOptimalSize(Formats(), FormatAliases(), displaySize);
}

Platform::Storage::StorageFolderPtr WinSpotlightPictureProvider::StorageFolder() {
    // Built on the first call, so the path is read from the settings only once per process.
    static PictureFolder folder(Data::Settings::GeneralSettingsContainer()->WinSpotlightPicturesRootDirectoryPath(),
                                Core::Enums::ExceptionCode::SPR004);
    return folder.Get();
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
