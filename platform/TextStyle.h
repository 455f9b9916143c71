/*
 * Small value types for text and layout, each compared field by field through a defaulted
 * operator==.
 */
#pragma once
#include <QColor>
#include <cstdint>

namespace Quorvel::BrightmereApp::Platform {

// A font weight by its number (100 thin … 950 extra black).
struct FontWeight {
    std::uint16_t Weight = 400;
    bool operator==(const FontWeight&) const = default;
};

namespace FontWeights {
// Named values for common weights; FontWeight itself accepts other numbers too, such as 450.
inline constexpr FontWeight Thin{100};
inline constexpr FontWeight ExtraLight{200};
inline constexpr FontWeight Light{300};
inline constexpr FontWeight SemiLight{350};
inline constexpr FontWeight Normal{400};
inline constexpr FontWeight Medium{500};
inline constexpr FontWeight SemiBold{600};
inline constexpr FontWeight Bold{700};
inline constexpr FontWeight ExtraBold{800};
inline constexpr FontWeight Black{900};
inline constexpr FontWeight ExtraBlack{950};
} // namespace FontWeights

enum class FontStyle { Normal = 0, Oblique = 1, Italic = 2 };

// Margins: left, top, right, bottom.
struct Thickness {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    // Compares the doubles exactly, without a tolerance: a side computed as 0.1 + 0.2 is not equal
    // to one given as 0.3.
    bool operator==(const Thickness&) const = default;
};

} // namespace Quorvel::BrightmereApp::Platform
