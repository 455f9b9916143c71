/*
 * Builds Spotlight pictures from placement items and from stored records, and checks the
 * addresses, names, dates and sizes that follow. Most tests change one field of an item through a
 * callback, construct the picture and compare it with a table of cases. The fixture pins the clock
 * before each test, so dates can be compared exactly. Bad input shows as an exception from the
 * constructor, either for an unfit argument or for a wrong format. The names for the lock screen
 * and the desktop also depend on settings, which the last test writes before it asks for them.
 */
#include <QTimeZone>
#include <gtest/gtest.h>

#include "PictureKindsSupport.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "tests/support/AppDataHome.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::Fixture;
using Brightmere::Test::Json;
using Brightmere::Test::SpotlightItem;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Imaging::Pictures::WinSpotlightPicture;

namespace {

// This is 08:30 UTC. QDateTime compares instants, so a date kept in another zone would still
// match.
const QDateTime kNow(QDate(2024, 3, 15), QTime(9, 30), QTimeZone(3600));
// The identifier expected from this address is its last path segment, RE1x2y3. The query takes no
// part in the names below.
const QString kLandscape =
    QStringLiteral("https://img-prod-cms-rt-microsoft-com.akamaized.net/cms/api/am/imageFileData/RE1x2y3?ver=8f2a");
const QString kPortrait =
    QStringLiteral("https://img-prod-cms-rt-microsoft-com.akamaized.net/cms/api/am/imageFileData/RE4p5q6?ver=1b3c");

// Construction reads the injected clock.
class SpotlightTest : public Brightmere::Test::PictureSettingsTest {
protected:
    void SetUp() override {
        PictureSettingsTest::SetUp();
        // A manual clock stands still until it is moved, so CreateDate equals kNow without
        // tolerance.
        Platform::Clock::Set(std::make_shared<Platform::ManualClock>(kNow));
    }
    void TearDown() override {
        Platform::Clock::Set(nullptr);
        PictureSettingsTest::TearDown();
    }
};

// Returns a reference into the placement, so that an assignment through it changes the item under
// test and not a copy.
Json& Ad(Json& placement) { return placement["ad"]; }

} // namespace

TEST_F(SpotlightTest, BuildsFromAPlacementItem) {
    const WinSpotlightPicture picture(Fixture("spotlight_item.json"), QSizeF(1920, 1080));
    EXPECT_EQ(picture.PictureType(), PictureType::WindowsSpotlight);
    // A landscape display selects the landscape asset, which is why this address and the next are
    // the same.
    EXPECT_EQ(picture.PictureUri(), QUrl(kLandscape));
    EXPECT_EQ(picture.LandscapePictureUri(), QUrl(kLandscape));
    // The identifier of the selected orientation comes first and names the files; the other one
    // follows.
    EXPECT_EQ(picture.PictureIds(), QStringList({"RE1x2y3", "RE4p5q6"}));
    EXPECT_EQ(picture.NativePictureSize(), QSizeF(1920, 1080));
    // The item's title is not exposed as a title. It becomes the first part of the description.
    EXPECT_TRUE(picture.Title().isNull());
    EXPECT_EQ(picture.Description(), "A quiet harbour (© Someone / Agency)");
    // The browser prefix goes; the web address stays.
    EXPECT_EQ(picture.DescriptionLink(), QUrl("https://www.bing.com/search?q=quiet+harbour&form=ML2BF1"));
    EXPECT_EQ(picture.CreateDate(), kNow);
    // The last second of the period counts as its end: one day from 09:30:00 ends at 09:29:59 on
    // the next day.
    EXPECT_EQ(picture.ExpireDate(), kNow.addSecs(86399));
    EXPECT_FALSE(picture.HasNotificationHint());
    EXPECT_EQ(picture.RootDirectoryPath(), "WinSpotlight");
    EXPECT_EQ(picture.FileName(), "RE1x2y3_1920x1080.jpg");
    EXPECT_EQ(picture.FileNameOfNativePicture(), "RE1x2y3_1920x1080.jpg");
    // Preview names carry the identifier but no size, so one set of previews serves the picture at
    // each format.
    EXPECT_EQ(picture.PreviewFileName(), "RE1x2y3.preview.jpg");
    EXPECT_EQ(picture.TileSquarePreviewFileName(), "RE1x2y3.tile-square.jpg");
    EXPECT_EQ(picture.TileWidePreviewFileName(), "RE1x2y3.tile-wide.jpg");
    EXPECT_EQ(picture.ToastPreviewFileName(), "RE1x2y3.toast.jpg");
    EXPECT_EQ(picture.PreviewUri().fileName(), "RE1x2y3.preview.jpg");
    EXPECT_EQ(picture.ToastTitleIdentifierName(), "ToastDailyWinSpotlightImageTitle");
}

