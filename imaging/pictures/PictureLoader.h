#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <functional>
#include <memory>
#include <optional>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Pictures/PictureFormat.h"
#include "platform/SettingsValue.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

// The imaging layer's factory of pictures and providers: stored records back
// into picture kinds, a user's file into a local picture, the four factories
// the data layer's loader forwards to, and the one way to a source's provider.
class PictureLoader {
public:
    // Local needs a target (NotImplementedException without); another type is
    // an ArgumentOutOfRangeException ("pictureType").
    static std::shared_ptr<Data::Pictures::IPictureProvider> GetProvider(Data::Pictures::PictureType pictureType);
    static std::shared_ptr<Data::Pictures::IPictureProvider>
    GetProvider(Data::Pictures::PictureType pictureType, std::optional<Data::Enums::PersonalizationTarget> target);

    // Replaces the providers made (after the checks above); tests put their
    // own. Without one, each call makes a new provider of the type.
    using ProviderFactory = std::function<std::shared_ptr<Data::Pictures::IPictureProvider>(
        Data::Pictures::PictureType, std::optional<Data::Enums::PersonalizationTarget>)>;
    static void SetProviderFactory(ProviderFactory factory);

    // The kind the record's "PictureType" names, built from the record. A
    // missing key is a KeyNotFoundException, an unknown number an
    // ArgumentOutOfRangeException ("data"); the kinds' own failures pass on.
    static std::shared_ptr<Data::Pictures::IPicture> LoadPicture(const Platform::CompositeValue& data);
    // ArgumentNullException for no file ("file") or a 0 x 0 size ("displaySize").
    static std::shared_ptr<Data::Pictures::IPicture> CreateLocalPicture(Platform::Storage::StorageFilePtr file,
                                                                        const QSizeF& displaySize,
                                                                        Data::Enums::PersonalizationTarget target);
    // Saves the source's current picture into its auto-save folder; false
    // without one and on any failure (reported, THR001). Never fails.
    static QCoro::Task<bool> CopyDailyPictureInLocalStorageAsync(Data::Pictures::PictureType type);

    // ---- the data layer's factories

    static Data::Pictures::PictureFormat GetFormat(const QString& key);
    // Null for no record; a record without "PictureType" is an
    // ArgumentNullException ("data").
    static std::shared_ptr<Data::Pictures::IPicture>
    LoadStoredPicture(const std::optional<Platform::CompositeValue>& data);
    // The same, and null when the record holds another kind.
    static std::shared_ptr<Data::Pictures::IPicture>
    LoadStoredTypedPicture(const std::optional<Platform::CompositeValue>& data, Data::Pictures::PictureType type);
    // Puts the four factories into the data layer's loader.
    static void InstallDataLoaderFactories();
};

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
