/*
 * Holds the state of one menu entry and exposes it to QML. Icon, key, target page and navigation
 * flag have no setter and stay as constructed, which is what lets their properties be CONSTANT.
 * The remaining state changes through setters that pass the member, the new value and a property
 * name to SetProperty.
 */
#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/BindableBase.h"
#include "app/base/PageType.h"
#include "core/Enums/PageKey.h"

namespace Quorvel::BrightmereApp::Models {

// One entry of the shell's menu: a settings page, or one of the two entries
// shown only on a condition (updates, health issues), which open no page.
class ShellMenuItem : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell's menu model.")
    Q_PROPERTY(QString icon READ Icon CONSTANT)
    Q_PROPERTY(QString iconName READ IconName CONSTANT)
    Q_PROPERTY(QUrl iconUri READ IconUri NOTIFY iconUriChanged)
    Q_PROPERTY(int key READ keyValue CONSTANT)
    Q_PROPERTY(QString name READ Name NOTIFY nameChanged)
    Q_PROPERTY(QString targetViewType READ TargetViewType CONSTANT)
    Q_PROPERTY(bool isPin READ IsPin NOTIFY isPinChanged)
    Q_PROPERTY(bool isSelected READ IsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isNavigationMenu READ IsNavigationMenu CONSTANT)
    Q_PROPERTY(bool visible READ IsVisible NOTIFY visibleChanged)
public:
    using PageKey = Core::Enums::PageKey;

    // A conditional entry (no page).
    ShellMenuItem(QString icon, QString name, PageKey key, bool visible, QObject* parent = nullptr);
    // A page entry.
    ShellMenuItem(QString icon, QString name, PageKey key, PageType targetViewType, bool visible,
                  QObject* parent = nullptr);

    const QString& Icon() const { return icon_; }
    // The themed icon that stands for the glyph.
    QString IconName() const;
    const QUrl& IconUri() const { return iconUri_; }
    // The string has to match the Q_PROPERTY name exactly; it is plain text, so the compiler does
    // not notice when a property is renamed and this is not.
    void SetIconUri(const QUrl& value) { SetProperty(iconUri_, value, "iconUri"); }
    PageKey Key() const { return key_; }
    // QML sees the key as a plain number, so the numeric values of PageKey matter to any QML that
    // compares them.
    int keyValue() const { return static_cast<int>(key_); }
    const QString& Name() const { return name_; }
    void SetName(const QString& value) { SetProperty(name_, value, "name"); }
    const PageType& TargetViewType() const { return targetViewType_; }
    bool IsPin() const { return isPin_; }
    void SetIsPin(bool value) { SetProperty(isPin_, value, "isPin"); }
    bool IsSelected() const { return isSelected_; }
    void SetIsSelected(bool value) { SetProperty(isSelected_, value, "isSelected"); }
    bool IsNavigationMenu() const { return isNavigationMenu_; }
    bool IsVisible() const { return visible_; }
    void SetIsVisible(bool value) { SetProperty(visible_, value, "visible"); }

Q_SIGNALS:
    // No setter here emits these signals itself; each one leaves the notification to SetProperty.
    void iconUriChanged();
    void nameChanged();
    void isPinChanged();
    void isSelectedChanged();
    void visibleChanged();

private:
    QString icon_;
    QUrl iconUri_;
    PageKey key_;
    QString name_;
    // Stays default-constructed for a conditional entry, so check IsNavigationMenu before using it
    // as a page.
    PageType targetViewType_;
    bool isPin_ = false;
    bool isSelected_ = false;
    // Becomes true only in the page constructor and has no setter, so an entry cannot change its
    // kind later.
    bool isNavigationMenu_ = false;
    bool visible_ = true;
};

} // namespace Quorvel::BrightmereApp::Models
