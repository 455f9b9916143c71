/*
 * Carries a row's key, icon and label to QML as read-only properties. AlbumController makes the
 * rows as its children and compares their keys to tell whether the list has changed.
 */
#pragma once
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/BindableBase.h"

namespace Quorvel::BrightmereApp::Models {

// One action row under an album's folders ("add-folder", …).
class ActionItem : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the album.")
    Q_PROPERTY(QString actionKey READ actionKey NOTIFY actionKeyChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
public:
    ActionItem(QString key, QString icon, QString label, QObject* parent = nullptr)
        : BindableBase(parent), actionKey_(std::move(key)), icon_(std::move(icon)), label_(std::move(label)) {}
    QString actionKey() const { return actionKey_; }
    QString icon() const { return icon_; }
    QString label() const { return label_; }
    // The name passed is that of the QML property, not of the member.
    void SetLabel(const QString& value) { SetProperty(label_, value, "label"); }

Q_SIGNALS:
    // Key and icon have no setter; their signals serve the NOTIFY entries, without which QML warns
    // about bindings to them.
    void actionKeyChanged();
    void iconChanged();
    void labelChanged();

private:
    QString actionKey_;
    QString icon_;
    QString label_;
};

} // namespace Quorvel::BrightmereApp::Models
