/*
 * Turns a picture type or stored picture data into the matching Bing, Windows Spotlight or local
 * object. Providers come from a replaceable factory, kept in a global behind a mutex, or from the
 * built-in classes when none is set. Stored data passes a check for its type entry before a
 * picture is built from it, and the entry points differ in whether absent or mismatched data gives
 * null or throws. InstallDataLoaderFactories hands these functions to the loader of the data
 * layer, so it has to run before that loader's actions can lead here.
 */
#include "imaging/pictures/PictureLoader.h"

#include <mutex>

#include "core/Storage/WindowsFile.h"
#include "core/Telemetry.h"
#include "data/Pictures/PictureLoader.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/pictures/BingPicture.h"
#include "imaging/pictures/LocalPicture.h"
#include "imaging/pictures/WinSpotlightPicture.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Data::Pictures::IPicture;
using Data::Pictures::PictureType;
using Platform::CompositeValue;

namespace {

const QString TypeKey = QStringLiteral("PictureType");

std::mutex g_mutex;
// Guarded by g_mutex; empty means the built-in providers are used.
PictureLoader::ProviderFactory g_factory;

// A missing entry and an entry holding no value are treated alike.
bool HasType(const CompositeValue& data) {
    const auto it = data.find(TypeKey);
    return it != data.end() && !it->second.isNone();
}

} // namespace

// Replaces the factory for later GetProvider calls; passing an empty one brings the built-in
// providers back.
void PictureLoader::SetProviderFactory(ProviderFactory factory) {
    std::lock_guard lock(g_mutex);
    g_factory = std::move(factory);
}

// Suits the online types only: without a target, Local throws NotImplementedException.
std::shared_ptr<Data::Pictures::IPictureProvider> PictureLoader::GetProvider(PictureType pictureType) {
    return GetProvider(pictureType, std::nullopt);
}

std::shared_ptr<Data::Pictures::IPictureProvider>
PictureLoader::GetProvider(PictureType pictureType, std::optional<Data::Enums::PersonalizationTarget> target) {
    // The arguments are checked before the factory is consulted, so a custom factory never
    // receives an unknown type or Local without a target.
    switch (pictureType) {
    case PictureType::Bing:
    case PictureType::WindowsSpotlight: break;
    case PictureType::Local:
        if (!target) throw Platform::NotImplementedException();
        break;
    default: throw Platform::ArgumentOutOfRangeException(QStringLiteral("pictureType"));
    }
    ProviderFactory factory;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock and called outside it. A factory that itself calls GetProvider or
        // SetProviderFactory would otherwise lock the same mutex twice.
        factory = g_factory;
    }
    if (factory) return factory(pictureType, target);
    // A new provider at every call: the caller owns and disposes it.
    switch (pictureType) {
    case PictureType::Bing: return std::make_shared<Providers::BingPictureProvider>();
    case PictureType::WindowsSpotlight: return std::make_shared<Providers::WinSpotlightPictureProvider>();
    // Only Local gets this far, and the first switch has made sure that it has a target.
    default: return std::make_shared<Providers::LocalPictureProvider>(*target);
    }
}

// Expects data with a type and throws KeyNotFoundException without one. A type outside the three
// known ones passes the switch and ends in the exception below it.
std::shared_ptr<IPicture> PictureLoader::LoadPicture(const CompositeValue& data) {
    if (!HasType(data))
        throw Platform::KeyNotFoundException(QStringLiteral("The stored picture has no \"PictureType\"."));
    switch (PictureBase::StoredPictureType(data)) {
    case PictureType::Bing: return std::make_shared<BingPicture>(data);
    case PictureType::WindowsSpotlight: return std::make_shared<WinSpotlightPicture>(data);
    case PictureType::Local: return std::make_shared<LocalPicture>(data);
    }
    throw Platform::ArgumentOutOfRangeException(QStringLiteral("data"));
}

std::shared_ptr<IPicture> PictureLoader::CreateLocalPicture(Platform::Storage::StorageFilePtr file,
                                                            const QSizeF& displaySize,
                                                            Data::Enums::PersonalizationTarget target) {
    if (!file) throw Platform::ArgumentNullException(QStringLiteral("file"));
    // The size counts as not given when both width and height are zero.
    if (displaySize.width() == 0 && displaySize.height() == 0)
        throw Platform::ArgumentNullException(QStringLiteral("displaySize"));
    return std::make_shared<LocalPicture>(std::make_shared<Core::Storage::WindowsFile>(file), displaySize, target);
}

// Exports the current picture of the given type. The result is false when there is none, when the
// export says so or when something throws; the exception is tracked, not passed on.
QCoro::Task<bool> PictureLoader::CopyDailyPictureInLocalStorageAsync(PictureType type) {
    bool saved = false;
    try {
        const std::shared_ptr<IPicture> picture = Helpers::PictureProviderSettingsHelper::CurrentImage(type);
        if (!picture) co_return false;
        auto exporting = picture->ExportAsync();
        saved = co_await std::move(exporting);
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::THR001);
        saved = false;
    }
    co_return saved;
}

Data::Pictures::PictureFormat PictureLoader::GetFormat(const QString& key) {
    return Helpers::PictureProviderSettingsHelper::GetBingFormatFromKey(key);
}

// No data at all is a normal case and gives null, while data without a type throws
// ArgumentNullException, before LoadPicture could throw its KeyNotFoundException.
std::shared_ptr<IPicture> PictureLoader::LoadStoredPicture(const std::optional<CompositeValue>& data) {
    if (!data) return nullptr;
    if (!HasType(*data)) throw Platform::ArgumentNullException(QStringLiteral("data"));
    return LoadPicture(*data);
}

std::shared_ptr<IPicture> PictureLoader::LoadStoredTypedPicture(const std::optional<CompositeValue>& data,
                                                                PictureType type) {
    if (!data) return nullptr;
    if (!HasType(*data)) throw Platform::ArgumentNullException(QStringLiteral("data"));
    // Any other stored type, known or not, is simply not the picture asked for.
    const Platform::SettingsValue& stored = data->find(TypeKey)->second;
    // The raw number is compared before LoadPicture sees the data, so an unknown type gives null
    // where LoadPicture would throw. Stored Bing data asked for as Local gives null too. The
    // value's kind is tested first, so toInt32 is called only on an Int32.
    if (stored.type() != Platform::SettingsValueType::Int32 || stored.toInt32() != static_cast<std::int32_t>(type))
        return nullptr;
    return LoadPicture(*data);
}

void PictureLoader::InstallDataLoaderFactories() {
    using Data::Pictures::PictureLoader;
    // Inside this function the plain name PictureLoader means the data layer's class; the one of
    // this namespace is reached as Pictures::PictureLoader.
    PictureLoader::GetFormatAction = [](const QString& key) { return Pictures::PictureLoader::GetFormat(key); };
    PictureLoader::LoadPictureAction = [](const std::optional<CompositeValue>& data) {
        return Pictures::PictureLoader::LoadStoredPicture(data);
    };
    PictureLoader::LoadTypedPictureAction = [](const std::optional<CompositeValue>& data, PictureType type) {
        return Pictures::PictureLoader::LoadStoredTypedPicture(data, type);
    };
    PictureLoader::CreateLocalPictureAction = [](Platform::Storage::StorageFilePtr file, const QSizeF& size,
                                                 Data::Enums::PersonalizationTarget target) {
        return Pictures::PictureLoader::CreateLocalPicture(std::move(file), size, target);
    };
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
