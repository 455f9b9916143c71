#pragma once
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "app/mvvm/BindableBase.h"
#include "app/services/AppUpdateStateFeed.h"
#include "app/base/PageType.h"
#include "app/shell/ShellMenuItem.h"
#include "core/Health/HealthEventArgs.h"
#include "platform/Event.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The shell's menu: the page entries, the update and health entries, the
// selected entry (remembered in the page state), pins and the entries'
// icons for the current contrast.
class NavigationViewModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the navigation control.")
    Q_PROPERTY(Quorvel::BrightmereApp::Models::ShellMenuItem* settingAppUpdateItem READ SettingAppUpdateItem CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Models::ShellMenuItem* settingHealthItem READ SettingHealthItem CONSTANT)
    Q_PROPERTY(QList<QObject*> settingsItems READ settingsItemObjects CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Models::ShellMenuItem* selectedSettingsItem READ SelectedSettingsItem WRITE
                   SetSelectedSettingsItem NOTIFY selectedSettingsItemChanged)
    Q_PROPERTY(double shellItemHeight READ ShellItemHeight CONSTANT)
    Q_PROPERTY(QStringList permanentBreadcumbBarItems READ PermanentBreadcumbBarItems NOTIFY
                   permanentBreadcumbBarItemsChanged)
public:
    using ShellMenuItem = Models::ShellMenuItem;
    using PageKey = Core::Enums::PageKey;

    explicit NavigationViewModel(QObject* parent = nullptr);
    ~NavigationViewModel() override;

    ShellMenuItem* SettingAppUpdateItem() const { return appUpdateItem_; }
    ShellMenuItem* SettingHealthItem() const { return healthItem_; }
    const QList<ShellMenuItem*>& SettingsItems() const { return items_; }
    QList<QObject*> settingsItemObjects() const;
    ShellMenuItem* SelectedSettingsItem() const { return selected_; }
    // Stores the entry and, for an entry, remembers its page (also when it
    // was selected already).
    void SetSelectedSettingsItem(ShellMenuItem* item);
    double ShellItemHeight() const { return 44.0; }

    const QStringList& PermanentBreadcumbBarItems() const { return breadcrumbs_; }
    void AppendBreadcrumb(const QString& text);
    void RemoveLastBreadcrumb();
    void SetBreadcrumb(int index, const QString& text);
    void ClearBreadcrumbs();

    void SaveState(const PageType& pageType);
    void UpdateSelectedMenuItemFrom(const PageType& pageType);
    // By secondary-tile id: one of the seven page ids exactly; anything else
    // (the update and health ids too) gives none.
    ShellMenuItem* GetMenu(const QVariant& tileId) const;
    ShellMenuItem* GetMenu(PageKey key) const;
    void SelectPage(const QString& tileId);
    void TrySelectPage(const QString& tileId);
    Q_INVOKABLE void Refresh();
    void RefreshUI();
    void RefreshHighContrastTheme();
    // The contrast folder last applied; empty before the first.
    const QString& CurrentContrastFolder() const { return contrastFolder_; }

    QCoro::Task<> PinMenuToStartActionAsync(QObject* parameter);
    QCoro::Task<> UnpinMenuToStartActionAsync(QObject* parameter);
    // What the pin and unpin menu entries run; the menu's pin states follow
    // once the launcher is written or removed.
    Q_INVOKABLE void pinMenuToStart(QObject* parameter);
    Q_INVOKABLE void unpinMenuToStart(QObject* parameter);

    void AppUpdateManagement_StateChange(Services::AppUpdateState state);
    void HealthEngine_AppHealthChange(const Core::Health::AppHealthStateChangeEventArgs* args);

    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // The name of a page key ("Background"), as usage events carry it.
    static QString PageKeyName(PageKey key);

Q_SIGNALS:
    void selectedSettingsItemChanged();
    void permanentBreadcumbBarItemsChanged();
    // A pin or unpin has finished.
    void pinStateChanged();

private:
    void ApplyUpdateState(Services::AppUpdateState state);
    void UpdateDonationVisibility();

    ShellMenuItem* appUpdateItem_;
    ShellMenuItem* healthItem_;
    QList<ShellMenuItem*> items_;
    ShellMenuItem* selected_ = nullptr;
    QStringList breadcrumbs_;
    QString contrastFolder_;
    bool disposed_ = false;
    Platform::Event<const Core::Health::AppHealthStateChangeEventArgs&>::Subscription healthSubscription_;
    Platform::Event<Services::AppUpdateState>::Subscription updateSubscription_;
};

} // namespace Quorvel::BrightmereApp::ViewModels
