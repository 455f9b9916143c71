/*
 * Checks the picture format value type and the static picture loader. A format built from a key
 * alone carries a recognisable empty size, and equality has to hold for that size as well. The
 * loader does no work of its own in these tests: each call goes to a delegate held in a static
 * member, which the tests replace with lambdas that record their arguments. Because those members
 * outlive a single test, the fixture clears them after each one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/Pictures/IPictureProvider.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings/IGeneralSettingsContainer.h"
#include "data/Settings/INetworkSettingsContainer.h"
#include "data/Settings/IOnlineSourceSettingsContainer.h"
#include "data/Settings/IPageStateSettingsContainer.h"
#include "data/Settings/IPictureOverlaySettingsContainer.h"
#include "data/Settings/ITargetSettingsContainer.h"
#include "data/Settings/ITasksSettingsContainer.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Pictures;
using Data::Enums::PersonalizationTarget;
using Platform::CompositeValue;

TEST(PictureFormatTest, ConstructorsKeepKeyAndSize) {
    PictureFormat keyOnly("auto");
    EXPECT_EQ(keyOnly.Key(), "auto");
    EXPECT_TRUE(PictureFormat::IsEmptySize(keyOnly.Size()));
    // The empty size is marked by a negative infinite width. Subtracting two such widths gives
    // NaN, so an equality test built on the difference would report two empty sizes as unequal.
    EXPECT_TRUE(std::isinf(keyOnly.Size().width()) && keyOnly.Size().width() < 0);

    PictureFormat sized("1920x1080", 1920, 1080);
    EXPECT_EQ(sized.Size().width(), 1920);
    EXPECT_EQ(sized.Size().height(), 1080);
    EXPECT_FALSE(PictureFormat::IsEmptySize(sized.Size()));
    // Two numbers and a QSizeF build equal formats. The key alone does not decide equality: below,
    // the same key with height 1200 instead of 1080 compares unequal.
    EXPECT_EQ(sized, PictureFormat("1920x1080", QSizeF(1920, 1080)));
    EXPECT_FALSE(sized == PictureFormat("1920x1080", 1920, 1200));
    // The empty size compares equal to itself, which fuzzy size comparison would not give.
    EXPECT_EQ(keyOnly, PictureFormat("auto"));
}

class PictureLoaderTest : public ::testing::Test {
protected:
    // Runs after the test body has ended, when locals captured by reference are already gone. A
    // delegate left installed would refer to dead variables, and would also break the test that
    // expects calls to throw while nothing is installed.
    void TearDown() override {
        PictureLoader::LoadPictureAction = nullptr;
        PictureLoader::LoadTypedPictureAction = nullptr;
        PictureLoader::CreateLocalPictureAction = nullptr;
        PictureLoader::GetFormatAction = nullptr;
    }
};

TEST_F(PictureLoaderTest, EveryForwarderFailsUntilItsDelegateIsInstalled) {
    const CompositeValue record{{"PictureType", std::int32_t(2)}};
    EXPECT_THROW(PictureLoader::Load(record), NullReferenceException);
    EXPECT_THROW(PictureLoader::Load(record, PictureType::Bing), NullReferenceException);
    EXPECT_THROW(PictureLoader::CreateLocalPicture(nullptr, QSizeF(1, 1), PersonalizationTarget::Background),
                 NullReferenceException);
    EXPECT_THROW(PictureLoader::GetFormat("auto"), NullReferenceException);
    // Installing one leaves the others unset.
    PictureLoader::GetFormatAction = [](const QString& key) { return PictureFormat(key); };
    EXPECT_EQ(PictureLoader::GetFormat("best").Key(), "best");
    // The missing delegate is what gets reported, even when the record itself is absent.
    EXPECT_THROW(PictureLoader::Load(std::nullopt), NullReferenceException);
}

TEST_F(PictureLoaderTest, ForwardersPassTheirArgumentsAndResultsThrough) {
    std::optional<CompositeValue> seen;
    std::optional<PictureType> seenType;
    PictureLoader::LoadPictureAction = [&](const std::optional<CompositeValue>& data) {
        seen = data;
        return std::shared_ptr<IPicture>();
    };
    PictureLoader::LoadTypedPictureAction = [&](const std::optional<CompositeValue>& data, PictureType type) {
        seen = data;
        seenType = type;
        return std::shared_ptr<IPicture>();
    };
    QSizeF seenSize;
    PersonalizationTarget seenTarget{};
    PictureLoader::CreateLocalPictureAction = [&](std::shared_ptr<Platform::Storage::StorageFile>, const QSizeF& size,
                                                  PersonalizationTarget target) {
        seenSize = size;
        seenTarget = target;
        return std::shared_ptr<IPicture>();
    };

    const CompositeValue record{{"PictureType", std::int32_t(2)}, {"Title", "t"}};
    EXPECT_EQ(PictureLoader::Load(record), nullptr);
    EXPECT_EQ(seen, record);
    EXPECT_EQ(PictureLoader::Load(std::nullopt, PictureType::WindowsSpotlight), nullptr);
    // The untyped call above left a record in seen, so finding it empty shows that the typed
    // delegate ran and was handed the absent record unchanged.
    EXPECT_FALSE(seen.has_value());
    EXPECT_EQ(seenType, PictureType::WindowsSpotlight);
    PictureLoader::CreateLocalPicture(nullptr, QSizeF(2560, 1440), PersonalizationTarget::Lockscreen);
    EXPECT_EQ(seenSize, QSizeF(2560, 1440));
    EXPECT_EQ(seenTarget, PersonalizationTarget::Lockscreen);

    // A failure of the installed delegate reaches the caller.
    PictureLoader::LoadPictureAction = [](const std::optional<CompositeValue>&) -> std::shared_ptr<IPicture> {
        throw Platform::ArgumentNullException("data");
    };
    // The record is present but empty, and the exception type tells the two failures apart:
    // NullReferenceException would mean no delegate was installed, while ArgumentNullException can
    // only be the one thrown by the lambda.
    EXPECT_THROW(PictureLoader::Load(CompositeValue{}), Platform::ArgumentNullException);
}
