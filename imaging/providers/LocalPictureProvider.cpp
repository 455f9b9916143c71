#include "imaging/providers/LocalPictureProvider.h"

#include "data/Settings.h"
#include "imaging/providers/PictureFolder.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

Platform::Storage::StorageFolderPtr LocalPictureProvider::StorageFolder() {
    static PictureFolder folder(Data::Settings::GeneralSettingsContainer()->LocalPicturesRootDirectoryPath(),
                                Core::Enums::ExceptionCode::LRP002);
    return folder.Get();
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
