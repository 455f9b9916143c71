#pragma once
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QCoroTask>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "app/dialogs/TicketItem.h"
#include "app/mvvm/BindableBase.h"
#include "app/mvvm/ComboBoxItems.h"
#include "app/mvvm/RelayCommand.h"
#include "app/pages/update/AppUpdateRoad.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The about page's model, which is also the program-wide settings: version
// and flight, theme, language, privacy mode, display-size management, the
// donation entry, the update state, feedback, support tickets and the
// health checks.
class AboutViewModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ Version CONSTANT)
    Q_PROPERTY(bool isPreviewFlight READ IsPreviewFlight CONSTANT)
    Q_PROPERTY(QString audience READ Audience NOTIFY audienceChanged)
    Q_PROPERTY(bool isTelemetryDisabled READ IsTelemetryDisabled WRITE SetIsTelemetryDisabled NOTIFY
                   isTelemetryDisabledChanged)
    Q_PROPERTY(bool isTelemetryBasicEnabled READ IsTelemetryBasicEnabled WRITE SetIsTelemetryBasicEnabled NOTIFY
                   isTelemetryBasicEnabledChanged)
    Q_PROPERTY(bool isTelemetryFullEnabled READ IsTelemetryFullEnabled WRITE SetIsTelemetryFullEnabled NOTIFY
                   isTelemetryFullEnabledChanged)
    Q_PROPERTY(bool hasDynamicDisplayManagement READ HasDynamicDisplayManagement WRITE SetHasDynamicDisplayManagement
                   NOTIFY hasDynamicDisplayManagementChanged)
    Q_PROPERTY(bool isDisplayResolutionUpdateInProgress READ IsDisplayResolutionUpdateInProgress NOTIFY
                   isDisplayResolutionUpdateInProgressChanged)
    Q_PROPERTY(bool isFeedbackEnabled READ IsFeedbackEnabled CONSTANT)
    Q_PROPERTY(QList<QObject*> appLanguageItems READ AppLanguageItemObjects NOTIFY appLanguageItemsChanged)
    Q_PROPERTY(QObject* selectedAppLanguageItem READ SelectedAppLanguageItemObject WRITE
                   SetSelectedAppLanguageItemObject NOTIFY selectedAppLanguageItemChanged)
    Q_PROPERTY(int selectedAppThemeOption READ SelectedAppThemeOption WRITE SetSelectedAppThemeOption NOTIFY
                   selectedAppThemeOptionChanged)
    Q_PROPERTY(bool isDonationMenuActivated READ IsDonationMenuActivated WRITE SetIsDonationMenuActivated NOTIFY
                   isDonationMenuActivatedChanged)
    Q_PROPERTY(bool isDonationContentShowed READ IsDonationContentShowed NOTIFY isDonationContentShowedChanged)
    Q_PROPERTY(bool isAppUpdateManagementAvailable READ IsAppUpdateManagementAvailable CONSTANT)
    Q_PROPERTY(bool isCheckingUpdates READ IsCheckingUpdates NOTIFY isCheckingUpdatesChanged)
    Q_PROPERTY(bool isApplyingUpdates READ IsApplyingUpdates NOTIFY isApplyingUpdatesChanged)
    Q_PROPERTY(bool isAppUpdatesAvailable READ IsAppUpdatesAvailable NOTIFY isAppUpdatesAvailableChanged)
    Q_PROPERTY(QList<QObject*> rightPaneItems READ RightPaneItems CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* checkUpdatesCommand READ CheckUpdatesCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* applyUpdatesCommand READ ApplyUpdatesCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* feedbackCommand READ FeedbackCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* sendFeedbackCommand READ SendFeedbackCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* troubleshootingCommand READ TroubleshootingCommand CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Infrastructure::RelayCommand* makeDonationCommand READ MakeDonationCommand CONSTANT)
