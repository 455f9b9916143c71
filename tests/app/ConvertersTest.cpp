/*
 * Pins down the value converters a view binds through: booleans, presence of a value, top margins,
 * converter groups, and the date and time formats for the lock screen. Most tests walk a table of
 * inputs and expected outputs, and an invalid QVariant stands for input the converter cannot
 * handle. TransformPattern is tested alone on pattern strings first; DateConvertersTest then
 * formats real dates, which depend on the process-wide default locale that its fixture sets and
 * restores.
 */
#include <QDateTime>
#include <QLocale>
#include <QMarginsF>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "app/converters/Converters.h"
#include "app/converters/LockscreenDateConverters.h"
#include "platform/Exception.h"
#include "tests/app/WindowTestSupport.h"

namespace {

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Converters;

// Wraps the enum so that it can be compared directly with the QVariant a converter returns.
QVariant Vis(Visibility v) { return QVariant::fromValue(v); }

TEST(ConvertersTest, BooleanConverters) {
    struct Case {
        const char* name;
        QVariant value;
        // Left as {} in the table, these are invalid variants: a string or number is not coerced
        // to a boolean, not even the text "true".
        QVariant toVisibility, inverted, invertedToVisibility;
    };
    const QList<Case> cases{
        {"true", true, Vis(Visibility::Visible), false, Vis(Visibility::Collapsed)},
        {"false", false, Vis(Visibility::Collapsed), true, Vis(Visibility::Visible)},
        {"a string", QStringLiteral("true"), {}, {}, {}},
        {"a number", 1, {}, {}, {}},
        {"nothing", QVariant(), {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BooleanToVisibility(c.value), c.toVisibility) << c.name;
        EXPECT_EQ(BooleanValueInverter(c.value), c.inverted) << c.name;
        EXPECT_EQ(BooleanInverterToVisibility(c.value), c.invertedToVisibility) << c.name;
    }
    EXPECT_EQ(BooleanToVisibilityBack(Vis(Visibility::Visible)), QVariant(true));
    EXPECT_EQ(BooleanToVisibilityBack(Vis(Visibility::Collapsed)), QVariant(false));
    // Anything but a Visibility comes back unchanged.
    EXPECT_EQ(BooleanToVisibilityBack(QStringLiteral("Visible")), QVariant(QStringLiteral("Visible")));
}

TEST(ConvertersTest, HasValue) {
    QObject object;
    struct Case {
        const char* name;
        QVariant value;
        bool has;
    };
    // Only absence counts as no value. Zero and false are values, so they give true, while a
    // string of blanks, an invalid variant and a null pointer of either kind give false.
    const QList<Case> cases{
        {"blanks", QStringLiteral("   "), false},
        {"empty string", QString(), false},
        {"text", QStringLiteral(" a "), true},
        {"zero", 0, true},
        {"false", false, true},
        {"nothing", QVariant(), false},
        {"null", QVariant::fromValue(nullptr), false},
        {"null object", QVariant::fromValue<QObject*>(nullptr), false},
        {"object", QVariant::fromValue<QObject*>(&object), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasValueToBoolean(c.value), c.has) << c.name;
        EXPECT_EQ(HasValueToVisibility(c.value), c.has ? Visibility::Visible : Visibility::Collapsed) << c.name;
    }
}

TEST(ConvertersTest, TopThicknessBothWays) {
    EXPECT_EQ(DoubleTopThickness(12.5).value<QMarginsF>(), QMarginsF(0, 12.5, 0, 0));
    EXPECT_FALSE(DoubleTopThickness(QStringLiteral("12")).isValid());
    // QMarginsF takes left, top, right, bottom. Four different numbers make sure that 7 can only
    // have come from the top.
    EXPECT_EQ(DoubleTopThicknessBack(QVariant::fromValue(QMarginsF(1, 7, 3, 4))), QVariant(7.0));
    // The way back wants margins; a bare double gives an invalid variant, just as a string does on
    // the way there.
    EXPECT_FALSE(DoubleTopThicknessBack(7.0).isValid());
}

TEST(ConvertersTest, AGroupConvertsInOrderAndBackInReverse) {
    ValueConverterGroup group;
    QStringList order;
    // Each step appends its own letter, lower case going forward and upper case going back, so the
    // resulting text shows both which function ran and when.
    group.Add({[&](const QVariant& v) { order << "a"; return QVariant(v.toString() + "a"); },
               [&](const QVariant& v) { order << "a-back"; return QVariant(v.toString() + "A"); }});
    group.Add({[&](const QVariant& v) { order << "b"; return QVariant(v.toString() + "b"); },
               [&](const QVariant& v) { order << "b-back"; return QVariant(v.toString() + "B"); }});
    EXPECT_EQ(group.Convert(QStringLiteral("x")).toString(), QStringLiteral("xab"));
    // Going back starts with the last converter added: "x" becomes "xB" in the second one and
    // "xBA" in the first.
    EXPECT_EQ(group.ConvertBack(QStringLiteral("x")).toString(), QStringLiteral("xBA"));
    EXPECT_EQ(order, (QStringList{"a", "b", "b-back", "a-back"}));
    // A group without converters hands its input back as it is.
    EXPECT_EQ(ValueConverterGroup().Convert(5), QVariant(5));
    // Inverting twice gives the value again.
    ValueConverterGroup twice;
    twice.Add({&BooleanValueInverter, &BooleanValueInverter});
    twice.Add({&BooleanValueInverter, &BooleanValueInverter});
    EXPECT_EQ(twice.Convert(true), QVariant(true));
}

TEST(ConvertersTest, LongDatePatternsLoseTheirYear) {
    struct Case {
        const char* culture;
        QString pattern, expected;
    };
    // The year has to go together with the separators and words that belong to it, wherever it
    // stands. In "es" the quoted 'de' before the year goes too, in "ja" and "ko" the quoted year
    // sign after it, in "ru" the trailing quoted abbreviation. In the pt-BR case the quoted run
    // loses its word but keeps one quoted blank, so the result ends in ' '. A pattern without a
    // year stays as it is.
    const QList<Case> cases{
        {"en-US", QStringLiteral("dddd, MMMM d, yyyy"), QStringLiteral("dddd, MMMM d")},
        {"es", QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"), QStringLiteral("dddd, d 'de' MMMM")},
        {"pt-BR, year after a quoted de", QStringLiteral("dddd, d' de 'MMMM' de 'yyyy"),
         QStringLiteral("dddd, d' de 'MMMM' '")},
        {"de", QStringLiteral("dddd, d. MMMM yyyy"), QStringLiteral("dddd, d. MMMM")},
        {"fr", QStringLiteral("dddd d MMMM yyyy"), QStringLiteral("dddd d MMMM")},
        {"ja", QStringLiteral("yyyy'年'M'月'd'日'dddd"), QStringLiteral("M'月'd'日'dddd")},
        {"ko", QStringLiteral("yyyy'년' M'월' d'일' dddd"), QStringLiteral("M'월' d'일' dddd")},
        {"ru", QStringLiteral("dddd, d MMMM yyyy 'г.'"), QStringLiteral("dddd, d MMMM")},
        {"hu", QStringLiteral("yyyy. MMMM d., dddd"), QStringLiteral("MMMM d., dddd")},
        {"no year", QStringLiteral("dddd d MMMM"), QStringLiteral("dddd d MMMM")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateToLockscreenLongDateConverter::TransformPattern(c.pattern), c.expected) << c.culture;
}

TEST(ConvertersTest, ShortTimePatternsLoseTheDesignator) {
    struct Case {
        QString pattern, expected;
    };
    // U+2236, the ratio sign, replaces the colon between hours and minutes. Other separators stay,
    // as the "H.mm" row shows.
    const QString ratio(QChar(0x2236));
    const QList<Case> cases{
        {QStringLiteral("h:mm AP"), QStringLiteral("h") + ratio + QStringLiteral("mm")},
        {QStringLiteral("h:mm ap"), QStringLiteral("h") + ratio + QStringLiteral("mm")},
        {QStringLiteral("AP h:mm"), QStringLiteral("h") + ratio + QStringLiteral("mm")},
        {QStringLiteral("a h:mm"), QStringLiteral("h") + ratio + QStringLiteral("mm")},
        {QStringLiteral("HH:mm"), QStringLiteral("HH") + ratio + QStringLiteral("mm")},
        {QStringLiteral("H.mm"), QStringLiteral("H.mm")},
        // Seconds go with their separator.
        {QStringLiteral("HH:mm:ss"), QStringLiteral("HH") + ratio + QStringLiteral("mm")},
        {QStringLiteral("h:mm:ss AP"), QStringLiteral("h") + ratio + QStringLiteral("mm")},
        // Quoted letters are text, not a designator.
        {QStringLiteral("H 'a' mm"), QStringLiteral("H 'a' mm")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateToLockscreenShortTimeConverter::TransformPattern(c.pattern), c.expected)
            << c.pattern.toStdString();
}

class DateConvertersTest : public Brightmere::Test::WindowTest {
protected:
    // The default locale is shared by the whole process, so it is set for each test and put back
    // in TearDown. A test may change it again in its body without affecting the next one.
    void SetUp() override {
        WindowTest::SetUp();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        WindowTest::TearDown();
    }
    // 9 March 2026 is a Monday. The fixed offset of one hour keeps the expected text independent
    // of the machine's time zone.
    const QDateTime moment_{QDate(2026, 3, 9), QTime(14, 5), QTimeZone(3600)};
};

// The clock keeps the culture's 12 or 24 hours once its AM/PM is gone.
TEST_F(DateConvertersTest, TheShortTimeKeepsTheCulturesHours) {
    struct Case {
        const char* culture;
        QTime time;
        const char16_t* expected;
    };
    // Qt's "h" means 1 to 12 only while the pattern holds an AM/PM marker; without one it prints 0
    // to 23. Stripping the marker and formatting with the rest would therefore turn 14:05 in en_US
    // into 14∶05 instead of 2∶05. The midnight and noon rows check that 0 and 12 both show as 12,
    // and the German and French rows that the leading zero survives.
    const Case cases[] = {
        {"en_US", QTime(14, 5), u"2\u223605"},   {"en_US", QTime(0, 30), u"12\u223630"},
        {"en_US", QTime(12, 0), u"12\u223600"},  {"en_US", QTime(9, 45), u"9\u223645"},
        {"ko_KR", QTime(14, 5), u"2\u223605"},   {"de_DE", QTime(14, 5), u"14\u223605"},
        {"de_DE", QTime(0, 30), u"00\u223630"},  {"fr_FR", QTime(9, 45), u"09\u223645"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.time.toString().toStdString());
        // Set before the converter is created, so that it finds this culture at whatever point it
        // reads the locale.
        QLocale::setDefault(QLocale(QLatin1String(c.culture)));
        DateToLockscreenShortTimeConverter shortTime;
        EXPECT_EQ(shortTime.Convert(QDateTime(QDate(2026, 3, 9), c.time, QTimeZone(3600))).toString(),
                  QString::fromUtf16(c.expected));
    }
}

TEST_F(DateConvertersTest, FormatsADateWithOffsetAndNothingElse) {
    DateToLockscreenLongDateConverter longDate;
    // Replacing the source of the pattern makes the result independent of the locale data that
    // ships with Qt.
    longDate.SourcePattern = [] { return QStringLiteral("dddd, MMMM d, yyyy"); };
    EXPECT_EQ(longDate.Convert(moment_), QVariant(QStringLiteral("Monday, March 9")));
    // A string that looks like a date is not parsed; it gives an invalid variant, as the number
    // below does.
    EXPECT_FALSE(longDate.Convert(QStringLiteral("2026-03-09")).isValid());
    DateToLockscreenShortTimeConverter shortTime;
    EXPECT_FALSE(shortTime.Convert(42).isValid());
}

TEST_F(DateConvertersTest, AFailureIsReportedAndTheEnglishPatternUsed) {
    DateToLockscreenLongDateConverter longDate;
    // The exception must not leave Convert. It is reported once under its code, and the text still
    // comes out right because formatting falls back to the English pattern.
    longDate.SourcePattern = []() -> QString { throw Platform::FormatException(QStringLiteral("no pattern")); };
    EXPECT_EQ(longDate.Convert(moment_), QVariant(QStringLiteral("Monday, March 9")));
    EXPECT_EQ(Reports(), QStringList{QStringLiteral("Exception_DTC001")});
}

} // namespace
