/*
 * Keeps the shell menu's entries, the selected entry and the breadcrumb texts, and stores the
 * selected page's key in the settings. The page entries are built once from a fixed table and
 * later changed in place: names, icons, pin marks and visibility are refreshed on the same
 * objects. Two further entries, for updates and health issues, stay outside that list, and their
 * visibility follows two event feeds whose changes are applied on the GUI thread. The constructor
 * creates the entries before it subscribes, because the handlers write to them at once. Pinning
 * and unpinning run as coroutines that end in a signal.
 */
#include "app/shell/NavigationViewModel.h"

#include <QMetaObject>
#include <QPointer>

#include "app/services/CurrentApp.h"
#include "app/services/NavigationService.h"
#include "app/services/WindowCapabilities.h"

#include "app/shell/ShellStandIns.h"
#include "app/theme/AssetPaths.h"
#include "core/Enums/ExceptionCode.h"
#include "core/Extensions.h"
#include "core/Health/HealthEngine.h"
#include "core/Notifications/TileUpdaterService.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "imaging/helpers/TileHelper.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Enums::PageKey;
using Core::Resources::LocalizedStrings;
using Models::ShellMenuItem;

namespace {

// One row describes one page entry. The table holds a resource key instead of a finished text, so
// a name can be looked up again later, and the address of the page type, which is read only when
// the constructor builds the entry.
struct PageEntry {
    PageKey key;
    const char16_t* glyph;
    const char* nameKey;
    const PageType* page;
    // Starts with a slash because the contrast folder is joined without one: the root, then
    // "ContrastHigh", then "/Network.svg" ends in "Icons/ContrastHigh/Network.svg".
    const char* iconFile;
};

// Index order is fixed: the icon refresh walks the entries in it.
const PageEntry kPages[] = {
    {PageKey::Background, u"\uEB9F", "SettingsItem_Background", &PageTypes::BackgroundPage, "/Background.svg"},
    {PageKey::Lockscreen, u"\uEE3F", "SettingsItem_Lockscreen", &PageTypes::LockscreenPage, "/LockScreen.svg"},
    {PageKey::BingImage, u"\uE74C", "SettingsItem_BingImage", &PageTypes::BingImagePage, "/PictureProvider.svg"},
    {PageKey::WinSpotlightImage, u"\uE74C", "SettingsItem_WinSpotlightImage", &PageTypes::WinSpotlightImagePage,
     "/PictureProvider.svg"},
    {PageKey::Network, u"\uE12B", "SettingsItem_Network", &PageTypes::NetworkPage, "/Network.svg"},
    {PageKey::About, u"\uE946", "SettingsItem_About", &PageTypes::AboutPage, "/Information.svg"},
    {PageKey::Donation, u"\uE209", "SettingsItem_Donation", &PageTypes::DonationPage, "/Donation.svg"},
};

const QString kUpdateName = QStringLiteral("AppUpdateManagement_UpdateAvailableTitle");
const QString kHealthName = QStringLiteral("SettingsItem_HealthIssues");
// The module's assets (app/assets/Icons/<folder>/).
const QString kIconRoot = QStringLiteral("qrc") + Themes::AssetRoot() + QStringLiteral("Icons/");

QString Text(const char* key) { return LocalizedStrings::Get(QString::fromLatin1(key)); }

// Where nothing can be bought the entry leads to nothing that works: left out.
bool DonationMenuActivated() {
    // The stored setting is read only when purchases are possible; otherwise the answer is false
    // whatever the setting says.
    return Services::WindowCapabilities::Purchases() &&
           Data::Settings::GeneralSettingsContainer()->IsDonationMenuActivated();
}

// Model changes happen on the GUI thread: a change raised elsewhere is
// moved there, one raised on it is applied at once.
template <typename F>
void OnGuiThread(QObject* context, F&& apply) {
    // The automatic connection type compares the calling thread with the thread of the context. On
    // the same thread the functor runs before this call returns; from another thread it is queued,
    // and Qt drops it if the context is destroyed first. A queued functor therefore has to capture
    // values, not pointers to the caller's locals.
    QMetaObject::invokeMethod(context, std::forward<F>(apply), Qt::AutoConnection);
}

} // namespace

