/*
 * Turns the shell's IPage calls into signals for the page's QML; the item itself keeps just the
 * page type, the last parameter and a one-way closing flag.
 */
#include "app/shell/PageBase.h"

namespace Quorvel::BrightmereApp {

PageBase::PageBase(QQuickItem* parent) : QQuickItem(parent) {}

void PageBase::setPageType(const QString& type) {
    if (pageType_ == type) return;
    pageType_ = type;
    Q_EMIT pageTypeChanged();
}

void PageBase::SetNavigationParameter(const QVariant& parameter) {
    parameter_ = parameter;
    Q_EMIT parameterChanged();
}

void PageBase::StartBackAnimation() { Q_EMIT backAnimationRequested(); }
void PageBase::RefreshHighContrastTheme() { Q_EMIT highContrastThemeRefreshRequested(); }
void PageBase::RefreshData() {
    if (!closing_) Q_EMIT refreshDataRequested();
}
void PageBase::SendTelemetryData() { Q_EMIT telemetryDataRequested(); }

bool PageBase::UpdateView(const QVariant& parameter) {
    SetNavigationParameter(parameter);
    ViewUpdate update(parameter);
    // Directly connected handlers run before the emit returns, so the answer can be read at once
    // from this stack object, which must not be kept.
    Q_EMIT viewUpdateRequested(&update);
    return update.accepted();
}

void PageBase::Closing() {
    if (closing_) return;
    // Set before the signals, so handlers already see isClosing true and RefreshData stays silent
    // from here on.
    closing_ = true;
    Q_EMIT isClosingChanged();
    Q_EMIT closingStarted();
}

} // namespace Quorvel::BrightmereApp
