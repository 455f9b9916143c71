/*
 * Pins down the texts in which settings are stored: folder maps, switched-off folders, the
 * auto-save folder, colours, thicknesses and font styles, along with the dates in snapshots. Most
 * tests run a table of inputs through one reader or writer and compare with literal results, since
 * texts already stored have to stay readable. In a folder map an entry with a value is a path
 * under a generated key, and an entry without one is a token that is itself the key. The default
 * locale is shared by the process, so tests that change it set it back to C.
 */
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

#include "data/Settings/SettingsEncodings.h"
#include "data/Settings/SnapshotTexts.h"
#include "platform/Exception.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Containers;
using Encodings::ReadFolderMap;
using Encodings::WriteFolderMap;

namespace {
using Opt = std::optional<QString>;
// No text at all, which the writers keep apart from an empty text: a map without paths gives None,
// while a map with one empty path gives "".
const Opt None = std::nullopt;

FolderMap Map(std::initializer_list<FolderMapEntry> entries) {
    FolderMap m;
    for (const auto& [k, v] : entries) m.insert(k, v);
    return m;
}

// Values stand in quotes and a missing one does not, so an empty path ('') and a token (null) look
// different in a failure message.
std::string Show(const FolderMap& m) {
    QStringList parts;
    for (const auto& [k, v] : m) parts << k + QStringLiteral("=") + (v ? QStringLiteral("'%1'").arg(*v) : "null");
    return parts.join(QStringLiteral(", ")).toStdString();
}
} // namespace

TEST(FolderMapEncodingTest, StoredTextsReadBackAsEntries) {
    struct Case {
        Opt paths, tokens;
        FolderMap expected;
    };
    // Keys count positions from 1: "A;" splits into "A" and an empty text and so gives $v1-1 and
    // $v1-2. Blanks count in a path, where " " is an entry, but a token text of blanks gives no
    // entries.
    const Case cases[] = {
        {None, None, {}},
        {QString(), QString(), {}},
        {"A;B", "T", Map({{"$v1-1", "A"}, {"$v1-2", "B"}, {"T", None}})},
        {"A;", None, Map({{"$v1-1", "A"}, {"$v1-2", ""}})},
        {";", None, Map({{"$v1-1", ""}, {"$v1-2", ""}})},
        // The Pictures folder's blank path keeps its own key.
        {" ", None, Map({{"$v1-default", " "}})},
        {"A; ", None, Map({{"$v1-1", "A"}, {"$v1-default", " "}})},
        {None, "   ", {}},
        {None, "T1;T2", Map({{"T1", None}, {"T2", None}})},
        {None, "T;", Map({{"T", None}, {"", None}})},
        // never written so: the first of a repeated token stays
        {None, "T;U;T", Map({{"T", None}, {"U", None}})},
        {"/home/u/Pictures", None, Map({{"$v1-1", "/home/u/Pictures"}})},
    };
    for (const auto& c : cases) {
        FolderMap got = ReadFolderMap(c.paths, c.tokens);
        EXPECT_EQ(got, c.expected) << c.paths.value_or("<none>").toStdString() << " / "
                                   << c.tokens.value_or("<none>").toStdString() << " gave " << Show(got);
    }
}

// The Pictures folder written by the album under its own path reads back
// under its own key, so that the switch that names it by that key still finds
// it; a second entry of the same path keeps its place as a plain path.
TEST(FolderMapEncodingTest, ThePicturesFolderReadsBackUnderItsOwnKey) {
    const QString pictures = QStringLiteral("/home/u/Pictures");
    struct Case {
        Opt paths;
        FolderMap expected;
    };
    // The first match takes $v1-default, and other entries are numbered by position. In the third
    // row the blank path is second and, with the default key taken, becomes $v1-2; the repeated
    // path is third and becomes $v1-3. The last row differs in one letter's case and is an
    // ordinary path.
    const Case cases[] = {
        {"/home/u/Pictures", Map({{"$v1-default", "/home/u/Pictures"}})},
        {"/home/u/Pictures/Holiday;/home/u/Pictures",
         Map({{"$v1-1", "/home/u/Pictures/Holiday"}, {"$v1-default", "/home/u/Pictures"}})},
        {"/home/u/Pictures; ;/home/u/Pictures",
         Map({{"$v1-default", "/home/u/Pictures"}, {"$v1-2", " "}, {"$v1-3", "/home/u/Pictures"}})},
        {"/home/u/pictures", Map({{"$v1-1", "/home/u/pictures"}})},
    };
    for (const auto& c : cases) {
        const FolderMap got = ReadFolderMap(c.paths, None, pictures);
        EXPECT_EQ(got, c.expected) << c.paths->toStdString() << " gave " << Show(got);
    }
    // Switched off by its key, or by the path an earlier release named it by.
    const FolderMap map = ReadFolderMap(QStringLiteral("/home/u/Pictures;/h"), None, pictures);
    // Both ids remove the same entry. "/h" stood second in the text, so it keeps the key $v1-2.
    for (const QString& id : {QStringLiteral("$v1-default"), pictures})
        EXPECT_EQ(Encodings::ActiveFolders(map, {id}), Map({{"$v1-2", "/h"}})) << id.toStdString();
}

