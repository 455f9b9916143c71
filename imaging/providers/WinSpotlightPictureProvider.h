#pragma once
#include <QCoroTask>
#include <QSizeF>

#include "imaging/providers/PictureProviderBase.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

// The provider of the Windows Spotlight placement service.
class WinSpotlightPictureProvider : public PictureProviderBase {
public:
    // After a change of the optimal size: fits the source's and the targets'
    // usable pictures again and shows them again.
    virtual QCoro::Task<> UpdateLocalCache(QSizeF size);

    static const FormatTable& Formats();
    static const FormatAliasTable& FormatAliases();
    // GetOptimalSize over the Spotlight tables.
    static QSizeF GetOptimalSize(const QSizeF& displaySize);

    // The "WinSpotlight" folder of the local folder, or null when it cannot be had.
    static Platform::Storage::StorageFolderPtr StorageFolder();
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