// Shows that the display size decides two things: the orientation, which selects address and first
// identifier, and the format, which supplies the size in the file name.
TEST_F(SpotlightTest, OrientationAndNamesAtDisplaySizes) {
    struct Case {
        QSizeF display;
        QString uri;
        QString firstId;
        const char* format;
        const char* fileName;
    };
    // 1366x768 is larger than 1280x720 and therefore takes the next format, 1920x1080. 2560x1440
    // is larger than the formats listed here and also ends at 1920x1080.
    const Case cases[] = {
        {{1366, 768}, kLandscape, "RE1x2y3", "1920x1080", "RE1x2y3_1920x1080.jpg"},
        {{1920, 1080}, kLandscape, "RE1x2y3", "1920x1080", "RE1x2y3_1920x1080.jpg"},
        {{1280, 720}, kLandscape, "RE1x2y3", "1280x720", "RE1x2y3_1280x720.jpg"},
        {{1080, 1920}, kPortrait, "RE4p5q6", "1080x1920", "RE4p5q6_1080x1920.jpg"},
        // A square display counts as portrait.
        {{1920, 1920}, kPortrait, "RE4p5q6", "1920x1080", "RE4p5q6_1920x1080.jpg"},
        {{2560, 1440}, kLandscape, "RE1x2y3", "1920x1080", "RE1x2y3_1920x1080.jpg"},
    };
    for (const auto& c : cases) {
        const WinSpotlightPicture picture(Fixture("spotlight_item.json"), c.display);
        const std::string why = QStringLiteral("%1x%2").arg(c.display.width()).arg(c.display.height()).toStdString();
        EXPECT_EQ(picture.PictureUri(), QUrl(c.uri)) << why;
        EXPECT_EQ(picture.LandscapePictureUri(), QUrl(kLandscape)) << why;
        // value(0) gives an empty string for an empty list, so a failure is reported instead of
        // reading out of range.
        EXPECT_EQ(picture.PictureIds().value(0), c.firstId) << why;
        EXPECT_EQ(picture.PictureIds().size(), 2) << why;
        EXPECT_EQ(picture.Format()->Key(), QLatin1String(c.format)) << why;
        // The requested size is kept as it was, even where the format differs: 2560x1440 stays the
        // optimal size of a file named 1920x1080.
        EXPECT_EQ(picture.OptimalPictureSize(), c.display) << why;
        EXPECT_EQ(picture.FileName(), QLatin1String(c.fileName)) << why;
    }
}

TEST_F(SpotlightTest, NativeNames) {
    struct Case {
        const char* w;
        const char* h;
        const char* native;
        const char* landscape;
    };
    // The native name repeats whatever size the item states, while the landscape native name stays
    // at 1920x1080 in each row. Width and height are given as text, the form an item must use.
    const Case cases[] = {
        {"1920", "1080", "RE1x2y3_1920x1080.jpg", "RE1x2y3_1920x1080.jpg"},
        {"1080", "1920", "RE1x2y3_1080x1920.jpg", "RE1x2y3_1920x1080.jpg"},
        {"1920", "1920", "RE1x2y3_1920x1920.jpg", "RE1x2y3_1920x1080.jpg"},
        {"3840", "2160", "RE1x2y3_3840x2160.jpg", "RE1x2y3_1920x1080.jpg"},
    };
    for (const auto& c : cases) {
        // The callback edits the placement inside the item before the picture is constructed from
        // it.
        const WinSpotlightPicture picture(SpotlightItem([&](Json& p) {
                                              Ad(p)["image_fullscreen_001_landscape"]["w"] = c.w;
                                              Ad(p)["image_fullscreen_001_landscape"]["h"] = c.h;
                                          }),
                                          QSizeF(1920, 1080));
        EXPECT_EQ(picture.FileNameOfNativePicture(), QLatin1String(c.native)) << c.w << "x" << c.h;
        EXPECT_EQ(picture.FileNameOfLandscapeNativePicture(), QLatin1String(c.landscape)) << c.w << "x" << c.h;
    }
}

