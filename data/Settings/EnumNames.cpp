/*
 * Turns values of the stored enumerations into text for the usage snapshots. The argument's type
 * picks the table: each MemberName overload keeps its own constant list of members and names and
 * hands it to the shared Lookup, which does the search and supplies the fallback. No state is kept
 * between calls, and an unlisted number yields text, not an error.
 */
#include "data/Settings/EnumNames.h"

#include <array>
#include <utility>

namespace Quorvel::BrightmereApp::Data::Containers {

namespace {
// N is deduced from the table, so the search covers its declared length. Keep that length equal to
// the number of entries: too many do not compile, but too few leave trailing pairs of value zero
// with a null name, and a zero not listed earlier would then come out as a null string instead of
// its number.
template <typename E, std::size_t N>
QString Lookup(E value, const std::array<std::pair<E, const char*>, N>& names) {
    // Scans in order and returns at the first match, so if two members shared one number, the name
    // listed first would be sent for both.
    for (const auto& [member, name] : names)
        if (member == value) return QString::fromLatin1(name);
    // Reached when no entry matches: a value of 99 with no entry gives "99", so an unknown number
    // stays visible in the snapshot.
    return QString::number(static_cast<int>(value));
}
} // namespace

QString MemberName(Pictures::PictureType value) {
    using E = Pictures::PictureType;
    static constexpr std::array<std::pair<E, const char*>, 3> names{{
        {E::Bing, "Bing"},
        {E::WindowsSpotlight, "WindowsSpotlight"},
        {E::Local, "Local"},
    }};
    return Lookup(value, names);
}

QString MemberName(Enums::PersonalizationTarget value) {
    using E = Enums::PersonalizationTarget;
    static constexpr std::array<std::pair<E, const char*>, 3> names{{
        {E::Background, "Background"},
        {E::Lockscreen, "Lockscreen"},
        {E::None, "None"},
    }};
    return Lookup(value, names);
}

QString MemberName(Pictures::PictureSourceOption value) {
    using E = Pictures::PictureSourceOption;
    // Some names also occur in other tables, such as "Bing" among the picture types, so the text
    // identifies a member only together with the setting it is sent for.
    static constexpr std::array<std::pair<E, const char*>, 7> names{{
        {E::Photo, "Photo"},
        {E::Bing, "Bing"},
        {E::OneBing, "OneBing"},
        {E::Slideshow, "Slideshow"},
        {E::OneWindowsSpotlight, "OneWindowsSpotlight"},
        {E::WindowsSpotlight, "WindowsSpotlight"},
        {E::System, "System"},
    }};
    return Lookup(value, names);
}

QString MemberName(Pictures::PictureFitOption value) {
    using E = Pictures::PictureFitOption;
    static constexpr std::array<std::pair<E, const char*>, 6> names{{
        {E::Fill, "Fill"},
        {E::Fit, "Fit"},
        {E::Stretch, "Stretch"},
        {E::Tile, "Tile"},
        {E::Center, "Center"},
        {E::Span, "Span"},
    }};
    return Lookup(value, names);
}

QString MemberName(Pictures::BingRegionalSource value) {
    using E = Pictures::BingRegionalSource;
    static constexpr std::array<std::pair<E, const char*>, 14> names{{
        {E::Auto, "Auto"},
        {E::USA, "USA"},
        {E::UK, "UK"},
        {E::AU, "AU"},
        {E::JP, "JP"},
        {E::CN, "CN"},
        {E::NZ, "NZ"},
        {E::DE, "DE"},
        {E::CA, "CA"},
        {E::FR, "FR"},
        {E::IN, "IN"},
        {E::BR, "BR"},
        {E::EN, "EN"},
        {E::ES, "ES"},
    }};
    return Lookup(value, names);
}

QString MemberName(Enums::SlideshowTimingOption value) {
    using E = Enums::SlideshowTimingOption;
    // A member added to the enumeration needs an entry and a larger count here; until then its
    // value goes out as digits, without a compile error.
    static constexpr std::array<std::pair<E, const char*>, 17> names{{
        {E::FifteenMinutes, "FifteenMinutes"},
        {E::ThirtyMinutes, "ThirtyMinutes"},
        {E::OneHour, "OneHour"},
        {E::SixHours, "SixHours"},
        {E::OneDay, "OneDay"},
        {E::ThreeHours, "ThreeHours"},
        {E::TwelveHours, "TwelveHours"},
        {E::TwoHours, "TwoHours"},
        {E::NineHours, "NineHours"},
        {E::EighteenHours, "EighteenHours"},
        {E::TwoDays, "TwoDays"},
        {E::ThreeDays, "ThreeDays"},
        {E::FiveDays, "FiveDays"},
        {E::SevenDays, "SevenDays"},
        {E::SpecificTime, "SpecificTime"},
        {E::UserPresent, "UserPresent"},
        {E::Startup, "Startup"},
    }};
    return Lookup(value, names);
}

QString MemberName(Enums::TimeAlertOption value) {
    using E = Enums::TimeAlertOption;
    static constexpr std::array<std::pair<E, const char*>, 2> names{{
        {E::Automatic, "Automatic"},
        {E::SpecificTime, "SpecificTime"},
    }};
    return Lookup(value, names);
}

QString MemberName(Enums::TextAlignment value) {
    using E = Enums::TextAlignment;
    // None is listed like the other members, so it is sent as "None" and not as empty text.
    static constexpr std::array<std::pair<E, const char*>, 10> names{{
        {E::None, "None"},
        {E::TopLeft, "TopLeft"},
        {E::TopCenter, "TopCenter"},
        {E::TopRight, "TopRight"},
        {E::BottomLeft, "BottomLeft"},
        {E::BottomCenter, "BottomCenter"},
        {E::BottomRight, "BottomRight"},
        {E::MiddleLeft, "MiddleLeft"},
        {E::MiddleCenter, "MiddleCenter"},
        {E::MiddleRight, "MiddleRight"},
    }};
    return Lookup(value, names);
}

QString MemberName(Enums::ApplicationTheme value) {
    using E = Enums::ApplicationTheme;
    static constexpr std::array<std::pair<E, const char*>, 3> names{{
        {E::Light, "Light"},
        {E::Dark, "Dark"},
        {E::Default, "Default"},
    }};
    return Lookup(value, names);
}

QString MemberName(Core::Enums::PrivacyMode value) {
    using E = Core::Enums::PrivacyMode;
    static constexpr std::array<std::pair<E, const char*>, 3> names{{
        {E::Disabled, "Disabled"},
        {E::Basic, "Basic"},
        {E::Full, "Full"},
    }};
    return Lookup(value, names);
}

} // namespace Quorvel::BrightmereApp::Data::Containers