NavigationViewModel::NavigationViewModel(QObject* parent) : BindableBase(parent) {
    // The update and health entries carry no page type and are not put into items_, so lookup by
    // page, by key or by tile id does not find them and they cannot become the selection through
    // those paths.
    appUpdateItem_ = new ShellMenuItem(QStringLiteral("\uE895"), LocalizedStrings::Get(kUpdateName), PageKey::AppUpdate,
                                       false, this);
    healthItem_ = new ShellMenuItem(QStringLiteral("\uE7BA"), LocalizedStrings::Get(kHealthName),
                                    PageKey::HealthIssues, false, this);
    const bool donation = DonationMenuActivated();
    for (const auto& entry : kPages) {
        // The donation entry is created even when it is hidden. That keeps items_ as long as
        // kPages and in the same order, which the icon refresh needs, and lets the entry be shown
        // later without rebuilding the menu.
        const bool visible = entry.key != PageKey::Donation || donation;
        items_.append(new ShellMenuItem(QString::fromUtf16(entry.glyph), Text(entry.nameKey), entry.key, *entry.page,
                                        visible, this));
    }

    RefreshHighContrastTheme();

    // Subscribing comes before reading the current state, so a change that falls between the two
    // steps still reaches the handler. The same order is used for the update feed below.
    healthSubscription_ = Core::Health::HealthEngine::AppHealthChange().Subscribe(
        [this](const Core::Health::AppHealthStateChangeEventArgs& args) { HealthEngine_AppHealthChange(&args); });
    Core::Health::AppHealthStateChangeEventArgs now;
    now.SetHasIssues(Core::Health::HealthEngine::HasIssues());
    HealthEngine_AppHealthChange(&now);

    updateSubscription_ = Services::AppUpdateStateFeed::StateChange().Subscribe(
        [this](Services::AppUpdateState state) { AppUpdateManagement_StateChange(state); });
    ApplyUpdateState(Services::AppUpdateStateFeed::State());
}

NavigationViewModel::~NavigationViewModel() { Dispose(); }

QList<QObject*> NavigationViewModel::settingsItemObjects() const {
    QList<QObject*> list;
    for (auto* item : items_) list.append(item);
    return list;
}

// Clearing the selection with null stores nothing, so the settings keep the key of the last page
// selected.
void NavigationViewModel::SetSelectedSettingsItem(ShellMenuItem* item) {
    SetProperty(selected_, item, "selectedSettingsItem");
    if (item) SaveState(item->TargetViewType());
}

void NavigationViewModel::AppendBreadcrumb(const QString& text) {
    breadcrumbs_.append(text);
    Q_EMIT permanentBreadcumbBarItemsChanged();
}

void NavigationViewModel::RemoveLastBreadcrumb() {
    if (breadcrumbs_.isEmpty()) return;
    breadcrumbs_.removeLast();
    Q_EMIT permanentBreadcumbBarItemsChanged();
}

// Replaces one text in place. With two entries the indexes 0 and 1 are accepted; -1, 2 or an
// unchanged text return without a signal, so the view is not told to redraw for nothing.
void NavigationViewModel::SetBreadcrumb(int index, const QString& text) {
    if (index < 0 || index >= breadcrumbs_.size() || breadcrumbs_.at(index) == text) return;
    breadcrumbs_[index] = text;
    Q_EMIT permanentBreadcumbBarItemsChanged();
}

void NavigationViewModel::ClearBreadcrumbs() {
    if (breadcrumbs_.isEmpty()) return;
    breadcrumbs_.clear();
    Q_EMIT permanentBreadcumbBarItemsChanged();
}

