#include "imaging/providers/WinSpotlightPictureProvider.h"

#include "data/Settings.h"
#include "imaging/providers/PictureFolder.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Data::Pictures::PictureFormat;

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
    static PictureFolder folder(Data::Settings::GeneralSettingsContainer()->WinSpotlightPicturesRootDirectoryPath(),
                                Core::Enums::ExceptionCode::SPR004);
    return folder.Get();
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
