/*
 * Turns the theme choice into a requested theme and pushes it to the window's colours, the root
 * frame and the title bar, in that order. It listens to the system's appearance: to high-contrast
 * changes until it is disposed, to colour changes only while the applied choice is Default. The
 * contrast state kept here also picks which variant of an asset is returned.
 */
#include "app/services/ThemeService.h"

#include <QFileInfo>

#include "app/dialogs/UIHelper.h"
#include "app/base/IRootFrame.h"
#include "app/theme/AppTheme.h"
#include "app/theme/AssetPaths.h"
#include "app/theme/SystemAppearance.h"
#include "app/theme/WindowTheme.h"
#include "core/Device/Device.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Infrastructure {

using Data::Enums::ApplicationTheme;
using Themes::ElementTheme;

namespace {
ThemeService* current = nullptr;
}

ThemeService* ThemeService::Current() { return current; }

ThemeService::ThemeService(IRootFrame* rootFrame, QObject* parent) : QObject(parent), rootFrame_(rootFrame) {
    current = this;
    auto* system = Themes::SystemAppearance::Instance();
    isHighContrast_ = system->IsHighContrast();
    highContrastScheme_ = system->HighContrastScheme();
    highContrast_ = connect(system, &Themes::SystemAppearance::highContrastChanged, this,
                            &ThemeService::Accessible_HighContrastChanged);
    // Forced, since a frame that already asks for Default would otherwise end the call before the
    // colour watch is switched on.
    UpdateAppTheme(Themes::StoredApplicationTheme(), true);
}

ThemeService::~ThemeService() {
    // A newer service may have taken the place already; it must stay reachable.
    if (current == this) current = nullptr;
    Dispose();
}

ElementTheme ThemeService::CurrentRequestedTheme() const {
    return rootFrame_ ? rootFrame_->RequestedTheme() : Themes::WindowTheme::Instance()->RequestedTheme();
}

void ThemeService::UpdateAppTheme(ApplicationTheme theme, bool force) {
    const ElementTheme mapped = Themes::ToElementTheme(theme);
    if (!force && CurrentRequestedTheme() == mapped) return;
    // Only Default follows the desktop; a title bar fixed to light or dark must not change with
    // it.
    if (mapped == ElementTheme::Default) EnableWatchingForThemeChanging();
    else DisableWatchingForThemeChanging();
    UpdateAppTheme(mapped);
    // The system draws the title bar: nothing is extended into the window.
}

void ThemeService::UpdateAppTheme(ElementTheme theme) {
    // The window's colours come first, as RefreshThemeStyle reads the new background from them.
    Themes::WindowTheme::Instance()->SetRequestedTheme(theme);
    if (rootFrame_) rootFrame_->SetRequestedTheme(theme);
    Helpers::UIHelper::UpdateTitleBarColor(theme);
    RefreshThemeStyle();
}

void ThemeService::RefreshThemeStyle() {
    if (!rootFrame_ || Core::Device::Is21H1OrHigher()) return;
    const QColor background = Themes::WindowTheme::Instance()->window();
    if (rootFrame_->Background() != background) rootFrame_->SetBackground(background);
}

QString ThemeService::ContrastQualifier(bool highContrast, const QString& scheme) {
    if (!highContrast) return QStringLiteral("standard");
    // "High Contrast White" gives "white", "High Contrast Black" gives "high".
    return scheme.contains(QLatin1String("white"), Qt::CaseInsensitive) ? QStringLiteral("white")
                                                                          : QStringLiteral("high");
}

QUrl ThemeService::ResolveAsset(const QString& resourcePath, const QString& qualifier) {
    // "Files/Assets/Square44x44Logo.png" → the module's assets/Square44x44Logo.*
    const QString name = QFileInfo(resourcePath).completeBaseName();
    QStringList candidates;
    // For Square44x44Logo.png and "white" the order is Square44x44Logo.contrast-white.svg, the
    // same name as .png, then Square44x44Logo.svg and .png; the first that exists wins.
    if (qualifier != QLatin1String("standard"))
        candidates << name + QStringLiteral(".contrast-") + qualifier;
    candidates << name;
    for (const QString& candidate : candidates) {
        for (const char* extension : {".svg", ".png"}) {
            const QString path = Themes::AssetRoot() + candidate + QLatin1String(extension);
            // A resource path ":/x" becomes the address "qrc:/x", the form a QUrl needs.
            if (QFileInfo::exists(path)) return QUrl(QStringLiteral("qrc") + path);
        }
    }
    throw Platform::FileNotFoundException(QStringLiteral("No asset at %1.").arg(resourcePath));
}

QUrl ThemeService::AssetAddress(const QString& resourcePath) const {
    return ResolveAsset(resourcePath, ContrastQualifier(isHighContrast_, highContrastScheme_));
}

// The path is taken by value, so the coroutine holds its own copy; a missing asset fails the task
// when it is awaited.
QCoro::Task<QUrl> ThemeService::GetBitmapImageAsync(QString resourcePath) {
    // The assets are compiled in: nothing here waits for a disk.
    co_return AssetAddress(resourcePath);
}

void ThemeService::EnableWatchingForThemeChanging() {
    // A second connection would run the handler twice for one change.
    if (watching_) return;
    watching_ = true;
    colorValues_ = connect(Themes::SystemAppearance::Instance(), &Themes::SystemAppearance::colorSchemeChanged,
                           this, &ThemeService::UiSettings_ColorValuesChanged);
}

void ThemeService::DisableWatchingForThemeChanging() {
    if (!watching_) return;
    watching_ = false;
    disconnect(colorValues_);
}

// May run more than once: the destructor calls it again, and the disconnects then do nothing.
void ThemeService::Dispose() {
    DisableWatchingForThemeChanging();
    disconnect(highContrast_);
}

void ThemeService::UiSettings_ColorValuesChanged() {
    // The window's colours follow the desktop by themselves (WindowTheme);
    // what is left is the title bar, which the system draws.
    if (Themes::StoredApplicationTheme() != ApplicationTheme::Default) return;
    Helpers::UIHelper::UpdateTitleBarColor(Themes::SystemAppearance::Instance()->PrefersDark() ? ElementTheme::Dark
                                                                                              : ElementTheme::Light);
}

void ThemeService::Accessible_HighContrastChanged() {
    auto* system = Themes::SystemAppearance::Instance();
    const bool highContrast = system->IsHighContrast();
    const QString scheme = system->HighContrastScheme();
    if (highContrast == isHighContrast_ && scheme == highContrastScheme_) return;
    isHighContrast_ = highContrast;
    highContrastScheme_ = scheme;
    // The theme stays the same, but applying it again repeats the title bar and background steps
    // under the new contrast. The fields are set by now, so an asset asked for while the frame
    // refreshes gets the right variant.
    UpdateAppTheme(CurrentRequestedTheme());
    if (rootFrame_) rootFrame_->RefreshHighContrastTheme(isHighContrast_, highContrastScheme_);
}

} // namespace Quorvel::BrightmereApp::Infrastructure
