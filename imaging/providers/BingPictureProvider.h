#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>

#include "data/Pictures/PictureEnums.h"
#include "imaging/providers/PictureProviderBase.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

// The provider of the daily picture archive.
class BingPictureProvider : public PictureProviderBase {
public:
    // After a change of the optimal size: fits the source's and the targets'
    // recent pictures again and shows them again.
    virtual QCoro::Task<> UpdateLocalCacheAsync(QSizeF size);

    // The archive's sizes; order matters (fall-backs walk it downwards).
    static const FormatTable& Formats();
    static const FormatAliasTable& FormatAliases();

    // The "Bing" folder of the local folder, or null when it cannot be had.
    static Platform::Storage::StorageFolderPtr StorageFolder();

    // The archive's host for requests and relative picture addresses: the
    // default host until the China-region fall-back replaces it.
    static QString Host();
    static void SetHost(const QString& host);
    static QString DefaultHost();
    static QString ChinaHost();

    // The market asked for a regional choice; Auto (and an unknown value)
    // follows the user's content language, then the current culture.
    static QString GetRegionalCultureName(Data::Pictures::BingRegionalSource source);
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
