/*
 * Chooses the window's colours from two answers, dark or light and high contrast or not. Darkness
 * comes from the requested theme, or from the desktop when that is Default, while high contrast
 * comes from the desktop alone. Both are worked out on each call, so nothing cached can go stale,
 * and changed() tells listeners to ask again.
 */
#include "app/theme/WindowTheme.h"

#include "app/theme/SystemAppearance.h"

namespace Quorvel::BrightmereApp::Themes {

namespace {
// A name that QColor cannot parse gives an invalid colour and no error, so a typing slip in the
// tables shows only on screen.
QColor C(const char* name) { return QColor(QLatin1String(name)); }

// Near GNOME's own colours, so the window sits well on its desktop; the
// selection's blue is the darker one that white text reads on (4.6:1).
const WindowTheme::Colors kLight{C("#f6f5f4"), C("#241f31"), C("#ffffff"), C("#f3f2f1"), C("#241f31"),
                                 C("#edecea"), C("#241f31"), C("#ffffff"), C("#1c71d8"), C("#ffffff"),
                                 C("#1a5fb4"), C("#813d9c"), C("#353535"), C("#ffffff"), C("#77767b"),
                                 C("#ffffff"), C("#e6e5e3"), C("#c0bfbc"), C("#9a9996"), C("#5e5c64"),
                                 C("#929195"), C("#26a269"), C("#c01c28")};
// Values are matched by position: all four palettes list 23 colours in the same order, so adding
// or moving one means editing every table alike.
const WindowTheme::Colors kDark{C("#242424"), C("#f6f5f4"), C("#1e1e1e"), C("#2a2a2a"), C("#f6f5f4"),
                                C("#363636"), C("#f6f5f4"), C("#ffffff"), C("#1c71d8"), C("#ffffff"),
                                C("#99c1f1"), C("#dc8add"), C("#f6f5f4"), C("#241f31"), C("#9a9996"),
                                C("#4a4a4a"), C("#404040"), C("#5a5a5a"), C("#161616"), C("#000000"),
                                C("#838385"), C("#57e389"), C("#ff7b63")};
// Black on white and white on black, with a selection that no one misses.
const WindowTheme::Colors kLightHigh{C("#ffffff"), C("#000000"), C("#ffffff"), C("#f0f0f0"), C("#000000"),
                                     C("#ffffff"), C("#000000"), C("#ffffff"), C("#1c0a9e"), C("#ffffff"),
                                     C("#0000c0"), C("#5a0080"), C("#000000"), C("#ffffff"), C("#3d3d3d"),
                                     C("#ffffff"), C("#d0d0d0"), C("#000000"), C("#000000"), C("#000000"),
                                     C("#585858"), C("#006b2e"), C("#a00000")};
// The ninth value, the selection, is yellow here, and the tenth turns from white to black: white
// on yellow has a contrast of about 1.1:1, black on yellow about 19.6:1.
const WindowTheme::Colors kDarkHigh{C("#000000"), C("#ffffff"), C("#000000"), C("#141414"), C("#ffffff"),
                                    C("#000000"), C("#ffffff"), C("#ffffff"), C("#ffff00"), C("#000000"),
                                    C("#80d0ff"), C("#ffa0ff"), C("#ffffff"), C("#000000"), C("#c8c8c8"),
                                    C("#ffffff"), C("#404040"), C("#ffffff"), C("#ffffff"), C("#ffffff"),
                                    C("#a0a0a0"), C("#7cff9a"), C("#ff8080")};
// Borders 3:1 against every row colour of their look and the dialog's
// surface; in dark, a dialog a step lighter than the page and the page
// veiled by half.
const WindowTheme::Surfaces kLightSurfaces{C("#858481"), C("#ffffff"), QColor(0, 0, 0, 96)};
const WindowTheme::Surfaces kDarkSurfaces{C("#8c8c8c"), C("#383838"), QColor(0, 0, 0, 128)};
const WindowTheme::Surfaces kLightHighSurfaces{C("#000000"), C("#ffffff"), QColor(0, 0, 0, 128)};
// The alpha is higher here because a black veil cannot darken a black page, only what is drawn on
// it: white drops to level 95 of 255 under 160, but only to 127 under 128.
const WindowTheme::Surfaces kDarkHighSurfaces{C("#ffffff"), C("#000000"), QColor(0, 0, 0, 160)};
} // namespace

WindowTheme* WindowTheme::Instance() {
    static WindowTheme* instance = new WindowTheme(); // lives as long as the process
    return instance;
}

WindowTheme::WindowTheme() {
    auto* system = SystemAppearance::Instance();
    connect(system, &SystemAppearance::colorSchemeChanged, this, [this] {
        // An explicit Light or Dark ignores the desktop's scheme, so a switch there matters only
        // for Default.
        if (requested_ == ElementTheme::Default) Q_EMIT changed();
    });
    // Forwarded for every requested theme, since none overrides high contrast. A scheme switch
    // during high contrast raises both system signals, so under Default listeners get changed()
    // twice.
    connect(system, &SystemAppearance::highContrastChanged, this, &WindowTheme::changed);
}

// The reference points to a table that lasts as long as the process. The tables are filled during
// static initialisation, so do not call this from another file's static initialisers.
const WindowTheme::Colors& WindowTheme::ColorsFor(bool dark, bool highContrast) {
    if (highContrast) return dark ? kDarkHigh : kLightHigh;
    return dark ? kDark : kLight;
}

const WindowTheme::Surfaces& WindowTheme::SurfacesFor(bool dark, bool highContrast) {
    if (highContrast) return dark ? kDarkHighSurfaces : kLightHighSurfaces;
    return dark ? kDarkSurfaces : kLightSurfaces;
}

QColor WindowTheme::RimSourceFor(const Surfaces& surfaces) {
    // Multiplies the HSV brightness by 1.4: the dark border #8c8c8c, level 140, becomes 196 or
    // #c4c4c4. Black stays black, as 0 times 1.4 is 0, and white is already at the top.
    return surfaces.controlBorder.lighter(140);
}

void WindowTheme::SetRequestedTheme(ElementTheme theme) {
    if (requested_ == theme) return;
    requested_ = theme;
    Q_EMIT changed();
}

bool WindowTheme::dark() const {
    switch (requested_) {
    case ElementTheme::Light:
        return false;
    case ElementTheme::Dark:
        return true;
    case ElementTheme::Default:
        // Leaves the switch so that the desktop decides.
        break;
    }
    return SystemAppearance::Instance()->PrefersDark();
}

// Independent of dark(): Light requested on a dark desktop with high contrast gives false and
// true, for which ColorsFor returns the light high-contrast palette.
bool WindowTheme::highContrast() const { return SystemAppearance::Instance()->IsHighContrast(); }

} // namespace Quorvel::BrightmereApp::Themes