// Looks up the entry that leads to the page and stores its key. An empty type, or a page that no
// navigation entry leads to, leaves the stored key as it was.
void NavigationViewModel::SaveState(const PageType& pageType) {
    if (pageType.isEmpty()) return;
    for (auto* item : items_) {
        if (item->IsNavigationMenu() && item->TargetViewType() == pageType) {
            Data::Settings::PageStateSettingsContainer()->SetShellPageSelectedSettings(item->Key());
            return;
        }
    }
}

void NavigationViewModel::UpdateSelectedMenuItemFrom(const PageType& pageType) {
    ShellMenuItem* found = nullptr;
    for (auto* item : items_) {
        if (!pageType.isEmpty() && item->TargetViewType() == pageType) {
            found = item;
            break;
        }
    }
    // A page without a menu entry of its own keeps the present selection and its mark.
    if (!found) return;
    // The selection is set only when the key differs, so a page opened by a click on its own entry
    // does not store the same key a second time.
    if (!selected_ || selected_->Key() != found->Key()) SetSelectedSettingsItem(found);
    // Only the selected entry is marked, whoever selected it first (a click
    // stores the selection before its page is shown).
    for (auto* item : items_) item->SetIsSelected(item == selected_);
    UpdateDonationVisibility();
}

// Works in one direction for an entry that is not selected: it can hide it but does not show it
// again. When the donation menu is activated and another page is selected, visibility stays as it
// is; Refresh is what brings the entry back.
void NavigationViewModel::UpdateDonationVisibility() {
    ShellMenuItem* donation = GetMenu(PageKey::Donation);
    if (!donation) return;
    // A hidden donation page stays reachable while it is shown.
    if (selected_ == donation) donation->SetIsVisible(true);
    else if (!DonationMenuActivated()) donation->SetIsVisible(false);
}

// Accepts only a variant that really holds a QString; a number or an empty variant gives null
// without conversion. The tile id is not parsed: the id of each table row is computed and
// compared, so the mapping exists in one place only.
ShellMenuItem* NavigationViewModel::GetMenu(const QVariant& tileId) const {
    if (tileId.typeId() != QMetaType::QString) return nullptr;
    const QString id = tileId.toString();
    for (const auto& entry : kPages) {
        if (Core::Extensions::ToSecondaryTileId(entry.key) == id) return GetMenu(entry.key);
    }
    return nullptr;
}

ShellMenuItem* NavigationViewModel::GetMenu(PageKey key) const {
    for (auto* item : items_) {
        if (item->Key() == key) return item;
    }
    return nullptr;
}

// Ends with a selection in any case: a null or unknown id falls back to the first entry, which is
// Background by table order. items_.first() relies on the table not being empty.
void NavigationViewModel::SelectPage(const QString& tileId) {
    ShellMenuItem* item = tileId.isNull() ? nullptr : GetMenu(QVariant(tileId));
    SetSelectedSettingsItem(item ? item : items_.first());
}

// Unlike SelectPage, an unknown id leaves everything as it is.
void NavigationViewModel::TrySelectPage(const QString& tileId) {
    ShellMenuItem* item = tileId.isNull() ? nullptr : GetMenu(QVariant(tileId));
    if (!item) return;
    // When the entry is already selected, the selection would not change, so the page is requested
    // from the navigation service directly. This matters when a sub-page is open under the
    // selected entry. Without a service nothing happens.
    if (selected_ && selected_->Key() == item->Key()) {
        if (auto* navigation = Services::CurrentApp::Navigation())
            navigation->Navigate(item->TargetViewType(), {}, Services::NavigationLevel::Page);
        return;
    }
    SetSelectedSettingsItem(item);
}

// Reads all outside state again: pin marks, donation visibility, health and update state. Names
// and icons are left to RefreshUI and RefreshHighContrastTheme.
void NavigationViewModel::Refresh() {
    for (auto* item : items_) {
        const QString id = Core::Extensions::ToSecondaryTileId(item->Key()).trimmed();
        // An id that is empty after trimming counts as not pinned, and the tile service is not
        // asked about it.
        item->SetIsPin(!id.isEmpty() && Core::Services::TileUpdaterService::SecondaryTileExists(id));
    }
    if (ShellMenuItem* donation = GetMenu(PageKey::Donation))
        donation->SetIsVisible(DonationMenuActivated() || selected_ == donation);
    Core::Health::AppHealthStateChangeEventArgs now;
    now.SetHasIssues(Core::Health::HealthEngine::HasIssues());
    HealthEngine_AppHealthChange(&now);
    ApplyUpdateState(Services::AppUpdateStateFeed::State());
}

