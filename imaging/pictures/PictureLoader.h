#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Pictures/PictureEnums.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

// The one way to a source's provider: a new one at every call, which the
// caller disposes.
class PictureLoader {
public:
    // Local needs a target (NotImplementedException without); another type is
    // an ArgumentOutOfRangeException ("pictureType").
    static std::shared_ptr<Data::Pictures::IPictureProvider> GetProvider(Data::Pictures::PictureType pictureType);
    static std::shared_ptr<Data::Pictures::IPictureProvider> GetProvider(
        Data::Pictures::PictureType pictureType, std::optional<Data::Enums::PersonalizationTarget> target);

    // Makes the providers; until the sources' request roads are in, none is
    // made (NotImplementedException). Tests put their own.
    using ProviderFactory = std::function<std::shared_ptr<Data::Pictures::IPictureProvider>(
        Data::Pictures::PictureType, std::optional<Data::Enums::PersonalizationTarget>)>;
    static void SetProviderFactory(ProviderFactory factory);
};

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
