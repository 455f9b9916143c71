/*
 * Tests how a Bing picture is built from an archive element or from a stored record, and how it
 * names its files. The address in the element is resolved and checked first; the display size then
 * picks a format, whose token goes into the address and the file name. Broken elements and records
 * throw instead of giving half a picture. The later tests show the picture on the desktop and the
 * lock screen, because the names for these exist only while the target shows it. Tests that
 * replace the static clock put it back.
 */
#include <QTimeZone>
#include <gtest/gtest.h>

#include "PictureKindsSupport.h"
#include "data/Pictures/IPictureProvider.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "tests/support/AppDataHome.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::Fixture;
using Brightmere::Test::Json;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Imaging::Pictures::BingPicture;
using Imaging::Pictures::PictureBase;

namespace {

const QSizeF kFullHd(1920, 1080);

// Loads a good element afresh and lets the caller change it, so each case differs from the good
// one in that change alone and no case affects another.
template <typename Change>
Json Element(Change change) {
    Json element = Fixture("bing_image.json");
    change(element);
    return element;
}

class BingPictureTest : public ::testing::Test {
protected:
    // The expected addresses start with the public host, which another test in the process may
    // have mapped to a local server.
    void SetUp() override { Brightmere::Test::UseDefaultArchiveHost(); }
};

using BingTargetTest = Brightmere::Test::PictureSettingsTest;

} // namespace

TEST_F(BingPictureTest, BuildsFromAnArchiveElement) {
    const BingPicture picture(Fixture("bing_image.json"), kFullHd);
    EXPECT_EQ(picture.PictureType(), PictureType::Bing);
    // The element's address is relative and is completed with the archive host.
    EXPECT_EQ(picture.DefaultPictureUri().toString(),
              "https://www.bing.com/th?id=OHR.Name_EN-US123_1920x1080.jpg&rf=LaDigue_1920x1080.jpg&pid=hp");
    EXPECT_EQ(picture.Title(), "Lights on the water");
    EXPECT_EQ(picture.Description(), "Harbour lights at dusk (© Someone/Agency)");
    EXPECT_EQ(picture.DescriptionLink().host(), "www.bing.com");
    EXPECT_EQ(picture.CreateDate(), QDateTime(QDate(2024, 3, 15), QTime(7, 0), QTimeZone::utc()));
    EXPECT_EQ(picture.CreateDate().offsetFromUtc(), 0);
    // The time of day comes from the start, as the end date in the element is a day without an
    // hour.
    EXPECT_EQ(picture.ExpireDate(), QDateTime(QDate(2024, 3, 16), QTime(7, 0), QTimeZone::utc()));
    EXPECT_FALSE(picture.HasNotificationHint());
    // The element has no market of its own. It is set afterwards by whoever asked for the picture.
    EXPECT_TRUE(picture.Market().isNull());
    EXPECT_EQ(picture.RootDirectoryPath(), "Bing");
    EXPECT_EQ(picture.ToastTitleIdentifierName(), "ToastDailyBingImageTitle");
    EXPECT_EQ(picture.AltIdentifierName(), "AltBingImage");
}