TEST(FolderMapEncodingTest, MapsWriteAsTwoTexts) {
    struct Case {
        FolderMap map;
        Opt paths, tokens;
    };
    // Path keys are not written: $v1-7 with "A" gives just "A". Paths and tokens go to separate
    // texts, so their order relative to each other is lost, while the order within each text
    // stays.
    const Case cases[] = {
        {{}, None, None},
        {Map({{"$v1-default", "/p/Pictures"}}), "/p/Pictures", None},
        {Map({{"$v1-1", "A"}, {"T", None}, {"$v1-2", "B"}, {"U", None}}), "A;B", "T;U"},
        {Map({{"$v1-7", "A"}}), "A", None},
        {Map({{"$v1-1", ""}}), "", None},
        {Map({{"$v1-1", " "}}), " ", None},
        {Map({{"$v1-1", "A"}, {"$v1-2", ""}}), "A;", None},
    };
    for (const auto& c : cases) {
        auto texts = WriteFolderMap(c.map);
        EXPECT_EQ(texts.Paths, c.paths) << Show(c.map);
        EXPECT_EQ(texts.Tokens, c.tokens) << Show(c.map);
    }
}

TEST(FolderMapEncodingTest, RoundTripRenumbersPaths) {
    const FolderMap written = Map({{"$v1-default", "/p"}, {"tok-1", None}, {"$v1-9", "/q r"}, {"tok-2", None}});
    auto texts = WriteFolderMap(written);
    // Read without a Pictures folder, "/p" is an ordinary path: $v1-default comes back as $v1-1
    // and $v1-9 as $v1-2.
    EXPECT_EQ(ReadFolderMap(texts.Paths, texts.Tokens),
              Map({{"$v1-1", "/p"}, {"$v1-2", "/q r"}, {"tok-1", None}, {"tok-2", None}}));
}

TEST(FolderMapEncodingTest, SeparatorInsideAFolderIsRefused) {
    // The texts have no escape for ";": "/home/u/a;b" would read back as two folders. The rule
    // covers paths and tokens alike.
    const FolderMap refused[] = {
        Map({{"$v1-1", "/home/u/a;b"}}),
        Map({{"$v1-1", "/ok"}, {"to;ken", None}}),
    };
    for (const auto& m : refused) {
        try {
            WriteFolderMap(m);
            ADD_FAILURE() << "accepted " << Show(m);
        } catch (const Platform::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "value");
            EXPECT_TRUE(e.Message().contains(QStringLiteral("\";\""))) << e.Message().toStdString();
        }
    }
    EXPECT_THROW(Encodings::WriteFolderIds({"/a;b"}), Platform::ArgumentException);
}

TEST(FolderMapEncodingTest, FolderIdsAndTheActiveMap) {
    // The id is the path where there is one, and the key for a token or for the blank default
    // path.
    EXPECT_EQ(Encodings::FolderId("$v1-1", "A"), "A");
    EXPECT_EQ(Encodings::FolderId("$v1-default", " "), "$v1-default");
    EXPECT_EQ(Encodings::FolderId("T", None), "T");
    EXPECT_EQ(Encodings::FolderId("", "P"), "P");

    const FolderMap map = Map({{"$v1-1", "A"}, {"$v1-2", "B"}, {"T", None}});
    struct Case {
        QStringList disabled;
        FolderMap expected;
    };
    // With T and B switched off only A is left. An id that matches nothing, such as "t" or an
    // empty one, leaves the map as it was.
    const Case cases[] = {
        {{}, map},        {{"T", "B"}, Map({{"$v1-1", "A"}})},
        {{"$v1-2"}, map}, // path entries are switched off by their path
        {{"t"}, map},     // exact comparison
        {{""}, map},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encodings::ActiveFolders(map, c.disabled), c.expected) << c.disabled.join(';').toStdString();
    // The default entry can be switched off by its key even when it has a real path, unlike the
    // numbered entries above.
    EXPECT_TRUE(Encodings::ActiveFolders(Map({{"$v1-default", "/p"}}), {"$v1-default"}).empty());
}

