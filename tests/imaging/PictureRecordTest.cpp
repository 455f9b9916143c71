/*
 * Checks how a picture record behaves: when it expires, which texts and file names it shows, and
 * how it is written to and rebuilt from a stored composite value. The expiry tests share a fixture
 * that swaps the process-wide clock for one standing still at kNow, so boundaries can be tested to
 * the second. The record tests start from FullRecord(), which produces its data through Save(),
 * then drop or replace single keys and rebuild the picture from the result. Most other tests are
 * tables of inputs and expected outputs run through TestPictureKind, whose fields the tests can
 * set directly.
 */
#include <QDir>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "TestPictureKind.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::TestPictureKind;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureFormat;
using Data::Pictures::PictureType;
using Imaging::Pictures::PictureBase;
using Platform::CompositeValue;
using Platform::SettingsValue;

namespace {

// Noon at a fixed offset of one hour, which is 11:00 UTC. The offset differs from UTC on purpose
// of the rebuild test, which expects 3600 seconds back from the stored date.
const QDateTime kNow(QDate(2024, 3, 15), QTime(12, 0), QTimeZone(3600));

class ClockTest : public ::testing::Test {
protected:
    // The clock belongs to the whole process, so TearDown has to take the manual one away again;
    // otherwise later tests would run at the frozen time.
    void SetUp() override { Platform::Clock::Set(std::make_shared<Platform::ManualClock>(kNow)); }
    void TearDown() override { Platform::Clock::Set(nullptr); }
};

// Sets just the kind and the two dates, the inputs the expiry tests vary; the other fields keep
// what the constructor gave them.
TestPictureKind Picture(PictureType type, QDateTime start, QDateTime end) {
    TestPictureKind p(type);
    p.StartField() = std::move(start);
    p.EndField() = std::move(end);
    return p;
}

// Each call builds a new record, so a test may remove or overwrite keys without affecting another
// test or the next round of its own loop. The blank in the file path and the encoded blank in the
// link are there to show whether encoding survives storage.
CompositeValue FullRecord() {
    TestPictureKind p(PictureType::Bing);
    p.SetOptimalPictureSize(QSizeF(1920, 1080));
    p.TitleField() = QStringLiteral("Harbour");
    p.DescriptionField() = QStringLiteral("Lights (© Someone)");
    p.DescriptionLinkField() = QUrl(QStringLiteral("https://example.org/about?q=harbour%20lights"));
    p.StartField() = kNow;
    p.EndField() = kNow.addDays(1);
    p.SetLocalFilePath(QUrl::fromLocalFile(QStringLiteral("/home/u/Pictures/a b.jpg")));
    p.fileName = QStringLiteral("Harbour_1920x1080.jpg");
    return p.Save();
}

} // namespace

using PictureExpiryTest = ClockTest;

// A picture counts as expired when its start lies after now, when its end lies before now, or when
// the two are more than two days apart. Each limit is tested at the last value that passes and the
// first that fails.
TEST_F(PictureExpiryTest, BoundariesOfTheThreeRules) {
    const auto s = [](qint64 seconds) { return kNow.addSecs(seconds); };
    const qint64 day = 24 * 3600;
    struct Case {
        QDateTime start;
        QDateTime end;
        bool expired;
        const char* why;
    };
    // The span limit is 172800 seconds: from -86400 to +86400 passes, and one second more fails
    // although now lies well inside the range. In the row with the offset of -8 hours, the start
    // reads 03:00:01 on its own clock but is 12:00:01 at kNow's offset, one second ahead, so
    // comparing wall times would give the wrong answer.
    const Case cases[] = {
        {s(0), s(3600), false, "start equals now"},
        {s(1), s(3600), true, "start one second after now"},
        {s(-3600), s(0), false, "end equals now"},
        {s(-3600), s(-1), true, "end one second before now"},
        {s(-day), s(day), false, "span of exactly two days"},
        {s(-day), s(day + 1), true, "span one second over two days"},
        {s(-10), s(2 * day - 10), false, "just under two days, end ahead"},
        {kNow.toUTC(), kNow.toTimeZone(QTimeZone(5 * 3600)).addSecs(60), false, "instants, not wall times"},
        {kNow.toTimeZone(QTimeZone(-8 * 3600)).addSecs(1), s(60), true, "a later instant in another offset"},
        {s(-60), QDateTime(QDate(1970, 1, 1), QTime(0, 0)), true, "a local picture ends in 1970"},
    };
    for (const auto& c : cases) EXPECT_EQ(Picture(PictureType::Bing, c.start, c.end).IsExpired(), c.expired) << c.why;
}

