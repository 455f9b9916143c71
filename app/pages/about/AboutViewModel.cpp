/*
 * Mirrors program-wide settings, the update state and flight data in bindable fields for the about
 * page. A write from the page goes through a setter that stores the value and updates the field,
 * and Refresh feeds the stored values back through many of the same setters. Update progress flows
 * the other way: the commands only start work on AppUpdateRoad, whose announced states, moved to
 * the GUI thread, change the flags. Slow work runs in coroutines that the setters and commands
 * start without awaiting, so the model may be gone before they end. Dispose ends the subscription
 * and makes later setter calls do nothing.
 */
#include "app/pages/about/AboutViewModel.h"

#include <QCollator>
#include <QDesktopServices>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <algorithm>

#include "app/App.h"
#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/FeedbackDialog.h"
#include "app/services/AppLanguagesHelper.h"
#include "app/helpers/ApplicationLanguages.h"
#include "app/dialogs/UIHelper.h"
#include "app/pages/PageMessages.h"
#include "app/pages/RightPaneLinks.h"
#include "app/services/LauncherService.h"
#include "app/pages/PageHelpers.h"
#include "app/services/NavigationService.h"
#include "app/base/IRootFrame.h"
#include "app/base/PageType.h"
#include "app/services/ThemeService.h"
#include "core/Application.h"
#include "core/Device/Device.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "imaging/helpers/CacheHelper.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Enums::ExceptionCode;
using Core::Enums::PrivacyMode;
using Core::Resources::LocalizedStrings;
using Data::Enums::ApplicationTheme;
using Models::AppLanguageComboBoxItem;
using Services::AppUpdateRoad;
using Services::AppUpdateState;

// This hook and the next start out empty, so their callers test them before the call.
std::function<QCoro::Task<>(std::optional<Dialogs::TicketItem>)> AboutViewModel::OpenFeedbackDialogAction;
std::function<QCoro::Task<>()> AboutViewModel::OpenTroubleshootingDialogAction;
// Unlike the two hooks above, this one and the next have defaults and are called untested; a
// replacement must be callable, since an empty std::function throws when called.
std::function<QCoro::Task<std::pair<bool, QSizeF>>()> AboutViewModel::UpdateDisplayResolutionIfRequiredAction =
    []() -> QCoro::Task<std::pair<bool, QSizeF>> {
    // The window's screen is read on the GUI thread.
    const auto result = Services::LauncherService::UpdateDisplayResolutionIfRequired();
    co_return std::pair<bool, QSizeF>{result.Changed, result.Size};
};
std::function<QCoro::Task<>(QSizeF)> AboutViewModel::UpdateOptimalSizeAction = [](QSizeF size) {
    return Imaging::Helpers::CacheHelper::UpdateOptimalSizeAsync(size);
};

namespace {
Data::Containers::IGeneralSettingsContainer* General() { return Data::Settings::GeneralSettingsContainer(); }
// Looks the key up in the "Errors" group, while Text below uses the default one.
QString Error(const char* key) { return LocalizedStrings::Get(QStringLiteral("Errors"), QString::fromLatin1(key)); }
QString Text(const char* key) { return LocalizedStrings::Get(QString::fromLatin1(key)); }

// A flight counts as a preview when text is left after "stable" is taken out in any letter case.
// "Stable" leaves nothing and gives false; "Stable Beta" leaves "Beta" and gives true. No flight
// at all gives false.
bool PreviewFlight() {
    const auto flight = Core::Application::FlightIdentifier();
    if (!flight) return false;
    QString text = flight->trimmed();
    text.remove(QStringLiteral("stable"), Qt::CaseInsensitive);
    // Trimmed again because the removal can leave the blanks that stood around the word.
    return !text.trimmed().isEmpty();
}

} // namespace

