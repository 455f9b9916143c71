/*
 * Fixes the stored numbers for picture kinds, sources, fitting, direction and region, and
 * registers the enums with Qt's meta-object system.
 */
#pragma once
#include <QObject>
#include <cstdint>

// Stored in the settings as their numbers: never renumber.
namespace Quorvel::BrightmereApp::Data::Pictures {
Q_NAMESPACE

enum class PictureType : std::int32_t { Bing = 0, WindowsSpotlight = 1, Local = 2 };
Q_ENUM_NS(PictureType)

enum class PictureSourceOption : std::int32_t {
    // These numbers do not line up with PictureType: Bing is 1 here but 0 there, and
    // WindowsSpotlight is 5 here but 1 there. Map between the two by name, never by a cast.
    Photo = 0,
    Bing = 1,
    OneBing = 2,
    Slideshow = 3,
    OneWindowsSpotlight = 4,
    WindowsSpotlight = 5,
    System = 6,
};
Q_ENUM_NS(PictureSourceOption)

enum class PictureFitOption : std::int32_t { Fill = 0, Fit = 1, Stretch = 2, Tile = 3, Center = 4, Span = 5 };
Q_ENUM_NS(PictureFitOption)

enum class PictureProviderDirection : std::int32_t { Previous = 0, Current = 1, Next = 2 };
Q_ENUM_NS(PictureProviderDirection)

enum class BingRegionalSource : std::int32_t {
    Auto = 0,
    USA = 1,
    UK = 2,
    AU = 3,
    JP = 4,
    CN = 5,
    NZ = 6,
    DE = 7,
    CA = 8,
    FR = 9,
    IN = 10,
    BR = 11,
    EN = 12,
    ES = 13,
};
Q_ENUM_NS(BingRegionalSource)

} // namespace Quorvel::BrightmereApp::Data::Pictures
