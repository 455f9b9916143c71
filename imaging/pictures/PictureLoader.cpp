#include "imaging/pictures/PictureLoader.h"

#include <mutex>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Data::Pictures::PictureType;

namespace {
std::mutex g_mutex;
PictureLoader::ProviderFactory g_factory;
} // namespace

void PictureLoader::SetProviderFactory(ProviderFactory factory) {
    std::lock_guard lock(g_mutex);
    g_factory = std::move(factory);
}

std::shared_ptr<Data::Pictures::IPictureProvider> PictureLoader::GetProvider(PictureType pictureType) {
    return GetProvider(pictureType, std::nullopt);
}

std::shared_ptr<Data::Pictures::IPictureProvider> PictureLoader::GetProvider(
    PictureType pictureType, std::optional<Data::Enums::PersonalizationTarget> target) {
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
        factory = g_factory;
    }
    if (!factory) throw Platform::NotImplementedException();
    return factory(pictureType, target);
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