// Fields are assigned directly instead of through the setters, so construction neither writes
// settings back nor starts a display check.
AboutViewModel::AboutViewModel(QObject* parent) {
    setParent(parent);
    version_ = Core::Application::StoreVersion();
    isPreviewFlight_ = PreviewFlight();
    // Read once, so that the three flags below come from the same value and at most one of them is
    // true.
    const PrivacyMode mode = General()->PrivacyMode();
    isTelemetryDisabled_ = mode == PrivacyMode::Disabled;
    isTelemetryBasicEnabled_ = mode == PrivacyMode::Basic;
    isTelemetryFullEnabled_ = mode == PrivacyMode::Full;
    hasDynamicDisplayManagement_ = General()->HasDynamicDisplayManagement();
    selectedAppThemeOption_ = ThemeOption(static_cast<int>(General()->ApplicationTheme()));
    isDonationMenuActivated_ = General()->IsDonationMenuActivated();
    // The opposite of the menu switch at this moment. Flipping the switch later does not change
    // it; only Refresh computes it anew.
    isDonationContentShowed_ = !isDonationMenuActivated_;
    rightPaneItems_ = Pages::RightPaneLinks::FrequentlyAskedQuestions(QStringLiteral("\uE8F2"), this);

    isAppUpdateManagementAvailable_ = AppUpdateRoad::IsAvailable();
    isCheckingUpdates_ = AppUpdateRoad::State() == AppUpdateState::Checking;
    isAppUpdatesAvailable_ = AppUpdateRoad::UpdatesFound();
    // The callback holds a bare `this`, so the subscription must end before the object does;
    // Dispose and the destructor both see to that.
    stateChange_ =
        AppUpdateRoad::StateChange().Subscribe([this](AppUpdateState state) { AppUpdateManagement_StateChange(state); });

    // The list has to exist before the next line, which searches it for the selected entry. The
    // selection stays null when the stored override is not among the entries.
    RebuildLanguages(false);
    selectedAppLanguageItem_ = LanguageItemOf(Helpers::ApplicationLanguages::PrimaryLanguageOverride());
    audience_ = ComputeAudience();
}

// Covers a model destroyed without Dispose; after Dispose this is simply a second reset.
AboutViewModel::~AboutViewModel() { stateChange_.Reset(); }

// Empty unless this is a preview flight and the navigation service already has a root frame.
// Refresh asks again, so a frame that appears later is picked up then.
QString AboutViewModel::ComputeAudience() const {
    if (!isPreviewFlight_) return QString();
    auto* navigation = App::NavigationService();
    IRootFrame* frame = navigation ? navigation->RootFrame() : nullptr;
    return frame ? frame->AppBadge() : QString();
}

// --- privacy -----------------------------------------------------------------------------

void AboutViewModel::SetPrivacy(bool& field, const char* name, bool value, int mode) {
    if (disposed_) return;
    // Only the switch being turned on stores a mode. Going from Basic to Full, the call with false
    // just clears the Basic flag and the call with true stores Full, so the two may come in either
    // order. The other flags are not cleared here: each needs its own call.
    if (value) {
        Core::Telemetry::SetPrivacyMode(static_cast<PrivacyMode>(mode));
        General()->SetPrivacyMode(static_cast<PrivacyMode>(mode));
    }
    SetProperty(field, value, name);
}

void AboutViewModel::SetIsTelemetryDisabled(bool value) {
    SetPrivacy(isTelemetryDisabled_, "isTelemetryDisabled", value, static_cast<int>(PrivacyMode::Disabled));
}
void AboutViewModel::SetIsTelemetryBasicEnabled(bool value) {
    SetPrivacy(isTelemetryBasicEnabled_, "isTelemetryBasicEnabled", value, static_cast<int>(PrivacyMode::Basic));
}
void AboutViewModel::SetIsTelemetryFullEnabled(bool value) {
    SetPrivacy(isTelemetryFullEnabled_, "isTelemetryFullEnabled", value, static_cast<int>(PrivacyMode::Full));
}

// --- display size --------------------------------------------------------------------------

