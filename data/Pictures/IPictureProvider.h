#pragma once
#include <QCoroTask>
#include <memory>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/ForwardTypes.h"
#include "data/Pictures/PictureEnums.h"

namespace Quorvel::BrightmereApp::Data::Pictures {

class IPicture;

// A source of pictures of one kind. Dispose releases what the provider holds
// across processes (its named lock).
class IPictureProvider {
public:
    virtual ~IPictureProvider() = default;
    virtual void Dispose() = 0;

    virtual Pictures::PictureType PictureType() const = 0;
    virtual bool IsPreviousPictureAvailable() const = 0;
    virtual bool IsNextPictureAvailable() const = 0;
    // Null when there is no picture.
    virtual QCoro::Task<std::shared_ptr<IPicture>> GetCurrentPictureAsync() = 0;
    virtual QCoro::Task<std::shared_ptr<IPicture>> GetCurrentPictureAsync(bool force) = 0;
    virtual QCoro::Task<std::shared_ptr<IPicture>>
    GetPictureAsync(PictureProviderDirection direction, bool force,
                    Core::Enums::NetworkConstraint networkConstraint) = 0;
    virtual QCoro::Task<> CleanCacheAsync(Pictures::PictureType pictureType) = 0;
    virtual QCoro::Task<> UsePictureAsAsync(Enums::PersonalizationTarget target, Pictures::PictureType pictureType) = 0;
    virtual QCoro::Task<bool> CheckAvailabilityAsync() = 0;
};

} // namespace Quorvel::BrightmereApp::Data::Pictures
