#include "app/theme/Glyphs.h"

#include <array>
#include <utility>

namespace Quorvel::BrightmereApp::Themes {

namespace {
struct Entry {
    char16_t codePoint;
    const char* iconName;
};

// Sorted by code point.
constexpr std::array<Entry, 22> kTable{{
    {0xE0E7, "object-select-symbolic"},                // check mark: a sub-check passed
    {0xE106, "window-close-symbolic"},                 // cross: a sub-check failed
    {0xE10C, "view-more-horizontal-symbolic"},         // ellipsis: a sub-check waits or runs
    {0xE12B, "network-wireless-symbolic"},             // globe: network page
    {0xE209, "emblem-favorite-symbolic"},              // heart: donation page
    {0xE2AD, "content-loading-symbolic"},              // a check waits
    {0xE74C, "image-x-generic-symbolic"},              // the online picture sources
    {0xE7BA, "dialog-warning-symbolic"},               // warning: health issues
    {0xE895, "software-update-available-symbolic"},    // update available
    {0xE8B7, "folder-symbolic"},                       // folder
    {0xE8F2, "help-browser-symbolic"},                 // questions and answers
    {0xE8F4, "folder-new-symbolic"},                   // add a folder or album
    {0xE946, "help-about-symbolic"},                   // information: about page
    {0xE974, "go-next-symbolic"},                      // chevron: an action row
    {0xEB90, "dialog-error-symbolic"},                 // a check failed
    {0xEB9F, "preferences-desktop-wallpaper-symbolic"}, // desktop background
    {0xEC61, "emblem-ok-symbolic"},                    // a check passed
    {0xEDAB, "view-refresh-symbolic"},                 // a check runs
    {0xEE3F, "system-lock-screen-symbolic"},           // lock screen
    {0xF126, "dialog-question-symbolic"},              // a sub-check is unknown or doubtful
    {0xF136, "dialog-question-symbolic"},              // a check is unknown
    {0xF736, "dialog-warning-symbolic"},               // a check warns
}};
} // namespace

QString Glyphs::IconName(const QString& glyph) {
    if (glyph.size() != 1) return {};
    const char16_t point = glyph.at(0).unicode();
    for (const Entry& entry : kTable)
        if (entry.codePoint == point) return QString::fromLatin1(entry.iconName);
    return {};
}

QList<char16_t> Glyphs::CodePoints() {
    QList<char16_t> points;
    for (const Entry& entry : kTable) points.push_back(entry.codePoint);
    return points;
}

} // namespace Quorvel::BrightmereApp::Themes
