/*
 * Sets the navigation parameter on an object that is a PageBase; null or another type is ignored.
 */
#include "tests/qmltest/helpers/PageOpener.h"

#include "app/shell/PageBase.h"

void PageOpener::open(QObject* page, const QVariant& parameter) const {
    if (auto* base = qobject_cast<Quorvel::BrightmereApp::PageBase*>(page)) base->SetNavigationParameter(parameter);
}
