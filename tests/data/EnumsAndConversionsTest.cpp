/*
 * Pins the numbers behind the stored enums and the conversions in Extensions that turn options and
 * texts into minutes, dates, colours and font weights. The tests share no fixture or state, so
 * they can run alone and in any order. Most of them check valid inputs beside unknown or malformed
 * ones, because the fallback of a conversion is as much a part of its contract as its normal
 * result.
 */
#include <QTimeZone>
#include <gtest/gtest.h>

#include "data/Enums/DataEnums.h"
#include "data/Extensions.h"
#include "data/Pictures/PictureEnums.h"
#include "platform/Exception.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data;
using Data::Enums::PauseDelayOption;
using Data::Enums::SlideshowTimingOption;

// A stored option is just its number, so inserting or reordering enumerators would make values
// already on disk read as a different option. Give a new enumerator a number of its own instead of
// shifting these.
TEST(StoredEnumTest, NumbersAreThoseStoredInSettings) {
    EXPECT_EQ(int(Pictures::PictureSourceOption::System), 6);
    EXPECT_EQ(int(Pictures::PictureSourceOption::OneWindowsSpotlight), 4);
    EXPECT_EQ(int(Pictures::PictureFitOption::Span), 5);
    EXPECT_EQ(int(Pictures::BingRegionalSource::ES), 13);
    EXPECT_EQ(int(Pictures::PictureType::Local), 2);
    EXPECT_EQ(int(Data::Enums::PersonalizationTarget::Lockscreen), 2);
    EXPECT_EQ(int(Data::Enums::PersonalizationTarget::None), 500);
    EXPECT_EQ(int(SlideshowTimingOption::ThreeHours), 5);
    EXPECT_EQ(int(SlideshowTimingOption::Startup), 16);
    EXPECT_EQ(int(PauseDelayOption::MoreSixDays), 304);
    EXPECT_EQ(int(PauseDelayOption::MoreThreeMonths), 502);
    EXPECT_EQ(int(PauseDelayOption::Resume), 999);
    EXPECT_EQ(int(Data::Enums::TextAlignment::MiddleRight), 9);
    EXPECT_EQ(int(Data::Enums::ApplicationTheme::Default), 500);
}

TEST(ToMinutesTest, EveryOption) {
    // Options without a fixed interval give 0, and so does the number 77 cast to the enum. A
    // caller therefore has to test for 0 before using the result as a period.
    const std::pair<SlideshowTimingOption, int> table[] = {
        {SlideshowTimingOption::FifteenMinutes, 15},  {SlideshowTimingOption::ThirtyMinutes, 30},
        {SlideshowTimingOption::OneHour, 60},         {SlideshowTimingOption::TwoHours, 120},
        {SlideshowTimingOption::ThreeHours, 180},     {SlideshowTimingOption::SixHours, 360},
        {SlideshowTimingOption::NineHours, 540},      {SlideshowTimingOption::TwelveHours, 720},
        {SlideshowTimingOption::EighteenHours, 1080}, {SlideshowTimingOption::OneDay, 1440},
        {SlideshowTimingOption::TwoDays, 2880},       {SlideshowTimingOption::ThreeDays, 4320},
        {SlideshowTimingOption::FiveDays, 7200},      {SlideshowTimingOption::SevenDays, 10080},
        {SlideshowTimingOption::SpecificTime, 0},     {SlideshowTimingOption::UserPresent, 0},
        {SlideshowTimingOption::Startup, 0},          {static_cast<SlideshowTimingOption>(77), 0},
    };
    for (auto [option, minutes] : table) EXPECT_EQ(Extensions::ToMinutes(option), minutes) << int(option);
}

