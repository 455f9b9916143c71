/*
 * Checks who owns the provider a picture hands out: a read asks the installed factory for one, and
 * the provider is disposed when its last holder lets go. The test's factory records the type and
 * target it is asked for and returns providers that count their disposals in a variable of the
 * test. The factory is shared by all pictures, so the fixture takes it out after a test; the
 * second test depends on none being installed.
 */
#include <gtest/gtest.h>

#include "PictureKindsSupport.h"
#include "core/Storage/WindowsFile.h"
#include "data/Pictures/IPictureProvider.h"
#include "platform/Exception.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::Fixture;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureType;
using Imaging::Pictures::PictureBase;

namespace {

// Stands for a provider holding its named lock: counts what it is asked.
class CountingProvider final : public Data::Pictures::IPictureProvider {
public:
    explicit CountingProvider(int& disposals) : disposals_(disposals) {}
    // The destructor does not count, so a higher number shows that Dispose itself was called on
    // release.
    void Dispose() override { ++disposals_; }
    Data::Pictures::PictureType PictureType() const override { return Data::Pictures::PictureType::Bing; }
    bool IsPreviousPictureAvailable() const override { return false; }
    bool IsNextPictureAvailable() const override { return false; }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync() override {
        co_return std::shared_ptr<Data::Pictures::IPicture>();
    }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync(bool) override {
        co_return std::shared_ptr<Data::Pictures::IPicture>();
    }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>>
    GetPictureAsync(Data::Pictures::PictureProviderDirection, bool, Core::Enums::NetworkConstraint) override {
        co_return std::shared_ptr<Data::Pictures::IPicture>();
    }
    QCoro::Task<> CleanCacheAsync(Data::Pictures::PictureType) override { co_return; }
    QCoro::Task<> UsePictureAsAsync(PersonalizationTarget, Data::Pictures::PictureType) override { co_return; }
    QCoro::Task<bool> CheckAvailabilityAsync() override { co_return false; }

private:
    int& disposals_;
};

class PictureProviderHandleTest : public ::testing::Test {
protected:
    // The factory refers to local variables of the test body, so it must not stay installed for a
    // later test.
    void TearDown() override { PictureBase::SetProviderFactory(nullptr); }
};

} // namespace

TEST_F(PictureProviderHandleTest, EachReadGivesAProviderDisposedWhenLetGo) {
    Brightmere::Test::TempHome home;
    int made = 0, disposals = 0;
    std::vector<std::pair<PictureType, PersonalizationTarget>> asked;
    PictureBase::SetProviderFactory([&](PictureType type, PersonalizationTarget target) {
        ++made;
        asked.emplace_back(type, target);
        return std::make_shared<CountingProvider>(disposals);
    });
    const QString path = home.MakeDir("pictures") + "/a.jpg";
    // The file is empty, so making a local picture and reading its provider must work without
    // decoding an image.
    QFile(path).open(QIODevice::WriteOnly);
    const std::shared_ptr<Data::Pictures::IPicture> pictures[] = {
        std::make_shared<Imaging::Pictures::BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080)),
        std::make_shared<Imaging::Pictures::WinSpotlightPicture>(Fixture("spotlight_item.json"), QSizeF(1920, 1080)),
        std::make_shared<Imaging::Pictures::LocalPicture>(
            std::make_shared<Core::Storage::WindowsFile>(Platform::Storage::StorageFile::GetFileFromPath(path)),
            QSizeF(1920, 1080), PersonalizationTarget::Lockscreen),
    };
    for (const auto& picture : pictures) {
        const int before = disposals;
        {
            auto provider = picture->Provider();
            ASSERT_TRUE(provider);
            auto kept = provider; // a second holder keeps it
            provider.reset();
            EXPECT_EQ(disposals, before);
        }
        // Leaving the block drops the last holder; the count must rise by exactly one, so a second
        // Dispose would show too.
        EXPECT_EQ(disposals, before + 1);
    }
    // One read for each of the three pictures: building a picture asks for no provider.
    EXPECT_EQ(made, 3);
    // The local picture was made for Lockscreen, yet its request carries None like the others.
    const std::vector<std::pair<PictureType, PersonalizationTarget>> expected{
        {PictureType::Bing, PersonalizationTarget::None},
        {PictureType::WindowsSpotlight, PersonalizationTarget::None},
        {PictureType::Local, PersonalizationTarget::None}};
    EXPECT_EQ(asked, expected);
}

TEST_F(PictureProviderHandleTest, WithoutProvidersNoneIsMade) {
    const Imaging::Pictures::BingPicture picture(Fixture("bing_image.json"), QSizeF(1920, 1080));
    EXPECT_THROW(picture.Provider(), Platform::NotImplementedException);
}
