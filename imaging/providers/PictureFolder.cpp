#include "imaging/providers/PictureFolder.h"

#include <QDir>
#include <QFileInfo>

#include "core/Storage/ItemName.h"
#include "core/Telemetry.h"
#include "platform/Storage/KnownFolders.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Platform::Storage::StorageFolder;
using Platform::Storage::StorageFolderPtr;

StorageFolderPtr PictureFolder::Get() {
    std::lock_guard lock(lock_);
    try {
        // The folder is looked at on every use: one the user or a clean-up
        // removed while the program ran is made again, not written to in vain.
        if (folder_ && QFileInfo(folder_->Path()).isDir()) return folder_;
        Core::Storage::ValidateItemName(name_);
        const auto local = Platform::Storage::ApplicationFolders::LocalFolder();
        const QString path = local->Path() + u'/' + name_;
        // Made here rather than awaited: the getter is synchronous and may run
        // on a thread without an event loop. Opening checks what is there.
        QDir(local->Path()).mkdir(name_);
        auto opened = StorageFolder::GetFolderFromPath(path);
        // The same folder made again keeps the object its users hold.
        if (!folder_ || QDir::cleanPath(folder_->Path()) != QDir::cleanPath(opened->Path())) folder_ = opened;
        return folder_;
    } catch (...) {
        folder_.reset();
        Core::Telemetry::TrackException(std::current_exception(), failureCode_);
        return nullptr;
    }
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