TEST_F(PictureExpiryTest, FollowsTheInjectedClock) {
    // The test keeps its own pointer to the clock so it can move time after installing it. This
    // replaces the clock from SetUp, and TearDown removes whichever is installed.
    auto clock = std::make_shared<Platform::ManualClock>(kNow);
    Platform::Clock::Set(clock);
    const auto picture = Picture(PictureType::WindowsSpotlight, kNow, kNow.addSecs(86399));
    EXPECT_FALSE(picture.IsExpired());
    // Now equals the end, which still counts as valid. One second later, at 86400, the same
    // unchanged picture is expired, so the answer must be worked out at each call and not kept
    // from the first.
    clock->Set(kNow.addSecs(86399));
    EXPECT_FALSE(picture.IsExpired());
    clock->Set(kNow.addSecs(86400));
    EXPECT_TRUE(picture.IsExpired());
}

// Title and description are trimmed and joined with ". ", or with a single blank when the title
// already ends in a mark such as "?" or ":". A Bing title that reads "info" in any case is
// dropped, while a local picture keeps it. If one part is blank, the other stands alone without a
// separator.
TEST(PictureTextsTest, FormattedDescription) {
    struct Case {
        PictureType type;
        QString title;
        QString description;
        QString expected;
    };
    // A null string, as opposed to the empty "" in the table. QString compares null and empty as
    // equal, so the last row accepts either as the result.
    const QString none;
    const Case cases[] = {
        {PictureType::Bing, "Info", "Harbour lights", "Harbour lights"},
        {PictureType::Bing, "  iNFO ", "Harbour lights", "Harbour lights"},
        {PictureType::Local, "Info", "Harbour lights", "Info. Harbour lights"},
        {PictureType::Bing, "Where is this?", "Harbour", "Where is this? Harbour"},
        {PictureType::Bing, "Look:", "Harbour", "Look: Harbour"},
        {PictureType::Bing, "Harbour", "  Lights  ", "Harbour. Lights"},
        {PictureType::Bing, "  Harbour  ", "", "Harbour"},
        {PictureType::Bing, "  Harbour  ", none, "Harbour"},
        {PictureType::WindowsSpotlight, none, " Lights (© A) ", "Lights (© A)"},
        {PictureType::WindowsSpotlight, "   ", "Lights", "Lights"},
        {PictureType::Bing, none, none, none},
    };
    for (const auto& c : cases) {
        TestPictureKind p(c.type);
        p.TitleField() = c.title;
        p.DescriptionField() = c.description;
        EXPECT_EQ(p.FormattedDescription(), c.expected)
            << c.title.toStdString() << " | " << c.description.toStdString();
    }
}

TEST(PictureTextsTest, ResolutionTexts) {
    struct Case {
        std::optional<PictureFormat> format;
        const char* resolution;
        const char* formatted;
    };
    // The short name does not follow from the height alone: 1366 x 768 is named 720p, while 1024 x
    // 768 keeps its plain size. Portrait sizes get the same names as their landscape twins. A size
    // of zero, a format without a size and no format at all give empty texts.
    const Case cases[] = {
        {PictureFormat("UHD", 3840, 2160), "3840 x 2160", "UHD"},
        {PictureFormat("2560x1440", 2560, 1440), "2560 x 1440", "1080p"},
        {PictureFormat("1080x1920", 1080, 1920), "1080 x 1920", "1080p"},
        {PictureFormat("1366x768", 1366, 768), "1366 x 768", "720p"},
        {PictureFormat("720x1280", 720, 1280), "720 x 1280", "720p"},
        {PictureFormat("1024x768", 1024, 768), "1024 x 768", "1024 x 768"},
        {PictureFormat("0x0", 0, 0), "", ""},
        {PictureFormat("auto"), "", ""},
        {std::nullopt, "", ""},
    };
    // A culture that groups thousands must not put its separator into sizes.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases) {
        TestPictureKind p(PictureType::Bing);
        p.format = c.format;
        // The label is used in failure messages only; the check keeps the row without a format
        // from reading an empty optional.
        const std::string key = c.format ? c.format->Key().toStdString() : "none";
        EXPECT_EQ(p.Resolution(), QLatin1String(c.resolution)) << key;
        EXPECT_EQ(p.FormattedResolution(), QLatin1String(c.formatted)) << key;
    }
    // The default locale is process-wide, so it must not stay German for later tests. The EXPECT
    // checks above do not leave the test, so this line is reached after a mismatch too.
    QLocale::setDefault(QLocale::c());
}

