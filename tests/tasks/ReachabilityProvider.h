/*
 * Stands in for a picture source with a fixed type and a fixed answer on whether its service can
 * be reached, both given at construction. The availability check returns that answer, while the
 * picture requests finish without a picture and the remaining operations do nothing.
 */
#pragma once
#include <memory>

#include "data/Pictures/IPicture.h"
#include "data/Pictures/IPictureProvider.h"

namespace Brightmere::Test {

// A source whose service answers as the case says; the rest is never asked.
class ReachabilityProvider final : public Quorvel::BrightmereApp::Data::Pictures::IPictureProvider {
    using PictureKind = Quorvel::BrightmereApp::Data::Pictures::PictureType;
    using PicturePtr = std::shared_ptr<Quorvel::BrightmereApp::Data::Pictures::IPicture>;

public:
    ReachabilityProvider(PictureKind type, bool reachable) : type_(type), reachable_(reachable) {}
    void Dispose() override {}
    PictureKind PictureType() const override { return type_; }
    bool IsPreviousPictureAvailable() const override { return false; }
    bool IsNextPictureAvailable() const override { return false; }
    QCoro::Task<PicturePtr> GetCurrentPictureAsync() override { co_return NoPicture(); }
    QCoro::Task<PicturePtr> GetCurrentPictureAsync(bool) override { co_return NoPicture(); }
    QCoro::Task<PicturePtr> GetPictureAsync(Quorvel::BrightmereApp::Data::Pictures::PictureProviderDirection, bool,
                                            Quorvel::BrightmereApp::Core::Enums::NetworkConstraint) override {
        co_return NoPicture();
    }
    QCoro::Task<> CleanCacheAsync(PictureKind) override { co_return; }
    QCoro::Task<> UsePictureAsAsync(Quorvel::BrightmereApp::Data::Enums::PersonalizationTarget, PictureKind) override {
        co_return;
    }
    // The coroutine has nothing to wait for, so the stored answer comes back without any network
    // access.
    QCoro::Task<bool> CheckAvailabilityAsync() override { co_return reachable_; }

private:
    // An empty pointer, shared by all three picture requests, so a caller that does ask for a
    // picture must be ready for null.
    static PicturePtr NoPicture() { return {}; }
    PictureKind type_;
    bool reachable_;
};

} // namespace Brightmere::Test