void AboutViewModel::SetHasDynamicDisplayManagement(bool value) {
    // After disposal nothing is stored and no check is started.
    if (disposed_) return;
    if (isDisplayResolutionUpdateInProgress_) {
        // Refused while a check runs: the switch goes back to what is stored.
        Q_EMIT hasDynamicDisplayManagementChanged();
        return;
    }
    General()->SetHasDynamicDisplayManagement(value);
    SetProperty(hasDynamicDisplayManagement_, value, "hasDynamicDisplayManagement");
    // There is no test for an unchanged value, so each accepted call starts a check, whether the
    // switch goes on or off and also when Refresh repeats the stored value.
    Core::Threading::FireAndForget(UpdateDisplayResolution(), ExceptionCode::DYS001,
                                   QStringLiteral("AboutViewModel.DisplayResolution"));
}

// The model can be destroyed while this coroutine waits, so after the first co_await it is reached
// only through the guarded pointer.
QCoro::Task<> AboutViewModel::UpdateDisplayResolution() {
    QPointer<AboutViewModel> self(this);
    // A QCoro task runs at once up to its first suspension, so the flag is already up when the
    // caller gets control back, and a second switch change is refused from then on.
    SetProperty(isDisplayResolutionUpdateInProgress_, true, "isDisplayResolutionUpdateInProgress");
    // Cleared however the check ends.
    struct End {
        QPointer<AboutViewModel> self;
        // Runs on a normal end and when an awaited task throws. Without it a failed check would
        // leave the flag set and the switch refused for good.
        ~End() {
            if (self) self->SetProperty(self->isDisplayResolutionUpdateInProgress_, false,
                                        "isDisplayResolutionUpdateInProgress");
        }
    } end{self};
    auto measure = UpdateDisplayResolutionIfRequiredAction();
    const auto [changed, size] = co_await std::move(measure);
    // The picture size is refreshed only when the check reports a change; otherwise the coroutine
    // ends here.
    if (changed) {
        auto update = UpdateOptimalSizeAction(size);
        co_await std::move(update);
    }
}

// --- language -------------------------------------------------------------------------------

AppLanguageComboBoxItem* AboutViewModel::LanguageItemOf(const QString& key) const {
    // The empty key finds the entry for the system's language; an unknown key gives null.
    for (auto* item : appLanguageItems_)
        if (item->Key() == key) return item;
    return nullptr;
}

// Reuses entries by key. With entries for "", "de" and "en" and a manifest of "en" and "fr", the
// "en" object is kept, "fr" is created, "de" is dropped and the empty-key entry stays in front.
void AboutViewModel::RebuildLanguages(bool notify) {
    QList<AppLanguageComboBoxItem*> languages;
    for (const QString& tag : Helpers::ApplicationLanguages::ManifestLanguages()) {
        AppLanguageComboBoxItem* kept = nullptr;
        // The empty key is never matched here, because that entry is added separately below and
        // would otherwise stand in the list twice.
        for (auto* item : appLanguageItems_)
            if (item->Key() == tag && !item->Key().isEmpty()) kept = item;
        languages.append(kept ? kept : new AppLanguageComboBoxItem(tag, this));
    }
    QCollator collator;
    // Sorted by displayed name under the locale's rules, not by tag; equal names keep their
    // manifest order.
    std::stable_sort(languages.begin(), languages.end(),
                     [&](auto* a, auto* b) { return collator.compare(a->Name(), b->Name()) < 0; });
    // Searched in the old list, which is still in place, so the entry is the same object after
    // each rebuild. It goes first, outside the sorting.
    AppLanguageComboBoxItem* system = LanguageItemOf(QString());
    if (!system) system = new AppLanguageComboBoxItem(QString(), this);
    QList<AppLanguageComboBoxItem*> list{system};
    list.append(languages);
    // The selected entry is spared even when its language has left the manifest, because
    // selectedAppLanguageItem_ still points to it. deleteLater puts the deletion off to the event
    // loop, so dropped entries are still alive when the change is announced below.
    for (auto* item : appLanguageItems_)
        if (!list.contains(item) && item != selectedAppLanguageItem_) item->deleteLater();
    // Compares pointers: the same objects in the same order mean no change and no signal, which
    // keeps the language box from reloading.
    if (list == appLanguageItems_) return;
    appLanguageItems_ = list;
    if (notify) Q_EMIT appLanguageItemsChanged();
}

