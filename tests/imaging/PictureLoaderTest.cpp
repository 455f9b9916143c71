/*
 * Checks what the data layer's picture factories return once the imaging layer has installed its
 * functions in them: a picture, null, or an exception naming the bad argument. The fixture
 * installs the functions before a test and clears the data layer's slots after it, so no test runs
 * on another's installation. A table of stored records goes through the untyped and typed loads;
 * further tests cover the format lookup, local pictures and the daily copy, which answers false on
 * failure and may also leave a report.
 */
#include <gtest/gtest.h>

#include "PictureKindsSupport.h"
#include "data/Pictures/PictureLoader.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Exception.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureType;
using Imaging::Pictures::BingPicture;
using Platform::CompositeValue;
using Platform::SettingsValue;

namespace {

class PictureLoaderTest : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        UseDefaultArchiveHost();
        Imaging::Pictures::PictureLoader::InstallDataLoaderFactories();
    }
    void TearDown() override {
        Data::Pictures::PictureLoader::LoadPictureAction = nullptr;
        Data::Pictures::PictureLoader::LoadTypedPictureAction = nullptr;
        Data::Pictures::PictureLoader::CreateLocalPictureAction = nullptr;
        Data::Pictures::PictureLoader::GetFormatAction = nullptr;
        ImagingTest::TearDown();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it spans both the
    // installing and the clearing of the slots.
    KeptPictureFactories kept_;
    // Builds a new record on each call, so a case can drop or change its type without affecting
    // the others.
    static CompositeValue Stored() { return BingPicture(Fixture("bing_image.json"), QSizeF(1920, 1080)).Save(); }
};

enum class Outcome { Bing, Null, ArgumentNull, OutOfRange };

} // namespace

// The data layer's two picture factories over the installed functions.
TEST_F(PictureLoaderTest, TheStoredPictureFactories) {
    CompositeValue noType = Stored();
    noType.remove(QStringLiteral("PictureType"));
    CompositeValue typeSeven = Stored();
    typeSeven.set(QStringLiteral("PictureType"), SettingsValue(std::int32_t(7)));
    CompositeValue typeText = Stored();
    typeText.set(QStringLiteral("PictureType"), SettingsValue(QStringLiteral("0")));
    // Without a requested type the stored number must pick the class, so 7 throws; with Bing
    // requested, 7 is just a mismatch and gives null, as does a type stored as text. A record with
    // no type at all throws in both forms.
    const struct {
        const char* why;
        std::optional<CompositeValue> data;
        std::optional<PictureType> requested; // none: the untyped factory
        Outcome outcome;
    } cases[] = {
        {"no record", std::nullopt, std::nullopt, Outcome::Null},
        {"no record, typed", std::nullopt, PictureType::Bing, Outcome::Null},
        {"no \"PictureType\"", noType, std::nullopt, Outcome::ArgumentNull},
        {"no \"PictureType\", typed", noType, PictureType::Bing, Outcome::ArgumentNull},
        {"another type asked for", Stored(), PictureType::WindowsSpotlight, Outcome::Null},
        {"type 7", typeSeven, std::nullopt, Outcome::OutOfRange},
        {"type 7, typed", typeSeven, PictureType::Bing, Outcome::Null},
        {"type as text, typed", typeText, PictureType::Bing, Outcome::Null},
        {"an archive record", Stored(), std::nullopt, Outcome::Bing},
        {"an archive record, typed", Stored(), PictureType::Bing, Outcome::Bing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Deferred so that the load runs inside the check of the chosen branch, which decides
        // whether an exception is expected.
        const auto load = [&] {
            return c.requested ? Data::Pictures::PictureLoader::Load(c.data, *c.requested)
                               : Data::Pictures::PictureLoader::Load(c.data);
        };
        switch (c.outcome) {
        case Outcome::Null: EXPECT_EQ(load(), nullptr); break;
        case Outcome::Bing: {
            // The assertion must come before FileName(), which would otherwise be called through a
            // null pointer.
            const auto picture = load();
            ASSERT_NE(picture, nullptr);
            EXPECT_NE(std::dynamic_pointer_cast<BingPicture>(picture), nullptr);
            EXPECT_EQ(picture->FileName(), "Name_EN-US123_1920x1080.jpg");
            break;
        }
        case Outcome::ArgumentNull:
            // Caught by hand because EXPECT_THROW would not give access to the parameter name; an
            // exception of another type leaves the loop and fails the test.
            try {
                load();
                ADD_FAILURE() << "no failure";
            } catch (const Platform::ArgumentNullException& e) {
                EXPECT_EQ(e.ParamName(), "data");
            }
            break;
        case Outcome::OutOfRange:
            try {
                load();
                ADD_FAILURE() << "no failure";
            } catch (const Platform::ArgumentOutOfRangeException& e) {
                EXPECT_EQ(e.ParamName(), "data");
            }
            break;
        }
    }
    // Straight to the loader, a record without its type is a missing key.
    EXPECT_THROW(Imaging::Pictures::PictureLoader::LoadPicture(noType), Platform::KeyNotFoundException);
}

// The format factory and the local picture factory.
TEST_F(PictureLoaderTest, TheFormatAndLocalPictureFactories) {
    EXPECT_EQ(Data::Pictures::PictureLoader::GetFormat(QStringLiteral("1920x1200")).Size(), QSizeF(1920, 1200));

    const QString path = PathOf(QStringLiteral("mine.jpg"));
    // The same file is used again with a 0 x 0 size below, so this success shows that there the
    // size alone is refused.
    Write(Solid(64, 48, {1, 2, 3}), path, Format::Jpeg);
    const auto file = Platform::Storage::StorageFile::GetFileFromPath(path);
    const auto picture =
        Data::Pictures::PictureLoader::CreateLocalPicture(file, QSizeF(1920, 1080), PersonalizationTarget::Background);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PictureType(), PictureType::Local);

    // One argument is bad in each row, so param shows which of them was found; an empty size
    // counts as a null argument, not as an out-of-range one.
    const struct {
        const char* why;
        Platform::Storage::StorageFilePtr file;
        QSizeF size;
        const char* param;
    } failures[] = {{"no file", nullptr, QSizeF(1920, 1080), "file"},
                    {"a 0 x 0 size", file, QSizeF(0, 0), "displaySize"}};
    for (const auto& c : failures) {
        SCOPED_TRACE(c.why);
        try {
            Data::Pictures::PictureLoader::CreateLocalPicture(c.file, c.size, PersonalizationTarget::Background);
            ADD_FAILURE() << "no failure";
        } catch (const Platform::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
}

// Saving the daily picture of a source without a current picture is false,
// with nothing reported.
TEST_F(PictureLoaderTest, SavingWithoutACurrentPictureIsFalse) {
    for (PictureType type : {PictureType::Bing, PictureType::WindowsSpotlight}) {
        EXPECT_FALSE(Platform::WaitFor(Imaging::Pictures::PictureLoader::CopyDailyPictureInLocalStorageAsync(type)));
    }
    // Must be read before the Local call below, which adds a report.
    EXPECT_TRUE(Reports().empty());
    // A type without a source is a failure of its own, reported.
    EXPECT_FALSE(
        Platform::WaitFor(Imaging::Pictures::PictureLoader::CopyDailyPictureInLocalStorageAsync(PictureType::Local)));
    // Comparing the whole list also shows that the failure was reported once.
    EXPECT_EQ(Reports(), std::vector<QString>{QStringLiteral("Exception_THR001")});
}