TEST(AddPauseDelayTest, DaysWeeksAndCalendarMonths) {
    // The last day of January shows how months are added. February and April have no 31st, so the
    // day is cut to 28 and 30, while two months give 31 March. Adding one month twice would give
    // 28 March instead, so the months must be added to the start date in one step.
    const QDateTime jan31(QDate(2023, 1, 31), QTime(9, 30), QTimeZone(3600));
    struct Case {
        PauseDelayOption option;
        QDateTime expected;
    };
    const Case cases[] = {
        {PauseDelayOption::TwoDays, jan31.addDays(2)},
        {PauseDelayOption::MoreSixDays, jan31.addDays(6)},
        {PauseDelayOption::OneWeek, jan31.addDays(7)},
        {PauseDelayOption::MoreThreeWeeks, jan31.addDays(21)},
        {PauseDelayOption::OneMonth, QDateTime(QDate(2023, 2, 28), QTime(9, 30), QTimeZone(3600))},
        {PauseDelayOption::MoreTwoMonths, QDateTime(QDate(2023, 3, 31), QTime(9, 30), QTimeZone(3600))},
        {PauseDelayOption::ThreeMonths, QDateTime(QDate(2023, 4, 30), QTime(9, 30), QTimeZone(3600))},
        {PauseDelayOption::Resume, jan31},
        {PauseDelayOption::None, jan31},
    };
    for (const auto& c : cases) {
        QDateTime got = Extensions::AddPauseDelay(jan31, c.option);
        EXPECT_EQ(got, c.expected) << int(c.option);
        // QDateTime compares instants, so a result moved to another offset would still pass the
        // line above. This check makes sure the caller's offset is kept.
        EXPECT_EQ(got.offsetFromUtc(), 3600);
    }
    // The day is cut to the real length of the month: 2024 is a leap year, so 31 January becomes
    // 29 February, not 28.
    EXPECT_EQ(Extensions::AddPauseDelay(QDateTime(QDate(2024, 1, 31), QTime(0, 0), Qt::UTC), PauseDelayOption::OneMonth)
                  .date(),
              QDate(2024, 2, 29));
}

TEST(ColorFromHexTest, StoredColourTexts) {
    struct Case {
        const char* text;
        bool alpha;
        QColor expected;
    };
    // Eight digits hold alpha first: 80 is 128, used only when the flag is true and replaced by
    // 255 otherwise. Texts without the sign, with five digits or blank raise no error but give
    // black, transparent with the flag and opaque without it.
    const Case cases[] = {
        {"#80FF0000", false, QColor(255, 0, 0, 255)}, {"#80FF0000", true, QColor(255, 0, 0, 128)},
        {"#ff0000", false, QColor(255, 0, 0, 255)},   {"#FF0000", true, QColor(255, 0, 0, 255)},
        {"FF0000", true, QColor(0, 0, 0, 0)},         {"FF0000", false, QColor(0, 0, 0, 255)},
        {"#FF000", false, QColor(0, 0, 0, 255)},      {"", true, QColor(0, 0, 0, 0)},
        {"   ", false, QColor(0, 0, 0, 255)},         {"##FF0000", false, QColor(255, 0, 0, 255)},
    };
    for (const auto& c : cases) EXPECT_EQ(Extensions::GetColorFromHexString(c.text, c.alpha), c.expected) << c.text;
    // Once the text has an accepted length, a digit that is not hexadecimal throws instead of
    // falling back to black. The "+0" case matters because many number parsers accept a sign and
    // would read that pair as zero.
    EXPECT_THROW(Extensions::GetColorFromHexString("#GG0000", false), Platform::FormatException);
    EXPECT_THROW(Extensions::GetColorFromHexString("#80FF00+0", true), Platform::FormatException);
}

TEST(FontWeightFromStringTest, ExactThreeDigitTexts) {
    EXPECT_EQ(Extensions::GetFontWeightFromString("600"), Platform::FontWeights::SemiBold);
    EXPECT_EQ(Extensions::GetFontWeightFromString("350"), Platform::FontWeights::SemiLight);
    EXPECT_EQ(Extensions::GetFontWeightFromString("950"), Platform::FontWeights::ExtraBlack);
    EXPECT_EQ(Extensions::GetFontWeightFromString("60"), Platform::FontWeights::Normal);
    EXPECT_EQ(Extensions::GetFontWeightFromString("bold"), Platform::FontWeights::Normal);
    // A number between two known weights is not rounded to a neighbour; it falls back to Normal
    // just like a word or a null string.
    EXPECT_EQ(Extensions::GetFontWeightFromString("650"), Platform::FontWeights::Normal);
    EXPECT_EQ(Extensions::GetFontWeightFromString(QString()), Platform::FontWeights::Normal);
}