QList<QObject*> AboutViewModel::AppLanguageItemObjects() const { return Pages::ObjectList(appLanguageItems_); }

void AboutViewModel::SetSelectedAppLanguageItem(AppLanguageComboBoxItem* item) {
    // Null also arrives when the page writes an object of another type, since the cast in the
    // property's writer then fails. The same entry again is ignored, so a refresh does not store
    // the language anew.
    if (disposed_ || !item || item == selectedAppLanguageItem_) return;
    // The language is stored in the background, and the selection below changes without waiting
    // for the outcome.
    Core::Threading::FireAndForget(Helpers::AppLanguagesHelper::SetPrimaryOverrideLanguage(item->Key()),
                                   ExceptionCode::PZH001, QStringLiteral("AboutViewModel.Language"));
    SetProperty(selectedAppLanguageItem_, item, "selectedAppLanguageItem");
}

// --- theme ------------------------------------------------------------------------------------

void AboutViewModel::SetSelectedAppThemeOption(int option) {
    if (disposed_ || option == selectedAppThemeOption_) return;
    // Any option other than 0 and 1 means the default theme. With 2 selected, an option of 7 gets
    // past the test above, stores Default, and ThemeOption turns the 7 back into 2 for the field.
    const ApplicationTheme theme =
        option == 0 ? ApplicationTheme::Light : option == 1 ? ApplicationTheme::Dark : ApplicationTheme::Default;
    General()->SetApplicationTheme(theme);
    // The setting is stored even when no theme service is running; only the immediate switch is
    // skipped then.
    if (auto* service = Infrastructure::ThemeService::Current()) service->UpdateAppTheme(theme, false);
    SetProperty(selectedAppThemeOption_, ThemeOption(option), "selectedAppThemeOption");
}

// --- donation entry -----------------------------------------------------------------------------

void AboutViewModel::SetIsDonationMenuActivated(bool value) {
    if (disposed_ || value == isDonationMenuActivated_) return;
    SetProperty(isDonationMenuActivated_, value, "isDonationMenuActivated");
    // Stored before the menu is refreshed, so that a menu built from the setting sees the new
    // value.
    General()->SetIsDonationMenuActivated(value);
    if (auto* navigation = App::NavigationService()) navigation->RefreshMenu();
}

// --- updates ----------------------------------------------------------------------------------------

void AboutViewModel::AppUpdateManagement_StateChange(AppUpdateState state) {
    // The driver announces on its own thread, holding its lock: the flags change on the GUI thread.
    QPointer<AboutViewModel> self(this);
    Pages::OnGuiThread(this, [self, state] {
        // Tested inside the posted function, because the model can be destroyed or disposed
        // between the announcement and this moment.
        if (!self || self->disposed_) return;
        // An empty `available` leaves the last known answer standing.
        auto set = [&](bool checking, bool applying, std::optional<bool> available) {
            self->SetProperty(self->isCheckingUpdates_, checking, "isCheckingUpdates");
            self->SetProperty(self->isApplyingUpdates_, applying, "isApplyingUpdates");
            if (available) self->SetProperty(self->isAppUpdatesAvailable_, *available, "isAppUpdatesAvailable");
        };
        // A full run of Checking, PendingUpdates, Updating and Updated raises the checking flag,
        // then the available flag, then applying beside available, and finally clears all three.
        switch (state) {
        case AppUpdateState::UpToDate: set(false, false, false); break;
        // Updates found earlier stay on offer while a new check runs.
        case AppUpdateState::Checking: set(true, false, std::nullopt); break;
        case AppUpdateState::PendingUpdates: set(false, false, true); break;
        case AppUpdateState::Updating: set(false, true, true); break;
        // Ends both activities but keeps the availability: after a failed Updating it is still
        // true, so the updates can be applied again.
        case AppUpdateState::Error: set(false, false, std::nullopt); break;
        case AppUpdateState::Updated: set(false, false, false); break;
        }
    });
}

