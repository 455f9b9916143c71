#include "imaging/providers/LocalPictureProvider.h"

#include "imaging/providers/PictureFolder.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

Platform::Storage::StorageFolderPtr LocalPictureProvider::StorageFolder() {
    static PictureFolder folder(QStringLiteral("LocalPic"), Core::Enums::ExceptionCode::LRP002);
    return folder.Get();
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
