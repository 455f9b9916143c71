#pragma once
#include <QCoroTask>
#include <QSizeF>

#include "imaging/providers/PictureProviderBase.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

// The provider of the next picture from the user's folders for one target.
class LocalPictureProvider : public PictureProviderBase {
public:
    // After a change of the display size: fits the targets' local pictures
    // again and shows them again.
    static QCoro::Task<> UpdateLocalCacheAsync(QSizeF size);

    // The "LocalPic" folder of the local folder, or null when it cannot be had.
    static Platform::Storage::StorageFolderPtr StorageFolder();
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