// --- commands ------------------------------------------------------------------------------------------

Infrastructure::RelayCommand* AboutViewModel::CheckUpdatesCommand() {
    // Created on first use and kept, since the property is declared CONSTANT and must return the
    // same object each time. The other commands follow the same pattern.
    if (!checkUpdatesCommand_)
        checkUpdatesCommand_ = new Infrastructure::RelayCommand(
            [] {
                Core::Telemetry::TrackAction(QStringLiteral("AppUpdates"), QStringLiteral("Check"));
                // The result is not read here; the page learns of it through
                // AppUpdateManagement_StateChange.
                Core::Threading::FireAndForget(AppUpdateRoad::CheckUpdatesAvailabilityAsync(true, false),
                                               ExceptionCode::UPD001, QStringLiteral("AboutViewModel.Check"));
            },
            this);
    return checkUpdatesCommand_;
}

Infrastructure::RelayCommand* AboutViewModel::ApplyUpdatesCommand() {
    if (!applyUpdatesCommand_)
        applyUpdatesCommand_ = new Infrastructure::RelayCommand(
            [] {
                Core::Telemetry::TrackAction(QStringLiteral("AppUpdates"), QStringLiteral("Apply"));
                Core::Threading::FireAndForget(AppUpdateRoad::ApplyPendingUpdatesAsync(true), ExceptionCode::UPD001,
                                               QStringLiteral("AboutViewModel.Apply"));
            },
            this);
    return applyUpdatesCommand_;
}

Infrastructure::RelayCommand* AboutViewModel::MakeDonationCommand() {
    if (!makeDonationCommand_)
        makeDonationCommand_ = new Infrastructure::RelayCommand(
            [] {
                Core::Telemetry::TrackAction(QStringLiteral("Donation"), QStringLiteral("NavigateFromAboutView"));
                // Without a navigation service only the usage event is recorded.
                if (auto* navigation = App::NavigationService())
                    navigation->Navigate(PageTypes::DonationPage, QVariant(), Services::NavigationLevel::Page);
            },
            this);
    return makeDonationCommand_;
}

Infrastructure::RelayCommand* AboutViewModel::FeedbackCommand() {
    if (!feedbackCommand_)
        feedbackCommand_ = new Infrastructure::RelayCommand(
            [] {
                // There is no feedback hub here: only the usage event.
                Core::Telemetry::TrackAction(QStringLiteral("Feedback"), QStringLiteral("OpenFeedbackHub"));
            },
            this);
    return feedbackCommand_;
}

Infrastructure::RelayCommand* AboutViewModel::SendFeedbackCommand() {
    if (!sendFeedbackCommand_)
        sendFeedbackCommand_ = new Infrastructure::RelayCommand(
            [this](const QVariant& parameter) {
                // The command's parameter is passed on untouched; SendFeedbackAction decides
                // whether it is a ticket.
                Core::Threading::FireAndForget(SendFeedbackAction(parameter), ExceptionCode::PZH001,
                                               QStringLiteral("AboutViewModel.SendFeedback"));
            },
            {}, this);
    return sendFeedbackCommand_;
}

Infrastructure::RelayCommand* AboutViewModel::TroubleshootingCommand() {
    if (!troubleshootingCommand_)
        troubleshootingCommand_ = new Infrastructure::RelayCommand(
            [this] {
                Core::Threading::FireAndForget(TroubleshootingAction(), ExceptionCode::PZH001,
                                               QStringLiteral("AboutViewModel.Troubleshooting"));
            },
            this);
    return troubleshootingCommand_;
}

