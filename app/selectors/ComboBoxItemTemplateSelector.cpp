/*
 * Picks an option's component by where the option sits, found by walking up its parent items.
 * Either setter raises templatesChanged, but only on a real change.
 */
#include "app/selectors/ComboBoxItemTemplateSelector.h"

#include <QQuickItem>

namespace Quorvel::BrightmereApp::Selectors {

void ComboBoxItemTemplateSelector::setSelectedTemplate(QQmlComponent* component) {
    if (selected_ == component) return;
    selected_ = component;
    Q_EMIT templatesChanged();
}

void ComboBoxItemTemplateSelector::setDropDownTemplate(QQmlComponent* component) {
    if (dropDown_ == component) return;
    dropDown_ = component;
    Q_EMIT templatesChanged();
}

QQmlComponent* ComboBoxItemTemplateSelector::selectTemplate(QQuickItem* container) const {
    for (QQuickItem* item = container; item; item = item->parentItem()) {
        // The class is matched by name because QQuickItemDelegate is a private Qt type.
        if (item->inherits("QQuickItemDelegate")) return dropDown_;
        if (item->inherits("QQuickComboBox")) return selected_;
    }
    // A null container ends here too.
    return selected_;
}

} // namespace Quorvel::BrightmereApp::Selectors