TEST(PictureFileNamesTest, PreviewOfEachTarget) {
    TestPictureKind p(PictureType::Bing);
    p.previewName = QStringLiteral("a.preview.jpg");
    p.previewBackgroundName = QStringLiteral("a.preview.0.b.jpg");
    p.previewLockscreenName = QStringLiteral("a.preview.0.jpg");
    // Three different names are set so that a mix-up between targets shows. None is a valid target
    // here and gives the plain preview name, whereas FormatTargetFileName refuses it.
    EXPECT_EQ(p.GetPreviewPictureFileName(PersonalizationTarget::Background), p.previewBackgroundName);
    EXPECT_EQ(p.GetPreviewPictureFileName(PersonalizationTarget::Lockscreen), p.previewLockscreenName);
    EXPECT_EQ(p.GetPreviewPictureFileName(PersonalizationTarget::None), p.previewName);
    // Caught by hand because the parameter name and the message are checked as well as the type.
    // The value 1 is made by a cast, and the message must show it as a number.
    try {
        p.GetPreviewPictureFileName(PersonalizationTarget(1));
        FAIL() << "target 1 accepted";
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), QLatin1String("target"));
        EXPECT_EQ(e.Message(), QLatin1String("Target '1' is not supported for preview picture."));
    }
}

// The fit's number goes before the last extension, followed by the target's letter when there is
// an overlay: "a.preview.jpg" with Center for the background becomes "a.preview" + ".4" + ".b" +
// ".jpg". Without an overlay the letter is left out, so both targets share one file name.
TEST(PictureFileNamesTest, TargetFileNameScheme) {
    using T = PersonalizationTarget;
    using F = PictureFitOption;
    struct Case {
        QString source;
        T target;
        F fit;
        bool overlay;
        QString defaultExtension;
        QString expected;
    };
    // The default extension fills in only where the source has none: "RE1x2y3" gains ".jpg", while
    // "RE1x2y3.png" keeps ".png". The extension's case is preserved, and an empty source gives an
    // empty name instead of an exception.
    const Case cases[] = {
        {"Picture_1920x1080.jpg", T::Background, F::Fill, true, {}, "Picture_1920x1080.0.b.jpg"},
        {"Picture_1920x1080.jpg", T::Background, F::Fill, false, {}, "Picture_1920x1080.0.jpg"},
        {"Picture_1920x1080.jpg", T::Lockscreen, F::Fill, true, {}, "Picture_1920x1080.0.l.jpg"},
        {"Picture_1920x1080.jpg", T::Lockscreen, F::Fill, false, {}, "Picture_1920x1080.0.jpg"},
        {"a.preview.jpg", T::Background, F::Center, true, {}, "a.preview.4.b.jpg"},
        {"AB12_2.JPG", T::Lockscreen, F::Fit, false, {}, "AB12_2.1.JPG"},
        {"RE1x2y3", T::Lockscreen, F::Span, false, ".jpg", "RE1x2y3.5.jpg"},
        {"RE1x2y3.png", T::Lockscreen, F::Span, false, ".jpg", "RE1x2y3.5.png"},
        {"RE1x2y3", T::Background, F::Tile, true, {}, "RE1x2y3.3.b"},
        {{}, T::Background, F::Fill, false, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestPictureKind::FormatTargetFileName(c.source, c.target, c.fit, c.overlay, c.defaultExtension),
                  c.expected)
            << c.source.toStdString();

    // There is no name for a picture without a target, so None raises an exception even though the
    // source name is fine.
    EXPECT_THROW(TestPictureKind::FormatTargetFileName("a.jpg", T::None, F::Fill, false), Platform::ArgumentException);
}

// Only a fit that leaves bands has its band colour in the name, unless it is
// the default black.
TEST(PictureFileNamesTest, PaddingFitsNameTheirBandColour) {
    using T = PersonalizationTarget;
    using F = PictureFitOption;
    struct Case {
        F fit;
        bool overlay;
        QColor colour;
        QString expected;
    };
    // The colour stands as six lowercase hex digits between the fit's number and the target's
    // letter, so blue with Fit and an overlay gives ".1.0000ff.b". Fill and Stretch cover the
    // whole area, so their red leaves no trace in the name.
    const Case cases[] = {
        {F::Fit, false, QColor(255, 0, 0), "a_1920x1080.1.ff0000.jpg"},
        {F::Fit, true, QColor(0, 0, 255), "a_1920x1080.1.0000ff.b.jpg"},
        {F::Center, false, QColor(0x12, 0x34, 0x56), "a_1920x1080.4.123456.jpg"},
        // A colour's alpha is never drawn, so it is not named either.
        {F::Center, false, QColor(0x12, 0x34, 0x56, 0x80), "a_1920x1080.4.123456.jpg"},
        {F::Fit, false, QColor(0, 0, 0), "a_1920x1080.1.jpg"},
        {F::Fill, false, QColor(255, 0, 0), "a_1920x1080.0.jpg"},
        {F::Stretch, true, QColor(255, 0, 0), "a_1920x1080.2.b.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            TestPictureKind::FormatTargetFileName("a_1920x1080.jpg", T::Background, c.fit, c.overlay, {}, c.colour),
            c.expected)
            << c.expected.toStdString();
}

// The same names go through three entry points, because a name can arrive as an argument or from a
// field of the picture. Separators of both kinds, the two dot names and a blank name all have to
// raise ArgumentException.
TEST(PictureFileNamesTest, UnsafeNamesAreRefused) {
    Brightmere::Test::TempHome home;
    const QString unsafe[] = {"../evil.jpg", "a/b.jpg", "/etc/passwd", "..", ".", "a\\b.jpg", "   "};
    for (const auto& name : unsafe) {
        EXPECT_THROW(TestPictureKind::FormatTargetFileName(name, PersonalizationTarget::Background,
                                                           PictureFitOption::Fill, false),
                     Platform::ArgumentException)
            << name.toStdString();
        EXPECT_THROW(PictureBase::LocalFolderUri(QStringLiteral("Bing"), name), Platform::ArgumentException)
            << name.toStdString();

        // Assigning the field raises nothing; the refusal comes when an address is built from it.
        // A name that came from a stored record is therefore checked at the point of use.
        TestPictureKind p(PictureType::Bing);
        p.previewBackgroundName = name;
        EXPECT_THROW(p.BackgroundPreviewUri(), Platform::ArgumentException) << name.toStdString();
    }
    // The folder part is checked too, here together with a file name that would be accepted.
    EXPECT_THROW(PictureBase::LocalFolderUri(QStringLiteral("../Bing"), QStringLiteral("a.jpg")),
                 Platform::ArgumentException);
}

TEST(PictureFileNamesTest, AddressesInTheLocalFolder) {
    Brightmere::Test::TempHome home;
    TestPictureKind p(PictureType::Bing);
    p.previewBackgroundName = QStringLiteral("Harbour.preview.0.b.jpg");
    const QUrl uri = p.BackgroundPreviewUri();
    // An ASSERT, because the checks below read the address as a local path and would mean nothing
    // for another kind of URL.
    ASSERT_TRUE(uri.isLocalFile());
    // Both sides are cleaned so that a doubled or trailing separator does not count as a
    // difference; only the location does.
    EXPECT_EQ(QDir::cleanPath(uri.toLocalFile()),
              QDir::cleanPath(home.DataHome() + QStringLiteral("/brightmere/Bing/Harbour.preview.0.b.jpg")));
    EXPECT_EQ(QFileInfo(uri.toLocalFile()).fileName(), p.previewBackgroundName);
    EXPECT_TRUE(p.LockscreenPreviewUri().isEmpty()) << "a picture the lock screen does not show has no preview address";
}

TEST(PictureFileNamesTest, LocalFileName) {
    TestPictureKind p(PictureType::Bing);
    // Without a local path the name is null, not merely empty. With one, it is the last part of
    // the path, with its blank decoded.
    EXPECT_TRUE(p.LocalFileName().isNull());
    p.SetLocalFilePath(QUrl::fromLocalFile(QStringLiteral("/home/u/Pictures/Harbour lights.jpg")));
    EXPECT_EQ(p.LocalFileName(), QLatin1String("Harbour lights.jpg"));
}

TEST(PictureRecordMembersTest, UserFileOnlyForLocalPictures) {
    TestPictureKind p(PictureType::Bing);
    // Raised at the call, before any awaiting.
    EXPECT_THROW((void)p.InitializeLocalCacheAsync(std::shared_ptr<Core::Storage::IFile>(), false),
                 Platform::NotSupportedException);
}

TEST(PictureRecordMembersTest, OverrideStartDateChangesOnlyTheStart) {
    auto p = Picture(PictureType::Bing, kNow, kNow.addDays(1));
    p.OverrideStartDate(kNow.addDays(-3));
    // The end does not move along with the start: the span grows from one day to four.
    EXPECT_EQ(p.CreateDate(), kNow.addDays(-3));
    EXPECT_EQ(p.ExpireDate(), kNow.addDays(1));
}

TEST(PictureStoredRecordTest, KeysInOrder) {
    const CompositeValue data = FullRecord();
    // The vector comparison covers the order as well as the set of keys, so a key added to Save()
    // or moved within it has to be changed here too.
    const std::vector<QString> expected{"OptimalPictureSize", "PictureType", "Title",   "Description",
                                        "DescriptionLink",    "StartDate",   "EndDate", "HasNotificationHint",
                                        "LocalFilePath",      "FileName"};
    EXPECT_EQ(data.keys(), expected);
    // The kind is stored as a 32-bit number, 0 for Bing, so renumbering the enum would change the
    // meaning of records already stored.
    EXPECT_EQ(data.at("PictureType").toInt32(), 0);
    EXPECT_EQ(data.at("OptimalPictureSize").toSize(), QSizeF(1920, 1080));
    EXPECT_EQ(data.at("LocalFilePath").toString(), QLatin1String("file:///home/u/Pictures/a%20b.jpg"));

    // Fields that were not set still get their key, holding a value of kind none. That matters to
    // a rebuild, which treats a missing Title key as an error.
    TestPictureKind bare(PictureType::WindowsSpotlight);
    const CompositeValue sparse = bare.Save();
    EXPECT_TRUE(sparse.at("Title").isNone()) << "no title is kept as a key without a value";
    EXPECT_TRUE(sparse.at("DescriptionLink").isNone());
    EXPECT_TRUE(sparse.at("LocalFilePath").isNone());
}

TEST(PictureStoredRecordTest, RebuildKeepsEveryField) {
    const TestPictureKind p(FullRecord());
    EXPECT_EQ(p.PictureType(), PictureType::Bing);
    EXPECT_EQ(p.OptimalPictureSize(), QSizeF(1920, 1080));
    EXPECT_EQ(p.Title(), QLatin1String("Harbour"));
    EXPECT_EQ(p.Description(), QStringLiteral("Lights (© Someone)"));
    EXPECT_EQ(p.DescriptionLink(), QUrl(QStringLiteral("https://example.org/about?q=harbour%20lights")));
    EXPECT_EQ(p.CreateDate(), kNow);
    // Comparing two QDateTime values compares instants, so the line above would also pass for a
    // date stored in UTC. The offset needs its own check.
    EXPECT_EQ(p.CreateDate().offsetFromUtc(), 3600);
    EXPECT_EQ(p.ExpireDate(), kNow.addDays(1));
    EXPECT_FALSE(p.HasNotificationHint());
    EXPECT_EQ(p.LocalFileName(), QLatin1String("a b.jpg"));
}

TEST(PictureStoredRecordTest, OptionalAndRequiredKeys) {
    CompositeValue withoutOptional = FullRecord();
    withoutOptional.remove("DescriptionLink");
    withoutOptional.remove("LocalFilePath");
    const TestPictureKind p(withoutOptional);
    EXPECT_TRUE(p.DescriptionLink().isEmpty());
    EXPECT_TRUE(p.LocalFilePath().isEmpty());

    for (const char* key :
         {"OptimalPictureSize", "Title", "Description", "StartDate", "EndDate", "HasNotificationHint"}) {
        // A new full record each round, so exactly one key is missing when the rebuild is tried.
        CompositeValue broken = FullRecord();
        broken.remove(key);
        // The braces matter: with parentheses the statement would declare a new variable called
        // broken instead of building a picture from the record.
        EXPECT_THROW(TestPictureKind{broken}, Platform::KeyNotFoundException) << key;
    }
    // Having no record at all is told apart from a record with a missing key by the type of the
    // exception.
    EXPECT_THROW(TestPictureKind{std::optional<CompositeValue>()}, Platform::ArgumentNullException);
}

// Texts and links are read leniently, so a value of another type becomes none. Dates, sizes and
// flags are strict and raise InvalidCastException.
TEST(PictureStoredRecordTest, ValuesOfTheWrongType) {
    {
        CompositeValue data = FullRecord();
        data.set("Title", SettingsValue(std::int32_t(5)));
        data.set("Description", SettingsValue());
        const TestPictureKind p(data);
        EXPECT_TRUE(p.Title().isNull()) << "a title that is not text reads as none";
        EXPECT_TRUE(p.Description().isNull());
    }
    {
        CompositeValue data = FullRecord();
        data.set("DescriptionLink", SettingsValue(std::int32_t(5)));
        EXPECT_TRUE(TestPictureKind(data).DescriptionLink().isEmpty()) << "a link that is not text reads as none";
    }
    // No conversion is attempted: a date written as text, a single number for a size and the
    // number 1 for a flag are all refused.
    const std::pair<const char*, SettingsValue> broken[] = {
        {"StartDate", SettingsValue("2024-03-15")},
        {"OptimalPictureSize", SettingsValue(1920.0)},
        {"HasNotificationHint", SettingsValue(std::int32_t(1))},
    };
    for (const auto& [key, value] : broken) {
        CompositeValue data = FullRecord();
        data.set(key, value);
        EXPECT_THROW(TestPictureKind{data}, Platform::InvalidCastException) << key;
    }
    // The link has the right type here but does not parse as an address. That is an error, unlike
    // the number above, which reads as no link.
    CompositeValue badLink = FullRecord();
    badLink.set("DescriptionLink", SettingsValue("no address at all"));
    EXPECT_THROW(TestPictureKind{badLink}, Platform::FormatException);
}

TEST(PictureStoredRecordTest, PictureTypeNamesTheKind) {
    for (int type : {0, 1, 2}) {
        CompositeValue data = FullRecord();
        data.set("PictureType", SettingsValue(std::int32_t(type)));
        EXPECT_EQ(int(PictureBase::StoredPictureType(data)), type);
    }
    // -1 and 3 lie directly outside the accepted range of 0 to 2, so an off-by-one at either end
    // shows.
    for (int type : {-1, 3, 500}) {
        CompositeValue data = FullRecord();
        data.set("PictureType", SettingsValue(std::int32_t(type)));
        try {
            PictureBase::StoredPictureType(data);
            FAIL() << type;
        } catch (const Platform::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), QLatin1String("data"));
        }
    }
    CompositeValue missing = FullRecord();
    missing.remove("PictureType");
    // StoredPictureType reports a missing key as a null argument, not as KeyNotFoundException,
    // which the constructor raises for the keys it requires.
    EXPECT_THROW(PictureBase::StoredPictureType(missing), Platform::ArgumentNullException);
}