TEST_F(BingPictureTest, NamesFollowTheDisplaySize) {
    struct Case {
        QSizeF display;
        const char* format;
        const char* fileName;
    };
    // The size has to match a format exactly, in both directions: 1366 by 768 has one and 1000 by
    // 1000 does not. Portrait sizes have formats of their own, so width and height are not
    // swapped.
    const Case cases[] = {
        {{1366, 768}, "1366x768", "Name_EN-US123_1366x768.jpg"},
        {{1080, 1920}, "1080x1920", "Name_EN-US123_1080x1920.jpg"},
        {{1920, 1080}, "1920x1080", "Name_EN-US123_1920x1080.jpg"},
        // No archive format of exactly that size: the largest one.
        {{1000, 1000}, "UHD", "Name_EN-US123_UHD.jpg"},
        {{1920, 1920}, "UHD", "Name_EN-US123_UHD.jpg"},
    };
    for (const auto& c : cases) {
        const BingPicture picture(Fixture("bing_image.json"), c.display);
        const std::string why = c.format;
        // The format is an optional and is dereferenced next, so an empty one must end the test
        // here.
        ASSERT_TRUE(picture.Format()) << why;
        EXPECT_EQ(picture.Format()->Key(), QLatin1String(c.format)) << why;
        EXPECT_EQ(picture.OptimalPictureSize(), c.display) << why;
        // The file name drops the leading OHR. of the id and keeps the size, so pictures of two
        // sizes can lie side by side.
        EXPECT_EQ(picture.FileName(), QLatin1String(c.fileName)) << why;
        // Every size token of the address is replaced, in the query too.
        EXPECT_EQ(picture.PictureUri().toString(),
                  QStringLiteral("https://www.bing.com/th?id=OHR.Name_EN-US123_%1.jpg&rf=LaDigue_%1.jpg&pid=hp")
                      .arg(QLatin1String(c.format)))
            << why;
        // The variants do not depend on the size.
        EXPECT_EQ(picture.PreviewFileName(), "Name_EN-US123.preview.jpg") << why;
        EXPECT_EQ(picture.TileSquarePreviewFileName(), "Name_EN-US123.tile-square.jpg") << why;
        EXPECT_EQ(picture.TileWidePreviewFileName(), "Name_EN-US123.tile-wide.jpg") << why;
        EXPECT_EQ(picture.ToastPreviewFileName(), "Name_EN-US123.toast.jpg") << why;
    }
}

TEST_F(BingPictureTest, VariantAddressesLieInTheBingFolder) {
    // The temporary home must exist before an address is asked for, because the addresses point
    // into its data folder.
    Brightmere::Test::TempHome home;
    const BingPicture picture(Fixture("bing_image.json"), kFullHd);
    EXPECT_EQ(picture.PreviewUri(), PictureBase::LocalFolderUri("Bing", "Name_EN-US123.preview.jpg"));
    EXPECT_EQ(picture.ToastPreviewUri().fileName(), "Name_EN-US123.toast.jpg");
    EXPECT_EQ(picture.TileWidePreviewUri().fileName(), "Name_EN-US123.tile-wide.jpg");
    EXPECT_TRUE(picture.PreviewUri().toLocalFile().startsWith(home.DataHome()));
}

