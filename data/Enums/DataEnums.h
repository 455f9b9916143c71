/*
 * Gives the choices kept in the settings fixed 32-bit numbers and registers each enum with Qt's
 * meta-object system, so that names and values can be converted at run time. The numbers are
 * identifiers, not quantities or positions in a list.
 */
#pragma once
#include <QObject>
#include <cstdint>

// Stored in the settings as their numbers: never renumber.
namespace Quorvel::BrightmereApp::Data::Enums {
// The Q_ENUM_NS lines need this macro in the same namespace, as it declares the meta-object they
// register with.
Q_NAMESPACE

enum class PersonalizationTarget : std::int32_t { Background = 0, Lockscreen = 2, None = 500 };
Q_ENUM_NS(PersonalizationTarget)

enum class SlideshowTimingOption : std::int32_t {
    // The numbers do not follow the length of the interval: OneDay is 4 but ThreeHours is 5.
    // Compare intervals through Extensions::ToMinutes, not by value.
    FifteenMinutes = 0,
    ThirtyMinutes = 1,
    OneHour = 2,
    SixHours = 3,
    OneDay = 4,
    ThreeHours = 5,
    TwelveHours = 6,
    TwoHours = 7,
    NineHours = 8,
    EighteenHours = 9,
    TwoDays = 10,
    ThreeDays = 11,
    FiveDays = 12,
    SevenDays = 13,
    // From here on the options have no fixed length, and ToMinutes gives 0 for them.
    SpecificTime = 14,
    UserPresent = 15,
    Startup = 16,
};
Q_ENUM_NS(SlideshowTimingOption)

enum class PictureChangeTimingOption : std::int32_t { Automatic = 0, SpecificTime = 1 };
Q_ENUM_NS(PictureChangeTimingOption)
enum class TimeAlertOption : std::int32_t { Automatic = 0, SpecificTime = 1 };
Q_ENUM_NS(TimeAlertOption)

enum class PauseDelayOption : std::int32_t {
    None = 0,
    TwoDays = 1,
    ThreeDays = 2,
    FourDays = 3,
    FiveDays = 4,
    SixDays = 5,
    OneWeek = 100,
    TwoWeeks = 101,
    ThreeWeeks = 102,
    OneMonth = 200,
    TwoMonths = 201,
    ThreeMonths = 202,
    // Each More value adds the same span as its plain namesake: AddPauseDelay moves the date by
    // two days for both 1 and 300.
    MoreTwoDays = 300,
    MoreThreeDays = 301,
    MoreFourDays = 302,
    MoreFiveDays = 303,
    MoreSixDays = 304,
    MoreOneWeek = 400,
    MoreTwoWeeks = 401,
    MoreThreeWeeks = 402,
    MoreOneMonth = 500,
    MoreTwoMonths = 501,
    MoreThreeMonths = 502,
    Resume = 999,
};
Q_ENUM_NS(PauseDelayOption)

enum class TextAlignment : std::int32_t {
    None = 0,
    TopLeft = 1,
    TopCenter = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6,
    MiddleLeft = 7,
    MiddleCenter = 8,
    MiddleRight = 9,
};
Q_ENUM_NS(TextAlignment)

enum class ApplicationTheme : std::int32_t { Light = 0, Dark = 1, Default = 500 };
Q_ENUM_NS(ApplicationTheme)

enum class ApplicationDataContainerTargets : std::int32_t { Local = 0, Roaming = 1 };
Q_ENUM_NS(ApplicationDataContainerTargets)

} // namespace Quorvel::BrightmereApp::Data::Enums