// The parameter is taken by value because the coroutine can outlive its caller, and a reference
// would dangle after the first suspension. No instance member is used, so a wait here does not
// depend on the model's lifetime.
QCoro::Task<> AboutViewModel::SendFeedbackAction(QVariant parameter) {
    Core::Telemetry::TrackAction(QStringLiteral("Feedback"), QStringLiteral("ContactUs"));
    // Offline, the user gets a message and the form is not opened.
    if (Core::Device::NetworkConnectivityLevel() != Platform::Network::NetworkConnectivityLevel::InternetAccess) {
        auto show = Helpers::UIHelper::ShowMessageAsync(Error("ErrorOccurred"), Error("UnavailableInternetConnection"));
        co_await std::move(show);
        co_return;
    }
    std::optional<Dialogs::TicketItem> ticket;
    // The exact type is required, not just a possible conversion. Anything else leaves `ticket`
    // empty, which asks the dialog for a new one.
    if (parameter.canConvert<Dialogs::TicketItem>() && parameter.metaType() == QMetaType::fromType<Dialogs::TicketItem>())
        ticket = parameter.value<Dialogs::TicketItem>();
    // An open form shows the ticket's subject and author before anything is
    // sent into it, and no other dialog can show while it is open: it asks.
    const bool formOpen = dynamic_cast<Dialogs::FeedbackDialog*>(Dialogs::ContentDialogEx::CurrentDialog()) != nullptr;
    if (ticket && ticket->FromLink() && !formOpen) {
        // A link from outside may name anyone's ticket: the user agrees first.
        auto ask = Pages::AskAsync(Text("SupportTicketFromLink_Title"),
                                   LocalizedStrings::Get(QStringLiteral("SupportTicketFromLink_Message"),
                                                         QVariantList{ticket->Id().toString(QUuid::WithoutBraces)}),
                                   Text("SupportTicketFromLink_Open"), Text("SupportTicketFromLink_Cancel"));
        // A refusal ends the action before the dialog hook is reached.
        if (!co_await std::move(ask)) co_return;
    }
    if (!OpenFeedbackDialogAction) co_return;
    auto open = OpenFeedbackDialogAction(ticket);
    co_await std::move(open);
}

QCoro::Task<> AboutViewModel::TroubleshootingAction() {
    Core::Telemetry::TrackAction(QStringLiteral("Troubleshooting"), QStringLiteral("OpenWizardFromAbout"));
    // The usage event above is recorded even when no dialog is provided.
    if (!OpenTroubleshootingDialogAction) co_return;
    auto open = OpenTroubleshootingDialogAction();
    co_await std::move(open);
}

// --- refresh and disposal -------------------------------------------------------------------------------

void AboutViewModel::Refresh() {
    if (disposed_) return;
    // With Basic stored, the three calls pass false, true and false. Only the true one writes, and
    // it writes the mode just read, so the stored value stays the same between the calls.
    SetIsTelemetryDisabled(General()->PrivacyMode() == PrivacyMode::Disabled);
    SetIsTelemetryBasicEnabled(General()->PrivacyMode() == PrivacyMode::Basic);
    SetIsTelemetryFullEnabled(General()->PrivacyMode() == PrivacyMode::Full);
    SetProperty(isDonationContentShowed_, !General()->IsDonationMenuActivated(), "isDonationContentShowed");
    SetIsDonationMenuActivated(General()->IsDonationMenuActivated());
    // Goes through the setter, so each refresh also starts a display check, or only announces the
    // old value while one is running.
    SetHasDynamicDisplayManagement(General()->HasDynamicDisplayManagement());
    SetProperty(audience_, ComputeAudience(), "audience");
    SetProperty(isCheckingUpdates_, AppUpdateRoad::State() == AppUpdateState::Checking, "isCheckingUpdates");
    SetProperty(isAppUpdatesAvailable_, AppUpdateRoad::UpdatesFound(), "isAppUpdatesAvailable");
    // One list, rebuilt in place: the language box keeps its selection.
    RebuildLanguages(true);
    // Looked up after the rebuild, so the pointer belongs to the current list. Entries are reused,
    // so an unchanged language gives the same object and the setter returns early. An override
    // without an entry leaves the selection alone.
    if (auto* current = LanguageItemOf(Helpers::ApplicationLanguages::PrimaryLanguageOverride()))
        SetSelectedAppLanguageItem(current);
    SetSelectedAppThemeOption(ThemeOption(static_cast<int>(General()->ApplicationTheme())));
}

