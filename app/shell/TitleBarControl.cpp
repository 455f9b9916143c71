/*
 * Derives what the title row shows from three inputs: the glyph kind, the text-glyph flag and the
 * window state. A change to any of them leads to UpdateGlyphVisibility, which stores the two
 * visibility flags and then lets UpdateContentStyle work out alignment and padding from them.
 * Until the component is complete the setters only store and signal.
 */
#include "app/shell/TitleBarControl.h"

#include "app/services/CurrentApp.h"
#include "app/services/NavigationService.h"
#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::Controls {

TitleBarControl::TitleBarControl(QQuickItem* parent) : QQuickItem(parent) {}

void TitleBarControl::SetTitle(const QString& value) {
    if (value == title_) return;
    title_ = value;
    Q_EMIT titleChanged();
}

void TitleBarControl::SetGlyph(const QString& value) {
    if (value == glyph_) return;
    glyph_ = value;
    Q_EMIT glyphChanged();
}

void TitleBarControl::SetGlyphType(GlyphKind value) {
    if (value == glyphType_) return;
    glyphType_ = value;
    Q_EMIT glyphTypeChanged();
    // While QML is still assigning the initial properties the inputs are incomplete;
    // componentComplete does the first calculation once for all of them.
    if (isComponentComplete()) UpdateGlyphVisibility(windowState_);
}

void TitleBarControl::SetHasTextGlyph(bool value) {
    if (value == hasTextGlyph_) return;
    hasTextGlyph_ = value;
    Q_EMIT hasTextGlyphChanged();
    if (isComponentComplete()) UpdateGlyphVisibility(windowState_);
}

void TitleBarControl::SetWindowState(const QString& state) {
    if (state == windowState_) return;
    windowState_ = state;
    Q_EMIT windowStateChanged();
    // Every state change, on every layout: the home button belongs to the
    // narrow window only.
    if (isComponentComplete()) UpdateGlyphVisibility(state);
}

void TitleBarControl::componentComplete() {
    QQuickItem::componentComplete();
    UpdateGlyphVisibility(windowState_);
}

void TitleBarControl::UpdateGlyphVisibility(const QString& state) {
    const bool narrow = state == QStringLiteral("NarrowState");
    const bool hasGlyph = hasTextGlyph_ || (narrow && glyphType_ == GlyphKind::Text);
    // The two flags are never both true. In "NarrowState" with kind Navigation only the button
    // shows; setting hasTextGlyph then turns the button off and the text glyph on.
    const bool hasNavigation = !hasTextGlyph_ && narrow && glyphType_ == GlyphKind::Navigation;
    if (hasGlyph != hasGlyph_ || hasNavigation != hasNavigationGlyph_) {
        hasGlyph_ = hasGlyph;
        hasNavigationGlyph_ = hasNavigation;
        Q_EMIT glyphVisibilityChanged();
    }
    // Runs even when neither flag changed, because the padding depends on hasTextGlyph_ directly:
    // a narrow row of kind Text that gains hasTextGlyph keeps hasGlyph true, yet its padding goes
    // from 7 to 3.
    UpdateContentStyle();
}

void TitleBarControl::UpdateContentStyle() {
    const bool centered = hasGlyph_;
    const double padding = hasTextGlyph_ ? 3.0 : 7.0;
    if (centered == titleCentered_ && padding == titleBottomPadding_) return;
    titleCentered_ = centered;
    titleBottomPadding_ = padding;
    Q_EMIT contentStyleChanged();
}

void TitleBarControl::homeButtonClicked() {
    // Navigation may be null, in which case the click is only recorded.
    if (auto* navigation = Services::CurrentApp::Navigation()) navigation->GoBack();
    Core::Telemetry::TrackAction(QStringLiteral("Application"), QStringLiteral("GoHome"));
}

} // namespace Quorvel::BrightmereApp::Controls
