#pragma once
#include <QString>
#include <mutex>

#include "core/Enums/ExceptionCode.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

// One source's picture folder in the local folder: made (or opened) on first
// use and kept, and made again at the next use when it has gone from the
// disk. A failure is reported with the source's code and gives null; the next
// call tries again.
class PictureFolder {
public:
    PictureFolder(QString name, Core::Enums::ExceptionCode failureCode)
        : name_(std::move(name)), failureCode_(failureCode) {}
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // Blocks the calling thread while the folder is made.
    Platform::Storage::StorageFolderPtr Get();

private:
    const QString name_;
    const Core::Enums::ExceptionCode failureCode_;
    std::mutex lock_;
    Platform::Storage::StorageFolderPtr folder_; // under lock_
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
