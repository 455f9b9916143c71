#include "imaging/providers/PictureFolder.h"

#include <QDir>

#include "core/Storage/ItemName.h"
#include "core/Telemetry.h"
#include "platform/Storage/KnownFolders.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Platform::Storage::StorageFolder;
using Platform::Storage::StorageFolderPtr;

StorageFolderPtr PictureFolder::Get() {
    if (obtained_.load(std::memory_order_acquire)) return folder_;
    std::lock_guard lock(lock_);
    if (obtained_.load(std::memory_order_relaxed)) return folder_;
    try {
        Core::Storage::ValidateItemName(name_);
        const auto local = Platform::Storage::ApplicationFolders::LocalFolder();
        // Made here rather than awaited: the getter is synchronous and may run
        // on a thread without an event loop. Opening checks what is there.
        QDir(local->Path()).mkdir(name_);
        folder_ = StorageFolder::GetFolderFromPath(local->Path() + u'/' + name_);
        obtained_.store(true, std::memory_order_release);
        return folder_;
    } catch (...) {
        folder_.reset();
        Core::Telemetry::TrackException(std::current_exception(), failureCode_);
        return nullptr;
    }
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
