#include "imaging/providers/BingPictureProvider.h"

#include <mutex>

#include "BuildConfig.h"
#include "core/Device/Device.h"
#include "imaging/providers/BingMarkets.h"
#include "data/Settings.h"
#include "imaging/providers/PictureFolder.h"
#include "platform/Locale.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Data::Pictures::PictureFormat;

namespace {

std::mutex g_hostLock;
QString& HostValue() {
    static QString host = QString::fromUtf8(BuildConfig::BingHost);
    return host;
}

} // namespace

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