void AboutViewModel::UpdateView(const QVariant& parameter) {
    if (disposed_) return;
    // Types are compared exactly, so text is never converted to a ticket, and an empty variant
    // matches neither branch.
    if (parameter.metaType() == QMetaType::fromType<Dialogs::TicketItem>())
        Core::Threading::FireAndForget(SendFeedbackAction(parameter), ExceptionCode::PZH001,
                                       QStringLiteral("AboutViewModel.Ticket"));
    else if (parameter.metaType() == QMetaType::fromType<QString>() &&
             parameter.toString() == QLatin1String("app-issues"))
        Core::Threading::FireAndForget(TroubleshootingAction(), ExceptionCode::PZH001,
                                       QStringLiteral("AboutViewModel.Issues"));
}

QUrl AboutViewModel::LinkAddress(const QString& tag) {
    const QString key = tag.toUpper();
    QString address;
    // The maker's addresses, empty in a build that names none (no link is then shown).
    if (key == QLatin1String("CHANGELOG")) {
        const QString pattern = Text("ChangelogHyperlink_NavigateUri");
        // The text resource is a pattern, completed with the short version so that the link leads
        // to this version's changes.
        address = LocalizedStrings::Format(pattern, QVariantList{Core::Application::ShortStoreVersion()});
    }
    else if (key == QLatin1String("TERMSOFUSE"))
        address = Text("TermsOfUseHyperlink_NavigateUri");
    else if (key == QLatin1String("PREVIEW"))
        address = Text("PreviewHyperlink_NavigateUri");
    const QUrl url(address.trimmed());
    // An unknown tag arrives here with an empty address and gives an empty URL. Text without a
    // scheme, such as "changes.html", parses as a valid relative URL and is refused too.
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

void AboutViewModel::OpenLink(const QString& tag) {
    // Recorded before the address is looked up, so a click on a tag without an address counts as
    // well.
    Core::Telemetry::TrackHyperlinkClick(tag);
    const QUrl address = LinkAddress(tag);
    if (!address.isEmpty()) QDesktopServices::openUrl(address);
}

QUrl AboutViewModel::AssetSource(const QString& resourcePath) {
    using Infrastructure::ThemeService;
    // Before a theme service exists, the asset is resolved as if contrast were off.
    const ThemeService* theme = ThemeService::Current();
    // This is called from QML, and Qt does not support exceptions passing through its calls, so a
    // failed lookup becomes an empty URL.
    try {
        return theme ? theme->AssetAddress(resourcePath)
                     : ThemeService::ResolveAsset(resourcePath, ThemeService::ContrastQualifier(false, QString()));
    } catch (const Platform::Exception&) {
        return {};
    }
}

void AboutViewModel::SendTelemetryData() { General()->SendTelemetryData(); }

void AboutViewModel::Dispose() {
    // A second call does nothing.
    if (disposed_) return;
    stateChange_.Reset();
    // The setters, Refresh, UpdateView and any state change still waiting for the GUI thread test
    // this flag and return. The getters go on giving the last values.
    disposed_ = true;
}

} // namespace Quorvel::BrightmereApp::ViewModels