public:
    using AppLanguageComboBoxItem = Models::AppLanguageComboBoxItem;

    explicit AboutViewModel(QObject* parent = nullptr);
    ~AboutViewModel() override;

    QString Version() const { return version_; }
    bool IsPreviewFlight() const { return isPreviewFlight_; }
    QString Audience() const { return audience_; }
    bool IsTelemetryDisabled() const { return isTelemetryDisabled_; }
    void SetIsTelemetryDisabled(bool value);
    bool IsTelemetryBasicEnabled() const { return isTelemetryBasicEnabled_; }
    void SetIsTelemetryBasicEnabled(bool value);
    bool IsTelemetryFullEnabled() const { return isTelemetryFullEnabled_; }
    void SetIsTelemetryFullEnabled(bool value);
    bool HasDynamicDisplayManagement() const { return hasDynamicDisplayManagement_; }
    void SetHasDynamicDisplayManagement(bool value);
    bool IsDisplayResolutionUpdateInProgress() const { return isDisplayResolutionUpdateInProgress_; }
    bool IsFeedbackEnabled() const { return false; } // no feedback hub on this desktop
    const QList<AppLanguageComboBoxItem*>& AppLanguageItems() const { return appLanguageItems_; }
    QList<QObject*> AppLanguageItemObjects() const;
    AppLanguageComboBoxItem* SelectedAppLanguageItem() const { return selectedAppLanguageItem_; }
    void SetSelectedAppLanguageItem(AppLanguageComboBoxItem* item);
    int SelectedAppThemeOption() const { return selectedAppThemeOption_; }
    void SetSelectedAppThemeOption(int option);
    bool IsDonationMenuActivated() const { return isDonationMenuActivated_; }
    void SetIsDonationMenuActivated(bool value);
    bool IsDonationContentShowed() const { return isDonationContentShowed_; }
    bool IsAppUpdateManagementAvailable() const { return isAppUpdateManagementAvailable_; }
    bool IsCheckingUpdates() const { return isCheckingUpdates_; }
    bool IsApplyingUpdates() const { return isApplyingUpdates_; }
    bool IsAppUpdatesAvailable() const { return isAppUpdatesAvailable_; }
    QList<QObject*> RightPaneItems() const { return rightPaneItems_; }

    Infrastructure::RelayCommand* CheckUpdatesCommand();
    Infrastructure::RelayCommand* ApplyUpdatesCommand();
    Infrastructure::RelayCommand* FeedbackCommand();
    Infrastructure::RelayCommand* SendFeedbackCommand();
    Infrastructure::RelayCommand* TroubleshootingCommand();
    Infrastructure::RelayCommand* MakeDonationCommand();

    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void Dispose();
    Q_INVOKABLE void SendTelemetryData();
    // The page's parameter: a support ticket opens the ticket dialog on it,
    // "app-issues" the health checks; anything else nothing.
    Q_INVOKABLE void UpdateView(const QVariant& parameter);
    // A link of the page by its tag ("CHANGELOG", "TERMSOFUSE", "PREVIEW", any
    // letter case): its address, empty for another tag or none in this build.
    Q_INVOKABLE static QUrl LinkAddress(const QString& tag);
    Q_INVOKABLE void OpenLink(const QString& tag);
    // An asset in the variant of the contrast in force; empty when missing.
    Q_INVOKABLE static QUrl AssetSource(const QString& resourcePath);

    // A support ticket: a TicketItem continues that ticket, anything else
    // composes a new one. A ticket from an outside link is opened only once
    // the user has agreed.
    QCoro::Task<> SendFeedbackAction(QVariant parameter);
    QCoro::Task<> TroubleshootingAction();
    QCoro::Task<> UpdateDisplayResolution();
    void AppUpdateManagement_StateChange(Services::AppUpdateState state);

    // The dialogs another part of the window provides: the support-ticket
    // dialog (none: compose a new ticket) and the health-check dialog. Unset:
    // nothing opens.
    static std::function<QCoro::Task<>(std::optional<Dialogs::TicketItem>)> OpenFeedbackDialogAction;
    static std::function<QCoro::Task<>()> OpenTroubleshootingDialogAction;
    // The display check and the picture-size refresh (the real ones unless a test puts its own).
    static std::function<QCoro::Task<std::pair<bool, QSizeF>>()> UpdateDisplayResolutionIfRequiredAction;
    static std::function<QCoro::Task<>(QSizeF)> UpdateOptimalSizeAction;

    // The option of a stored theme: 0 light, 1 dark, 2 the system's.
    static int ThemeOption(int storedTheme) { return storedTheme >= 0 && storedTheme <= 2 ? storedTheme : 2; }

Q_SIGNALS:
    void audienceChanged();
    void isTelemetryDisabledChanged();
    void isTelemetryBasicEnabledChanged();
    void isTelemetryFullEnabledChanged();
    void hasDynamicDisplayManagementChanged();
    void isDisplayResolutionUpdateInProgressChanged();
    void appLanguageItemsChanged();
    void selectedAppLanguageItemChanged();
    void selectedAppThemeOptionChanged();
    void isDonationMenuActivatedChanged();
    void isDonationContentShowedChanged();
    void isCheckingUpdatesChanged();
    void isApplyingUpdatesChanged();
    void isAppUpdatesAvailableChanged();

private:
    QObject* SelectedAppLanguageItemObject() const { return selectedAppLanguageItem_; }
    void SetSelectedAppLanguageItemObject(QObject* item) {
        SetSelectedAppLanguageItem(dynamic_cast<AppLanguageComboBoxItem*>(item));
    }
    void SetPrivacy(bool& field, const char* name, bool value, int mode);
    // The language list in place: items kept by key, so the selection stays the same object.
    void RebuildLanguages(bool notify);
    AppLanguageComboBoxItem* LanguageItemOf(const QString& key) const;
    QString ComputeAudience() const;

    QString version_;
    bool isPreviewFlight_ = false;
    QString audience_;
    bool isTelemetryDisabled_ = false;
    bool isTelemetryBasicEnabled_ = false;
    bool isTelemetryFullEnabled_ = false;
    bool hasDynamicDisplayManagement_ = false;
    bool isDisplayResolutionUpdateInProgress_ = false;
    QList<AppLanguageComboBoxItem*> appLanguageItems_;
    AppLanguageComboBoxItem* selectedAppLanguageItem_ = nullptr;
    int selectedAppThemeOption_ = 2;
    bool isDonationMenuActivated_ = false;
    bool isDonationContentShowed_ = false;
    bool isAppUpdateManagementAvailable_ = false;
    bool isCheckingUpdates_ = false;
    bool isApplyingUpdates_ = false;
    bool isAppUpdatesAvailable_ = false;
    QList<QObject*> rightPaneItems_;
    Infrastructure::RelayCommand* checkUpdatesCommand_ = nullptr;
    Infrastructure::RelayCommand* applyUpdatesCommand_ = nullptr;
    Infrastructure::RelayCommand* feedbackCommand_ = nullptr;
    Infrastructure::RelayCommand* sendFeedbackCommand_ = nullptr;
    Infrastructure::RelayCommand* troubleshootingCommand_ = nullptr;
    Infrastructure::RelayCommand* makeDonationCommand_ = nullptr;
    bool disposed_ = false;
    Platform::Event<Services::AppUpdateState>::Subscription stateChange_;
};

} // namespace Quorvel::BrightmereApp::ViewModels