TEST_F(BingPictureTest, FileNameOfAnAddress) {
    struct Case {
        const char* uri;
        const char* name;
    };
    // The name comes from the id in the query or, for the older form, from the last part of the
    // path. The prefix OHR. is dropped in either case of letters, but only at the start:
    // A.OHR.Harbour keeps it. Escapes are decoded, so %20 becomes a space.
    const Case cases[] = {
        {"https://www.bing.com/th?id=OHR.HarbourLights_EN-US0123456789_UHD.jpg&pid=hp",
         "HarbourLights_EN-US0123456789_UHD.jpg"},
        {"https://www.bing.com/az/hprichbg/rb/HarbourLights_EN-US0123456789_1920x1080.jpg",
         "HarbourLights_EN-US0123456789_1920x1080.jpg"},
        {"https://www.bing.com/TH?id=ohr.Harbour_1920x1080.jpg", "Harbour_1920x1080.jpg"},
        {"https://www.bing.com/th?id=A.OHR.Harbour_1920x1080.jpg", "A.OHR.Harbour_1920x1080.jpg"},
        {"https://www.bing.com/th?id=OHR.Harbour%20Lights_1920x1080.jpg", "Harbour Lights_1920x1080.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(BingPicture::GetBingFileName(QUrl(c.uri)), QLatin1String(c.name)) << c.uri;
    // Without an id there is no name to fall back on, so the lookup of the key throws.
    EXPECT_THROW(BingPicture::GetBingFileName(QUrl("https://www.bing.com/th?pid=hp")), Platform::KeyNotFoundException);
}

TEST_F(BingPictureTest, HostileElementsAreRefused) {
    // The three kinds keep the causes apart: an unacceptable address, a malformed value and an
    // address without an id.
    enum class Error { Argument, Format, KeyNotFound };
    struct Case {
        const char* member;
        Json value;
        Error error;
    };
    // The name behind the prefix has 214 characters and is otherwise well formed, so its length is
    // the only reason to refuse it.
    const std::string longName = "/th?id=OHR." + std::string(200, 'a') + "_1920x1080.jpg";
    const Case cases[] = {
        {"url", "http://www.bing.com/th?id=OHR.Name_1920x1080.jpg", Error::Argument},
        {"url", "HTTP://www.bing.com/th?id=OHR.Name_1920x1080.jpg", Error::Argument},
        {"url", "@evil.example/th?id=OHR.Name_1920x1080.jpg", Error::Argument},
        {"url", "//evil.example/Name_1920x1080.jpg", Error::Argument},
        {"url", "javascript:Name_1920x1080.jpg", Error::Argument},
        {"url", "/th?id=OHR..%2F..%2Fevil_1920x1080.jpg", Error::Argument},
        {"url", "/th?id=..", Error::Argument},
        {"url", "/th?id=OHR.a%00b_1920x1080.jpg", Error::Argument},
        {"url", "/th?id=OHR.%20%20", Error::Argument},
        {"url", longName, Error::Argument},
        // Without a size token every variant would overwrite the picture.
        {"url", "/th?id=OHR.NoSize.jpg", Error::Format},
        {"url", "/th?pid=hp", Error::KeyNotFound},
        {"url", 5, Error::Format},
        {"url", nullptr, Error::Format},
        {"title", nullptr, Error::Format},
        {"copyright", Json::array(), Error::Format},
        {"copyrightlink", 1, Error::Format},
        {"fullstartdate", "2024031507", Error::Format},
        {"fullstartdate", "20240315070a", Error::Format},
        {"fullstartdate", "2024031507000", Error::Format},
        {"fullstartdate", "202403152500", Error::Format},
        {"fullstartdate", 202403150700, Error::Format},
        {"enddate", "2024-03-16", Error::Format},
        {"enddate", "20241316", Error::Format},
        {"enddate", "2024031", Error::Format},
        {"enddate", " 20240316", Error::Format},
    };
    for (const auto& c : cases) {
        const Json element = Element([&](Json& e) { e[c.member] = c.value; });
        const std::string why = std::string(c.member) + " = " + c.value.dump();
        switch (c.error) {
        case Error::Argument: EXPECT_THROW(BingPicture(element, kFullHd), Platform::ArgumentException) << why; break;
        case Error::Format: EXPECT_THROW(BingPicture(element, kFullHd), Platform::FormatException) << why; break;
        case Error::KeyNotFound:
            EXPECT_THROW(BingPicture(element, kFullHd), Platform::KeyNotFoundException) << why;
            break;
        }
    }
    // A member that is absent is treated like one of the wrong type. The key error is kept for an
    // address without an id.
    for (const char* member : {"url", "title", "copyright", "copyrightlink", "fullstartdate", "enddate"}) {
        const Json element = Element([&](Json& e) { e.erase(member); });
        EXPECT_THROW(BingPicture(element, kFullHd), Platform::FormatException) << "without " << member;
    }
    // JSON null and an array are both refused as a missing object. The exception is caught by hand
    // because the test also looks at its parameter name.
    for (const Json& notAnObject : {Json(), Json::array()}) {
        try {
            BingPicture picture(notAnObject, kFullHd);
            // Reached only if the constructor returns, which would otherwise pass unnoticed.
            ADD_FAILURE() << notAnObject.dump() << " accepted";
        } catch (const Platform::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), "jsonObject");
        }
    }
}