// Names are resolved to text when an entry is created, so they have to be fetched again here to
// follow a change of the resources. The table row is found by key, not by position.
void NavigationViewModel::RefreshUI() {
    healthItem_->SetName(LocalizedStrings::Get(kHealthName));
    appUpdateItem_->SetName(LocalizedStrings::Get(kUpdateName));
    for (auto* item : items_) {
        if (item->Key() == PageKey::HealthIssues) {
            item->SetName(LocalizedStrings::Get(kHealthName));
            continue;
        }
        for (const auto& entry : kPages) {
            if (entry.key == item->Key()) item->SetName(Text(entry.nameKey));
        }
    }
}

void NavigationViewModel::RefreshHighContrastTheme() {
    const QString folder = Shell::StandIns::HighContrast() ? QStringLiteral("ContrastHigh")
                                                           : QStringLiteral("ContrastStandard");
    // Between two high-contrast schemes the addresses stay the same: clear
    // them first so that the pictures load again.
    if (folder.compare(contrastFolder_, Qt::CaseInsensitive) == 0 && folder == QStringLiteral("ContrastHigh")) {
        healthItem_->SetIconUri({});
        appUpdateItem_->SetIconUri({});
        for (auto* item : items_) item->SetIconUri({});
    }
    // Stored only after the comparison above. Set earlier, it would always equal the new folder,
    // and the icons would be cleared on every switch into high contrast too.
    contrastFolder_ = folder;
    const QString base = kIconRoot + folder;
    healthItem_->SetIconUri(QUrl(base + QStringLiteral("/Warning.svg")));
    appUpdateItem_->SetIconUri(QUrl(base + QStringLiteral("/Update.svg")));
    for (int i = 0; i < items_.size(); ++i) items_[i]->SetIconUri(QUrl(base + QString::fromLatin1(kPages[i].iconFile)));
}

// Gives a fixed name that does not depend on the display language, used for telemetry and passed
// on with tile pictures. A value without a case gives its decimal number.
QString NavigationViewModel::PageKeyName(PageKey key) {
    switch (key) {
    case PageKey::None: return QStringLiteral("None");
    case PageKey::About: return QStringLiteral("About");
    case PageKey::Background: return QStringLiteral("Background");
    case PageKey::Lockscreen: return QStringLiteral("Lockscreen");
    case PageKey::BingImage: return QStringLiteral("BingImage");
    case PageKey::WinSpotlightImage: return QStringLiteral("WinSpotlightImage");
    case PageKey::Network: return QStringLiteral("Network");
    case PageKey::Donation: return QStringLiteral("Donation");
    case PageKey::HealthIssues: return QStringLiteral("HealthIssues");
    case PageKey::AppUpdate: return QStringLiteral("AppUpdate");
    }
    return QString::number(static_cast<int>(key));
}

