#pragma once
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

namespace Quorvel::BrightmereApp::Selectors {

// One look for an option in the closed box, another in the open list: the
// option's loader asks selectTemplate(itself) which component to load, once
// it has a parent (the binding follows `parent`):
//     contentItem: Loader { sourceComponent: parent ? selector.selectTemplate(this) : null }
// in the box's contentItem and in its delegate (an ItemDelegate) alike.
class ComboBoxItemTemplateSelector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent* selectedTemplate READ selectedTemplate WRITE setSelectedTemplate NOTIFY templatesChanged)
    Q_PROPERTY(QQmlComponent* dropDownTemplate READ dropDownTemplate WRITE setDropDownTemplate NOTIFY templatesChanged)
public:
    using QObject::QObject;

    QQmlComponent* selectedTemplate() const { return selected_; }
    QQmlComponent* dropDownTemplate() const { return dropDown_; }
    void setSelectedTemplate(QQmlComponent* component);
    void setDropDownTemplate(QQmlComponent* component);

    // Walks up from the container: an item of the open list (an item
    // delegate) gives the drop-down template; reaching the root (or the box
    // itself) gives the selected one.
    Q_INVOKABLE QQmlComponent* selectTemplate(QQuickItem* container) const;

Q_SIGNALS:
    void templatesChanged();

private:
    QPointer<QQmlComponent> selected_;
    QPointer<QQmlComponent> dropDown_;
};

} // namespace Quorvel::BrightmereApp::Selectors