TEST_F(BingPictureTest, PictureAddresses) {
    struct Case {
        const char* url;
        const char* expected;
    };
    // A relative address gets the Bing host, and an absolute one keeps its own, even when that is
    // not Bing. The scheme is compared without regard to case, so HTTPS is accepted.
    const Case cases[] = {
        {"/th?id=OHR.Name_EN-US123_1920x1080.jpg&pid=hp",
         "https://www.bing.com/th?id=OHR.Name_EN-US123_1920x1080.jpg&pid=hp"},
        {"HTTPS://www.bing.com/az/Name_EN-US123_1920x1080.jpg", "https://www.bing.com/az/Name_EN-US123_1920x1080.jpg"},
        {"https://cdn.example.org/az/Name_EN-US123_1920x1080.jpg",
         "https://cdn.example.org/az/Name_EN-US123_1920x1080.jpg"},
    };
    for (const auto& c : cases) {
        const BingPicture picture(Element([&](Json& e) { e["url"] = c.url; }), kFullHd);
        EXPECT_EQ(picture.DefaultPictureUri(), QUrl(c.expected)) << c.url;
    }
}

TEST_F(BingPictureTest, OnlyWebLinksAreKept) {
    struct Case {
        const char* link;
        bool kept;
    };
    // Only http and https links are kept. The others leave the link empty but do not refuse the
    // picture, unlike a link that is not text, which throws. A relative link is not completed with
    // the host.
    const Case cases[] = {
        {"https://www.bing.com/search?q=harbour", true},
        {"http://example.org/about", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ms-settings:display", false},
        {"", false},
        {"/search?q=relative", false},
    };
    for (const auto& c : cases) {
        const BingPicture picture(Element([&](Json& e) { e["copyrightlink"] = c.link; }), kFullHd);
        EXPECT_EQ(!picture.DescriptionLink().isEmpty(), c.kept) << c.link;
        if (c.kept) {
            EXPECT_EQ(picture.DescriptionLink(), QUrl(c.link));
        }
    }
}

TEST_F(BingPictureTest, TheEndTakesTheHourAndMinuteOfTheStart) {
    // The last minute of a day shows that both hour and minute are carried over: 20240316 and a
    // start at 23:59 give 16 March, 23:59, with no seconds.
    const BingPicture picture(Element([](Json& e) {
                                  e["fullstartdate"] = "202403152359";
                                  e["enddate"] = "20240316";
                              }),
                              kFullHd);
    EXPECT_EQ(picture.ExpireDate(), QDateTime(QDate(2024, 3, 16), QTime(23, 59), QTimeZone::utc()));
    EXPECT_EQ(picture.ExpireDate().time().second(), 0);
}

TEST_F(BingPictureTest, TheArchiveReachesEightDaysBack) {
    const QDateTime start(QDate(2024, 3, 15), QTime(7, 0), QTimeZone::utc());
    // The clock starts at the limit, 23 March at 07:00 UTC, but expressed one hour east, as 08:00.
    // A comparison of the local readings instead of the instants would call the picture expired.
    auto clock = std::make_shared<Platform::ManualClock>(start.addDays(8).toTimeZone(QTimeZone(3600)));
    Platform::Clock::Set(clock);
    const BingPicture picture(Fixture("bing_image.json"), kFullHd);
    EXPECT_FALSE(picture.IsExpiredAndNotAvailable()) << "exactly eight days";
    clock->Set(start.addDays(8).addSecs(60));
    EXPECT_TRUE(picture.IsExpiredAndNotAvailable()) << "a minute later";
    clock->Set(start.addDays(1));
    EXPECT_FALSE(picture.IsExpiredAndNotAvailable());
    // The clock is static, so the manual one must not stay for later tests.
    Platform::Clock::Set(nullptr);
}

TEST_F(BingPictureTest, StoredRecordRoundTrip) {
    // The display size is larger than the format set below, so the test can tell which of the two
    // ends up in which field.
    BingPicture picture(Fixture("bing_image.json"), QSizeF(3840, 2160));
    picture.SetMarket("en-US");
    // The download fell back to a smaller format than the display asks for.
    picture.SetFormat(Data::Pictures::PictureFormat("1920x1200", 1920, 1200));
    picture.SetHasNotificationHint(true);
    const auto data = picture.Save();
    // The record holds the size of the format in use, not of the display, so that after loading
    // the name matches the file on disk.
    EXPECT_EQ(data.at("PictureSize").toSize(), QSizeF(1920, 1200));
    EXPECT_EQ(data.at("Market").toString(), "en-US");
    EXPECT_EQ(data.at("PictureType").toInt32(), 0);

    const BingPicture loaded(data);
    EXPECT_EQ(loaded.Format()->Key(), "1920x1200");
    // The display size is kept beside the format and survives the trip, although the two differ.
    EXPECT_EQ(loaded.OptimalPictureSize(), QSizeF(3840, 2160));
    EXPECT_EQ(loaded.FileName(), "Name_EN-US123_1920x1200.jpg");
    EXPECT_EQ(loaded.Market(), "en-US");
    EXPECT_EQ(loaded.DefaultPictureUri(), picture.DefaultPictureUri());
    EXPECT_EQ(loaded.DescriptionLink(), picture.DescriptionLink());
    EXPECT_EQ(loaded.CreateDate(), picture.CreateDate());
    EXPECT_TRUE(loaded.HasNotificationHint());

    auto withoutMarket = data;
    // A market of the wrong type is read as no market. It is optional, so it does not make the
    // record unusable.
    withoutMarket.set("Market", Platform::SettingsValue(std::int32_t(3)));
    EXPECT_TRUE(BingPicture(withoutMarket).Market().isNull());
}

TEST_F(BingPictureTest, BrokenStoredRecordsAreRefused) {
    // A complete record serves as the base, and each case breaks one key in a copy of it.
    const auto data = BingPicture(Fixture("bing_image.json"), kFullHd).Save();
    struct Case {
        const char* key;
        std::optional<Platform::SettingsValue> value; // none removes the key
    };
    // A stored address goes through the checks again and is not taken on faith. It also has to be
    // absolute: the relative form, which is fine in an archive element, is refused here.
    const Case cases[] = {
        {"PictureSize", std::nullopt},
        {"DefaultPictureUri", std::nullopt},
        {"DefaultPictureUri", Platform::SettingsValue("https://www.bing.com/th?id=..%2Fevil_1920x1080.jpg")},
        {"DefaultPictureUri", Platform::SettingsValue("http://www.bing.com/th?id=OHR.Name_1920x1080.jpg")},
        {"DefaultPictureUri", Platform::SettingsValue("/th?id=OHR.Name_1920x1080.jpg")},
        {"PictureSize", Platform::SettingsValue("1920x1080")},
    };
    for (const auto& c : cases) {
        auto broken = data;
        if (c.value) broken.set(c.key, *c.value);
        else broken.remove(c.key);
        // The common base class is expected, since the cases may throw different kinds.
        EXPECT_THROW(BingPicture{broken}, Platform::Exception) << c.key;
    }
    try {
        BingPicture picture{std::optional<Platform::CompositeValue>()};
        ADD_FAILURE() << "no record accepted";
    } catch (const Platform::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "data");
    }
}