// Everything needed from the entry is read before the tile is awaited. After that the coroutine
// touches neither the entry nor this object, only locals and the settings containers, so either
// may disappear while it is suspended. A parameter that is null or of another type ends it before
// any telemetry is sent.
QCoro::Task<> NavigationViewModel::PinMenuToStartActionAsync(QObject* parameter) {
    auto* item = qobject_cast<ShellMenuItem*>(parameter);
    if (!item) co_return;
    const PageKey key = item->Key();
    const QString keyName = PageKeyName(key);
    Core::StringProperties properties;
    properties.set(QStringLiteral("View"), keyName);
    Core::Telemetry::TrackEvent(QStringLiteral("PinMenuToStart"), &properties);
    const QString tileId = Core::Extensions::ToSecondaryTileId(key);
    co_await Imaging::Helpers::TileHelper::PinSecondaryTileAsync(tileId, item->Name());
    // Only the two picture pages fill the new tile at once, and only if the daily image is
    // switched on for tiles and a current picture exists. Bing passes through the helper that also
    // writes text, Spotlight through the one for the image alone.
    if (key == PageKey::BingImage) {
        auto* bing = Data::Settings::BingSettingsContainer();
        if (bing->IsAppTileUseDailyImage()) {
            if (auto picture = bing->CurrentImage())
                Imaging::Helpers::TileHelper::UpdateAppTileWithTextAndImage(tileId, picture, keyName);
        }
    } else if (key == PageKey::WinSpotlightImage) {
        auto* spotlight = Data::Settings::WinSpotlightSettingsContainer();
        if (spotlight->IsAppTileUseDailyImage()) {
            if (auto picture = spotlight->CurrentImage())
                Imaging::Helpers::TileHelper::UpdateAppTileWithImage(tileId, picture, keyName);
        }
    }
}

QCoro::Task<> NavigationViewModel::UnpinMenuToStartActionAsync(QObject* parameter) {
    auto* item = qobject_cast<ShellMenuItem*>(parameter);
    if (!item) co_return;
    Core::StringProperties properties;
    properties.set(QStringLiteral("View"), PageKeyName(item->Key()));
    Core::Telemetry::TrackEvent(QStringLiteral("UnpinMenuToStart"), &properties);
    co_await Imaging::Helpers::TileHelper::UnpinSecondaryTileAsync(Core::Extensions::ToSecondaryTileId(item->Key()));
}

void NavigationViewModel::pinMenuToStart(QObject* parameter) {
    // The completion callback can run after this object is gone. The guarded pointer is then null
    // and the signal is skipped; a captured this would dangle.
    QPointer<NavigationViewModel> self(this);
    Core::Threading::FireAndForget(PinMenuToStartActionAsync(parameter), Core::Enums::ExceptionCode::TIH004,
                                   QStringLiteral("PinMenuToStart"), [self] {
                                       if (self) Q_EMIT self->pinStateChanged();
                                   });
}

void NavigationViewModel::unpinMenuToStart(QObject* parameter) {
    QPointer<NavigationViewModel> self(this);
    Core::Threading::FireAndForget(UnpinMenuToStartActionAsync(parameter), Core::Enums::ExceptionCode::TIH004,
                                   QStringLiteral("UnpinMenuToStart"), [self] {
                                       if (self) Q_EMIT self->pinStateChanged();
                                   });
}

void NavigationViewModel::AppUpdateManagement_StateChange(Services::AppUpdateState state) {
    // Raised inside the update driver's lock: change the entry, call nothing back.
    OnGuiThread(this, [this, state] { ApplyUpdateState(state); });
}

// Only two states change the entry. Any other state leaves its visibility alone, so an entry shown
// for pending updates remains until UpToDate is reported.
void NavigationViewModel::ApplyUpdateState(Services::AppUpdateState state) {
    if (state == Services::AppUpdateState::UpToDate) appUpdateItem_->SetIsVisible(false);
    else if (state == Services::AppUpdateState::PendingUpdates) appUpdateItem_->SetIsVisible(true);
}

void NavigationViewModel::HealthEngine_AppHealthChange(const Core::Health::AppHealthStateChangeEventArgs* args) {
    if (!args) return;
    // The flag is copied out before the work is handed over. The arguments may be a local of the
    // caller, as in the constructor and Refresh, and would no longer exist when a queued call
    // runs.
    const bool hasIssues = args->HasIssues();
    OnGuiThread(this, [this, hasIssues] { healthItem_->SetIsVisible(hasIssues); });
}

// Drops the two subscriptions, whose handlers capture this. It may be called before destruction;
// the flag makes the destructor's own call do nothing then. The entries themselves stay usable.
void NavigationViewModel::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    healthSubscription_.Reset();
    updateSubscription_.Reset();
}

} // namespace Quorvel::BrightmereApp::ViewModels