TEST(FolderMapEncodingTest, SwitchedOffIdsText) {
    EXPECT_TRUE(Encodings::ReadFolderIds(None).isEmpty());
    EXPECT_TRUE(Encodings::ReadFolderIds(QString()).isEmpty());
    // The empty piece between two separators is kept as an id, so "T;;B" gives three.
    EXPECT_EQ(Encodings::ReadFolderIds(QStringLiteral("T;;B")), QStringList({"T", "", "B"}));
    EXPECT_EQ(Encodings::ReadFolderIds(QStringLiteral(" ")), QStringList({" "}));
    // An empty list gives no text, while a list with one empty id gives an empty text.
    EXPECT_EQ(Encodings::WriteFolderIds({}), None);
    EXPECT_EQ(Encodings::WriteFolderIds({"T", "/a b"}), Opt("T;/a b"));
    EXPECT_EQ(Encodings::WriteFolderIds({""}), Opt(""));
}

TEST(AutoSaveFolderEncodingTest, StoredTextsReadBackAsEntries) {
    struct Case {
        Opt text;
        FolderMapEntry expected;
    };
    // The prefix "$v2-" marks a token and the rest is its key; other text is a path under $v1-1,
    // with its blanks kept. A missing or blank text means the default entry. When the rest is
    // itself a numbered path key, as in "$v2-$v1-1", it becomes both key and value.
    const Case cases[] = {
        {None, {"$v1-default", None}},
        {"", {"$v1-default", None}},
        {"   ", {"$v1-default", None}},
        {"$v1-default", {"$v1-default", None}},
        {"$v2-$v1-default", {"$v1-default", None}}, // written so by an older release
        {"$v2-tok", {"tok", None}},
        {"$v2-", {"", None}},
        {"/home/u/Saved", {"$v1-1", "/home/u/Saved"}},
        {" /with blank", {"$v1-1", " /with blank"}},
        {"$v2-$v1-1", {"$v1-1", "$v1-1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encodings::ReadAutoSaveFolder(c.text), c.expected) << c.text.value_or("<none>").toStdString();
}

TEST(AutoSaveFolderEncodingTest, EntriesWriteAsOneText) {
    struct Case {
        FolderMapEntry entry;
        Opt text;
    };
    // A path is written as it is, whatever its key. Without a path, a "$v1-" key gives no text and
    // any other key is written as a token.
    const Case cases[] = {
        {{"$v1-default", None}, None}, {{"tok", None}, "$v2-tok"}, {{"$v1-1", "/p"}, "/p"},
        {{"$v1-5", "/p"}, "/p"},       {{"anything", "/p"}, "/p"}, {{"$v1-3", None}, None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encodings::WriteAutoSaveFolder(c.entry), c.text) << c.entry.first.toStdString();
    // A blank token is refused: it would leave nothing behind the prefix to name a folder by.
    EXPECT_THROW(Encodings::WriteAutoSaveFolder({"", None}), Platform::ArgumentException);
    EXPECT_THROW(Encodings::WriteAutoSaveFolder({"  ", None}), Platform::ArgumentException);

    // "/a;b" is allowed here, unlike in a folder map, because this text holds one folder and is
    // never split.
    for (const FolderMapEntry& e :
         {FolderMapEntry{"tok", None}, FolderMapEntry{"$v1-1", "/a;b"}, Encodings::DefaultFolderMapEntry()})
        EXPECT_EQ(Encodings::ReadAutoSaveFolder(Encodings::WriteAutoSaveFolder(e)), e);
}

// A snapshot's date and time carry the full year whatever the locale; the
// offset follows in place of a zone name.
TEST(SnapshotDateTextTest, FullYearUnderEveryLocale) {
    struct Case {
        QLocale locale;
        QDateTime value;
        const char* expected;
    };
    // Offsets are given in seconds: 5 * 3600 + 1800 is 19800, written as +05:30. UTC is written as
    // +00:00 and not as a name.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         QDateTime(QDate(2024, 3, 1), QTime(7, 30, 5), QTimeZone(-5 * 3600)), "3/1/2024 7:30:05 AM -05:00"},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         QDateTime(QDate(1999, 12, 31), QTime(23, 0, 0), QTimeZone(5 * 3600 + 1800)), "12/31/1999 11:00:00 PM +05:30"},
        {QLocale(QLocale::German, QLocale::Germany), QDateTime(QDate(2024, 3, 1), QTime(7, 30, 5), QTimeZone(3600)),
         "01.03.2024 07:30:05 +01:00"},
        {QLocale(QLocale::German, QLocale::Germany), QDateTime(QDate(2005, 11, 9), QTime(18, 4, 0), Qt::UTC),
         "09.11.2005 18:04:00 +00:00"},
    };
    for (const auto& c : cases) {
        // DateTimeWithOffset takes no locale, so the default one is the only way to choose the
        // format.
        QLocale::setDefault(c.locale);
        EXPECT_EQ(SnapshotTexts::DateTimeWithOffset(c.value), c.expected) << c.locale.name().toStdString();
    }
    QLocale::setDefault(QLocale::c());
}

TEST(ColorTextTest, AlphaRedGreenBlueUpperCase) {
    // QColor takes alpha last and the text puts it first: 128 is 80 in hexadecimal, 255 is FF, 0
    // is 00 and 16 is 10.
    EXPECT_EQ(Encodings::ColorText(QColor(255, 0, 16, 128)), "#80FF0010");
    // QColor's alpha is 255 when left out, so the text starts with FF.
    EXPECT_EQ(Encodings::ColorText(QColor(0, 0, 0)), "#FF000000");
    EXPECT_EQ(Encodings::ColorText(QColor(0xAB, 0xCD, 0xEF, 0x0A)), "#0AABCDEF");
}

class ThicknessTextTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a changed locale does not reach the next test.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ThicknessTextTest, WrittenTheSameUnderEveryLocale) {
    for (auto lang : {QLocale::English, QLocale::German, QLocale::French, QLocale::Arabic}) {
        QLocale::setDefault(QLocale(lang));
        EXPECT_EQ(Encodings::ThicknessText({90, 60, 90, 160}), "90|60|90|160");
        // The decimal sign stays a point and 1234567 gets neither grouping nor an exponent, in
        // each of the four languages.
        EXPECT_EQ(Encodings::ThicknessText({90.5, 0.1, -3, 1234567}), "90.5|0.1|-3|1234567");
    }
}

TEST_F(ThicknessTextTest, StoredTextsReadBack) {
    // In German the comma is the decimal sign and the point groups digits, so reading "90.5" as
    // 90.5 shows that the default locale is not used.
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case {
        const char* text;
        Platform::Thickness expected;
    };
    // A comma or a point may be the decimal sign, and blanks around a number are dropped. A text
    // that does not split into exactly four parts gives the default thickness, without an error.
    const Case cases[] = {
        {"90|60|90|160", {90, 60, 90, 160}},
        {"90.5|0.1|-3|1e3", {90.5, 0.1, -3, 1000}},
        {"90,5|60|90|160", {90.5, 60, 90, 160}}, // as a comma locale wrote it
        {"1,125|0|0|0", {1.125, 0, 0, 0}},
        {" 1 | 2 | 3 | 4 ", {1, 2, 3, 4}},
        {"1|2|3", {}},
        {"1|2|3|4|5", {}},
        {"", {}},
        {"garbage", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Encodings::ReadThickness(c.text), c.expected) << c.text;

    // Here the count of parts is right but one is not a finite number, and that throws. "1,000.5"
    // fails because it has both a comma and a point.
    for (const char* bad : {"1|x|3|4", "1||3|4", "nan|2|3|4", "1|inf|3|4", "1,000.5|2|3|4"})
        EXPECT_THROW(Encodings::ReadThickness(bad), Platform::FormatException) << bad;
}

TEST_F(ThicknessTextTest, NonNumbersAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_THROW(Encodings::ThicknessText({nan, 0, 0, 0}), Platform::ArgumentException);
    EXPECT_THROW(Encodings::ThicknessText({0, 0, 0, -inf}), Platform::ArgumentException);
    // The comparison is exact, so the text has to carry enough digits to restore 1e-5 as the same
    // double.
    const Platform::Thickness t{12.25, 0, 7, 1e-5};
    EXPECT_EQ(Encodings::ReadThickness(Encodings::ThicknessText(t)), t);
}

TEST(FontStyleTextTest, NamesAndExactReading) {
    using Platform::FontStyle;
    EXPECT_EQ(Encodings::FontStyleText(FontStyle::Italic), "Italic");
    EXPECT_EQ(Encodings::FontStyleText(FontStyle::Oblique), "Oblique");
    EXPECT_EQ(Encodings::FontStyleText(FontStyle::Normal), "Normal");
    // Names match by exact case, and anything else reads as Normal without an error; the text "2"
    // is not taken as an enumeration number.
    const std::pair<const char*, FontStyle> table[] = {
        {"Italic", FontStyle::Italic}, {"Oblique", FontStyle::Oblique}, {"Normal", FontStyle::Normal},
        {"italic", FontStyle::Normal}, {"ITALIC", FontStyle::Normal},   {"", FontStyle::Normal},
        {"2", FontStyle::Normal},
    };
    for (auto [text, style] : table) EXPECT_EQ(Encodings::ReadFontStyle(text), style) << text;
    // A weight is written as its number, not by name as a style is.
    EXPECT_EQ(Encodings::FontWeightText(Platform::FontWeights::SemiBold), "600");
}