TEST_F(BingTargetTest, TargetNamesOnlyForTheTargetsCurrentPicture) {
    auto picture = std::make_shared<BingPicture>(Fixture("bing_image.json"), kFullHd);
    // No target shows the picture yet, so both names are null rather than guesses at future files.
    EXPECT_TRUE(picture->BackgroundFileName().isNull());
    EXPECT_TRUE(picture->LockscreenFileName().isNull());

    Brightmere::Test::ShowOn(PersonalizationTarget::Background, PictureSourceOption::Bing, picture);
    EXPECT_TRUE(picture->HasBackgroundPicture());
    EXPECT_FALSE(picture->HasLockscreenPicture());
    // The target's number is put between the name and the extension, for the picture and its
    // preview alike.
    EXPECT_EQ(picture->BackgroundFileName(), "Name_EN-US123_1920x1080.0.jpg");
    EXPECT_EQ(picture->PreviewBackgroundFileName(), "Name_EN-US123.preview.0.jpg");
    EXPECT_TRUE(picture->LockscreenFileName().isNull());
    EXPECT_TRUE(picture->PreviewLockscreenFileName().isNull());

    // The same picture is now current for both targets, each with its own names. Either Bing
    // source makes it count as shown.
    Brightmere::Test::ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::OneBing, picture);
    auto* lock = Data::Settings::LockscreenSettingsContainer();
    lock->SetHasOverlayDescription(true);
    lock->SetPictureFitOption(PictureFitOption::Stretch);
    // With the overlay and the other fit the lock screen name ends in .2.l.jpg where the
    // background name ends in .0.jpg, so the two files cannot overwrite each other.
    EXPECT_EQ(picture->LockscreenFileName(), "Name_EN-US123_1920x1080.2.l.jpg");
    EXPECT_EQ(picture->PreviewLockscreenFileName(), "Name_EN-US123.preview.2.l.jpg");

    // A switch to the other daily source during a pause keeps the picture the
    // target shows, and its names; without the pause, or for a choice the
    // pause does not hold, the names go.
    auto* background = Data::Settings::BackgroundSettingsContainer();
    background->SetSelectedOption(PictureSourceOption::WindowsSpotlight);
    EXPECT_TRUE(picture->BackgroundFileName().isNull());
    // The end of the pause lies two days ahead, so the pause is in force and the names return
    // although the selected source is no longer Bing.
    background->SetDelayUpdateExpireDate(Platform::Clock::Now().addDays(2));
    EXPECT_EQ(picture->BackgroundFileName(), "Name_EN-US123_1920x1080.0.jpg");
    background->SetSelectedOption(PictureSourceOption::OneWindowsSpotlight);
    EXPECT_TRUE(picture->BackgroundFileName().isNull());
    background->SetSelectedOption(PictureSourceOption::WindowsSpotlight);
    // The pause ended a minute ago and no longer holds the picture, even for the source that it
    // held before.
    background->SetDelayUpdateExpireDate(Platform::Clock::Now().addSecs(-60));
    EXPECT_TRUE(picture->BackgroundFileName().isNull());

    // Another source chosen, or another picture current: no names.
    background->SetDelayUpdateExpireDate(std::nullopt);
    background->SetSelectedOption(PictureSourceOption::Photo);
    EXPECT_TRUE(picture->BackgroundFileName().isNull());
    // Built from the same element for another display. The file name differs in its size, and that
    // is enough to make it another picture.
    auto other = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1366, 768));
    Brightmere::Test::ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::Bing, other);
    EXPECT_TRUE(picture->LockscreenFileName().isNull());
    EXPECT_EQ(other->LockscreenFileName(), "Name_EN-US123_1366x768.2.l.jpg");
}

TEST_F(BingTargetTest, ABrokenCurrentRecordIsNoCurrentPicture) {
    auto picture = std::make_shared<BingPicture>(Fixture("bing_image.json"), kFullHd);
    Brightmere::Test::ShowOn(PersonalizationTarget::Background, PictureSourceOption::Bing, picture);
    auto record = picture->Save();
    record.remove("DefaultPictureUri");
    // Writes straight into the container, since the ordinary setter takes a picture and could not
    // store a record without its address.
    Platform::AppData::ApplicationData::Current()
        .LocalContainer("BackgroundSettings")
        .Set("CurrentImage", Platform::SettingsValue(record));
    // The record can no longer be loaded, and the question is answered with no instead of an
    // exception.
    EXPECT_FALSE(picture->HasBackgroundPicture());
    EXPECT_TRUE(picture->BackgroundFileName().isNull());
}
