/*
 * Keeps the back stack as a list of types and parameters and asks the view for each change by
 * signal. A navigation marks the top entry's parameter as pending; when the view hands over the
 * page item through setCurrentPage, that item receives the parameter.
 */
#include "app/shell/PageFrame.h"

#include "app/shell/PageRegistry.h"

namespace Quorvel::BrightmereApp::Controls {

PageFrame::PageFrame(QObject* parent) : QObject(parent) {}

PageType PageFrame::CurrentPageType() const { return entries_.isEmpty() ? PageType() : entries_.last().type; }

QList<PageType> PageFrame::BackStack() const {
    QList<PageType> types;
    for (const auto& entry : entries_) types.append(entry.type);
    return types;
}

void PageFrame::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Q_EMIT enabledChanged();
}

void PageFrame::setCurrentPage(QObject* item) {
    auto* page = qobject_cast<PageBase*>(item);
    if (page == current_) return;
    current_ = page;
    // Only the first item after a navigation gets the parameter; a null in between leaves it
    // pending. With A(1), B(2) on the stack, GoBack leaves A(1), and the item then set gets 1.
    if (page && parameterPending_ && !entries_.isEmpty()) {
        parameterPending_ = false;
        if (page->pageType().isEmpty()) page->setPageType(entries_.last().type);
        page->SetNavigationParameter(entries_.last().parameter);
    }
    Q_EMIT currentPageChanged();
}

QUrl PageFrame::componentFor(const QString& type) {
    const QUrl registered = PageRegistry::ComponentOf(type);
    if (!registered.isEmpty()) return registered;
    return QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/shell/PlaceholderPage.qml"));
}

bool PageFrame::Navigate(const PageType& type, const QVariant& parameter, Transition transition) {
    if (type.isEmpty()) return false;
    // The entry must be on the stack before the push request, since the view may set the current
    // page while handling it.
    entries_.append({type, parameter});
    parameterPending_ = true;
    Q_EMIT stackChanged();
    Q_EMIT pushRequested(componentFor(type), type, transition);
    return true;
}

void PageFrame::GoBack() {
    // Needs two entries, so last() below is valid after the removal.
    if (!CanGoBack()) return;
    entries_.removeLast();
    parameterPending_ = true;
    Q_EMIT stackChanged();
    Q_EMIT popRequested(componentFor(entries_.last().type), entries_.last().type);
}

bool PageFrame::Reload() {
    if (entries_.isEmpty()) return false;
    parameterPending_ = true;
    Q_EMIT replaceRequested(componentFor(entries_.last().type), entries_.last().type);
    return true;
}

void PageFrame::Clear() {
    if (entries_.isEmpty() && !current_) return;
    entries_.clear();
    parameterPending_ = false;
    Q_EMIT stackChanged();
    Q_EMIT clearRequested();
    // Does nothing when the view has already reset the page during clearRequested.
    setCurrentPage(nullptr);
}

} // namespace Quorvel::BrightmereApp::Controls