TEST_F(SpotlightTest, IdentifiersAndExtensions) {
    struct Case {
        const char* uri;
        const char* id;
    };
    // In these rows a last segment without a dot is the identifier itself, and one with an
    // extension gives way to its folder. A folder called "assets", in either case, is passed over
    // for the full file name. Escapes are decoded, so "a%20b" gives "a b".
    const Case cases[] = {
        {"https://host.example/ABC/picture.jpg", "ABC"},
        {"https://host.example/a/b/RE1x2y3?w=1920&h=1080", "RE1x2y3"},
        {"https://host.example/assets/picture.jpg", "picture.jpg"},
        {"https://host.example/ASSETS/picture.png", "picture.png"},
        {"https://host.example/a%20b/picture.jpg", "a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(WinSpotlightPicture::GetPictureIdentifier(QUrl(c.uri)), c.id) << c.uri;

    // Without an extension in the last segment the answer is ".jpg". A dot in a folder name, as in
    // "/a.b/picture", does not count.
    EXPECT_EQ(WinSpotlightPicture::GetPictureExtension("/a/b/RE1x2y3"), ".jpg");
    EXPECT_EQ(WinSpotlightPicture::GetPictureExtension("/a/b/picture.png"), ".png");
    EXPECT_EQ(WinSpotlightPicture::GetPictureExtension("/a.b/picture"), ".jpg");

    // The folder gives the identifier RE9 and the file gives ".png", and the extension reaches the
    // preview names too.
    const WinSpotlightPicture png(
        SpotlightItem([](Json& p) { Ad(p)["image_fullscreen_001_landscape"]["u"] = "https://host.example/RE9/p.png"; }),
        QSizeF(1920, 1080));
    EXPECT_EQ(png.FileName(), "RE9_1920x1080.png");
    EXPECT_EQ(png.PreviewFileName(), "RE9.preview.png");
}

TEST_F(SpotlightTest, DescriptionFromTitleAndCredit) {
    struct Case {
        bool title;
        bool credit;
        const char* expected;
    };
    // The credit brings its own leading space and brackets. Without a title the description
    // therefore starts with that space, and the fallback sentence appears only when both parts are
    // gone.
    const Case cases[] = {
        {true, true, "A quiet harbour (© Someone / Agency)"},
        {true, false, "A quiet harbour"},
        {false, true, " (© Someone / Agency)"},
        {false, false, "No description is available for this picture."},
    };
    for (const auto& c : cases) {
        const WinSpotlightPicture picture(SpotlightItem([&](Json& p) {
                                              // The whole object is removed here, which is
                                              // allowed. An object that is present but lacks its
                                              // text is refused, as the table of refused items
                                              // shows.
                                              if (!c.title) Ad(p).erase("title_text");
                                              if (!c.credit) Ad(p).erase("copyright_text");
                                          }),
                                          QSizeF(1920, 1080));
        EXPECT_EQ(picture.Description(), QString::fromUtf8(c.expected)) << c.title << c.credit;
    }
    const WinSpotlightPicture noLink(SpotlightItem([](Json& p) { Ad(p).erase("title_destination_url"); }),
                                     QSizeF(1920, 1080));
    EXPECT_TRUE(noLink.DescriptionLink().isEmpty());
}

TEST_F(SpotlightTest, OnlyWebLinksAreKept) {
    struct Case {
        const char* link;
        const char* expected;
    };
    // The prefix is removed first, ignoring case, and what remains must be an http or https
    // address. "microsoft-edge:javascript:alert(1)" thus loses its prefix and is then dropped. A
    // dropped link leaves an empty address and does not stop construction.
    const Case cases[] = {
        {"microsoft-edge:https://www.bing.com/search?q=a", "https://www.bing.com/search?q=a"},
        {"MICROSOFT-EDGE:http://example.org/x", "http://example.org/x"},
        {"https://example.org/y", "https://example.org/y"},
        {"microsoft-edge:javascript:alert(1)", ""},
        {"ms-settings:lockscreen", ""},
        {"file:///etc/passwd", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const WinSpotlightPicture picture(SpotlightItem([&](Json& p) { Ad(p)["title_destination_url"]["u"] = c.link; }),
                                          QSizeF(1920, 1080));
        EXPECT_EQ(picture.DescriptionLink(), QUrl(c.expected)) << c.link;
    }
}

TEST_F(SpotlightTest, RotationPeriodSetsTheEnd) {
    struct Case {
        // Kept as JSON so that a row can hold a whole number or a fraction.
        Json rotation;
        qint64 seconds;
        bool expired;
    };
    // Fractions are cut off and one second is taken away: 3600.5 becomes 3600, then 3599. The
    // clock has not moved, so expiry here comes from the length alone: a span of 172800 seconds,
    // two days, is still accepted, and 172801 is not.
    const Case cases[] = {
        {86400, 86399, false},
        {3600.5, 3599, false},
        {2 * 86400 + 1, 2 * 86400, false},
        {2 * 86400 + 2, 2 * 86400 + 1, true},
    };
    for (const auto& c : cases) {
        const WinSpotlightPicture picture(SpotlightItem([&](Json& p) { p["prm"]["rotationPeriod"] = c.rotation; }),
                                          QSizeF(1920, 1080));
        EXPECT_EQ(picture.CreateDate().secsTo(picture.ExpireDate()), c.seconds) << c.rotation.dump();
        EXPECT_EQ(picture.IsExpired(), c.expired) << c.rotation.dump();
    }
}

TEST_F(SpotlightTest, OverEscapedPlacementIsReadWithoutBackslashes) {
    Json item = Fixture("spotlight_item.json");
    // Quotes escaped once more than JSON needs: only the second reading works.
    std::string text = item["item"].get<std::string>();
    std::string escaped;
    // Puts a backslash before each quote, so {"ad" becomes {\"ad\". Such text is not JSON, since a
    // backslash may not stand outside a string.
    for (char ch : text) {
        if (ch == '"') escaped += "\\\"";
        else escaped += ch;
    }
    item["item"] = escaped;
    const WinSpotlightPicture picture(item, QSizeF(1920, 1080));
    EXPECT_EQ(picture.FileName(), "RE1x2y3_1920x1080.jpg");
}

TEST_F(SpotlightTest, HostileItemsAreRefused) {
    // Argument stands for an identifier or extension that may not become part of a file name,
    // Format for an answer whose shape, address or number is wrong.
    enum class Error { Argument, Format };
    struct Case {
        const char* why;
        std::function<void(Json&)> change;
        Error error;
    };
    // The return type is spelled out because a lambda would otherwise return a copy, and the edits
    // below would be lost.
    const auto landscape = [](Json& p) -> Json& { return Ad(p)["image_fullscreen_001_landscape"]; };
    const std::string longId(200, 'a');
    const Case cases[] = {
        {"identifier is ..", [&](Json& p) { landscape(p)["u"] = "https://h.example/%2E%2E/p.jpg"; }, Error::Argument},
        {"identifier holds a separator", [&](Json& p) { landscape(p)["u"] = "https://h.example/a%5Cb/p.jpg"; },
         Error::Argument},
        {"identifier holds NUL", [&](Json& p) { landscape(p)["u"] = "https://h.example/a%00b/p.jpg"; },
         Error::Argument},
        {"assets name walks up", [&](Json& p) { landscape(p)["u"] = "https://h.example/assets/%2E%2E"; },
         Error::Argument},
        {"identifier too long", [&](Json& p) { landscape(p)["u"] = "https://h.example/" + longId + "/p.jpg"; },
         Error::Argument},
        {"extension walks up", [&](Json& p) { landscape(p)["u"] = "https://h.example/a/b/c.%2F..%2F"; },
         Error::Argument},
        {"plain http asset", [&](Json& p) { landscape(p)["u"] = "http://h.example/a/p.jpg"; }, Error::Format},
        {"address quoting https", [&](Json& p) { landscape(p)["u"] = "ftp://h.example/https://x/a/p.jpg"; },
         Error::Format},
        {"portrait not https", [&](Json& p) { Ad(p)["image_fullscreen_001_portrait"]["u"] = "file:///etc/x/y"; },
         Error::Format},
        {"width not digits", [&](Json& p) { landscape(p)["w"] = "19x0"; }, Error::Format},
        {"width a number", [&](Json& p) { landscape(p)["w"] = 1920; }, Error::Format},
        {"height zero", [&](Json& p) { landscape(p)["h"] = "0"; }, Error::Format},
        {"height negative", [&](Json& p) { landscape(p)["h"] = "-1080"; }, Error::Format},
        {"height too large", [&](Json& p) { landscape(p)["h"] = "99999999999"; }, Error::Format},
        {"no width", [&](Json& p) { landscape(p).erase("w"); }, Error::Format},
        {"no landscape", [&](Json& p) { Ad(p).erase("image_fullscreen_001_landscape"); }, Error::Format},
        {"no portrait", [&](Json& p) { Ad(p).erase("image_fullscreen_001_portrait"); }, Error::Format},
        {"ad not an object", [&](Json& p) { p["ad"] = "x"; }, Error::Format},
        {"no prm", [&](Json& p) { p.erase("prm"); }, Error::Format},
        {"rotation as text", [&](Json& p) { p["prm"]["rotationPeriod"] = "86400"; }, Error::Format},
        {"title without text", [&](Json& p) { Ad(p)["title_text"].erase("tx"); }, Error::Format},
        {"credit not text", [&](Json& p) { Ad(p)["copyright_text"]["tx"] = 7; }, Error::Format},
    };
    for (const auto& c : cases) {
        // Built outside the expectation, so an exception from preparing the item cannot pass for a
        // refusal by the constructor.
        const Json item = SpotlightItem(c.change);
        switch (c.error) {
        case Error::Argument:
            EXPECT_THROW(WinSpotlightPicture(item, QSizeF(1920, 1080)), Platform::ArgumentException) << c.why;
            break;
        case Error::Format:
            EXPECT_THROW(WinSpotlightPicture(item, QSizeF(1920, 1080)), Platform::FormatException) << c.why;
            break;
        }
    }
    // The text must be JSON, its top level must be an object, and "item" must be text. A null
    // element is told apart from these as a missing argument.
    EXPECT_THROW(WinSpotlightPicture(Json{{"item", "not json {"}}, QSizeF(1920, 1080)), Platform::FormatException);
    EXPECT_THROW(WinSpotlightPicture(Json{{"item", "[1, 2]"}}, QSizeF(1920, 1080)), Platform::FormatException);
    EXPECT_THROW(WinSpotlightPicture(Json{{"item", 5}}, QSizeF(1920, 1080)), Platform::FormatException);
    EXPECT_THROW(WinSpotlightPicture(Json(), QSizeF(1920, 1080)), Platform::ArgumentNullException);
}

TEST_F(SpotlightTest, StoredRecordRoundTrip) {
    const WinSpotlightPicture picture(Fixture("spotlight_item.json"), QSizeF(1080, 1920));
    const auto data = picture.Save();
    // The display is portrait, so the portrait identifier leads. The list is stored as one text
    // joined by ";".
    EXPECT_EQ(data.at("PictureIds").toString(), "RE4p5q6;RE1x2y3");
    // The native size comes from the item and stays landscape, while PictureSize below is the
    // display the picture was made for.
    EXPECT_EQ(data.at("NativePictureSize").toSize(), QSizeF(1920, 1080));
    EXPECT_EQ(data.at("PictureSize").toSize(), QSizeF(1080, 1920));
    EXPECT_EQ(data.at("DefaultPictureUri").toString(), kPortrait);
    EXPECT_EQ(data.at("DefaultLandscapePictureUri").toString(), kLandscape);

    const WinSpotlightPicture loaded(data);
    EXPECT_EQ(loaded.FileName(), "RE4p5q6_1080x1920.jpg");
    EXPECT_EQ(loaded.PictureIds(), picture.PictureIds());
    EXPECT_EQ(loaded.PictureUri(), picture.PictureUri());
    EXPECT_EQ(loaded.LandscapePictureUri(), picture.LandscapePictureUri());
    EXPECT_EQ(loaded.Description(), picture.Description());
    EXPECT_EQ(loaded.ExpireDate(), picture.ExpireDate());

    auto noIds = data;
    // A key with an empty value is accepted and yields the single identifier "1". A key that is
    // absent is an error, as the loop below shows.
    noIds.set("PictureIds", Platform::SettingsValue());
    EXPECT_EQ(WinSpotlightPicture(noIds).PictureIds(), QStringList({"1"}));
    auto landscapeNotText = data;
    landscapeNotText.set("DefaultLandscapePictureUri", Platform::SettingsValue(std::int32_t(1)));
    // A landscape address that is not text falls back to the default address, here the portrait
    // one.
    EXPECT_EQ(WinSpotlightPicture(landscapeNotText).LandscapePictureUri(), QUrl(kPortrait));

    for (const char* key :
         {"PictureIds", "NativePictureSize", "PictureSize", "DefaultPictureUri", "DefaultLandscapePictureUri"}) {
        auto broken = data;
        broken.remove(key);
        // The braces matter: with round brackets the statement would declare a variable called
        // broken and load nothing.
        EXPECT_THROW(WinSpotlightPicture{broken}, Platform::KeyNotFoundException) << key;
    }
    auto hostile = data;
    // Identifiers are checked on loading as well. The text splits at ";" into "../evil" and "x",
    // and the first part is refused.
    hostile.set("PictureIds", Platform::SettingsValue("../evil;x"));
    EXPECT_THROW(WinSpotlightPicture{hostile}, Platform::ArgumentException);
    auto sizeAsText = data;
    sizeAsText.set("PictureSize", Platform::SettingsValue("1920x1080"));
    EXPECT_THROW(WinSpotlightPicture{sizeAsText}, Platform::Exception);
}

TEST_F(SpotlightTest, TargetNamesOnlyForTheTargetsCurrentPicture) {
    auto picture = std::make_shared<WinSpotlightPicture>(Fixture("spotlight_item.json"), QSizeF(1920, 1080));
    // No name exists for a target until this picture is the one shown there.
    EXPECT_TRUE(picture->LockscreenFileName().isNull());
    Brightmere::Test::ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::WindowsSpotlight, picture);
    EXPECT_EQ(picture->LockscreenFileName(), "RE1x2y3_1920x1080.0.jpg");
    EXPECT_EQ(picture->PreviewLockscreenFileName(), "RE1x2y3.preview.0.jpg");
    // The overlay setting is read when the name is asked for, so the same object now answers with
    // an added ".l".
    Data::Settings::LockscreenSettingsContainer()->SetHasOverlayDescription(true);
    EXPECT_EQ(picture->LockscreenFileName(), "RE1x2y3_1920x1080.0.l.jpg");
    EXPECT_EQ(picture->PreviewLockscreenFileName(), "RE1x2y3.preview.0.l.jpg");
    EXPECT_TRUE(picture->BackgroundFileName().isNull());

    Brightmere::Test::ShowOn(PersonalizationTarget::Background, PictureSourceOption::OneWindowsSpotlight, picture);
    Data::Settings::BackgroundSettingsContainer()->SetPictureFitOption(PictureFitOption::Center);
    Data::Settings::BackgroundSettingsContainer()->SetFillColor(QColor(0x12, 0x34, 0x56));
    // The fit option and the fill colour are part of the name, so changing either leads to another
    // file. The colour is written as six hex digits: 0x12, 0x34, 0x56 gives 123456.
    EXPECT_EQ(picture->BackgroundFileName(), "RE1x2y3_1920x1080.4.123456.jpg");
    // Another source is selected while the picture itself is unchanged, and that is enough to take
    // the name away.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    EXPECT_TRUE(picture->BackgroundFileName().isNull());
}
