/*
 * Turns network state into a banner title and a visible flag. Announcements and Refresh both go
 * through Device_NetworkStateChanged, which queues a step on the GUI thread; that step sets the
 * title, and RefreshBanner then decides whether the banner shows.
 */
#include "app/pages/BaseNetworkViewModel.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/Resources/LocalizedStrings.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Device;
using Core::NetworkStateChangedEventArgs;
using Core::Resources::LocalizedStrings;

BaseNetworkViewModel::BaseNetworkViewModel() {
    networkSubscription_ =
        Device::NetworkStateChanged().Subscribe([this](const NetworkStateChangedEventArgs& args) {
            Device_NetworkStateChanged(&args);
        });
    // The queued step lets a model made on the GUI thread finish its derived constructor before
    // the pure virtual IsNotLimitedConnectionRequired is called.
    Refresh();
}

BaseNetworkViewModel::~BaseNetworkViewModel() { Dispose(); }

void BaseNetworkViewModel::Refresh() {
    const NetworkStateChangedEventArgs args(Device::HasLimitedNetwork(), Device::HasLimitedCellularNetwork());
    Device_NetworkStateChanged(&args);
}

void BaseNetworkViewModel::Dispose() {
    networkSubscription_.Reset();
    disposed_ = true;
}

void BaseNetworkViewModel::Device_NetworkStateChanged(const NetworkStateChangedEventArgs* args) {
    if (!args) return;
    // Both flags are copied out because the arguments may be gone when the queued step runs;
    // Refresh passes a local object.
    const bool cellular = args->HasLimitedCellularNetwork();
    const bool metered = args->HasLimitedNetwork();
    // Bindable properties change on the GUI thread only; the step is queued
    // even from there, so it runs after the present GUI work.
    QPointer<BaseNetworkViewModel> self(this);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, cellular, metered] {
            // A disposed view model shows nothing more.
            if (!self || self->disposed_) return;
            // Cellular is tested first, so its title wins when both limits hold.
            if (cellular)
                self->SetBannerTitle(LocalizedStrings::Get(QStringLiteral("LimitedCellularConnectionInfo/Title")));
            else if (metered)
                self->SetBannerTitle(LocalizedStrings::Get(QStringLiteral("LimitedConnectionInfo/Title")));
            else
                self->SetBannerTitle(QString());
        },
        Qt::QueuedConnection);
}

void BaseNetworkViewModel::SetBannerTitle(const QString& value) {
    SetProperty(bannerTitle_, value, "bannerTitle");
    // Runs even when the title is unchanged, since the page's choices may have changed meanwhile.
    RefreshBanner();
}

void BaseNetworkViewModel::RefreshBanner() {
    // Once closed, the banner stays hidden for the life of this view model, whatever the network
    // does.
    if (bannerClosed_) return;
    SetHasBanner(IsNotLimitedConnectionRequired() && !bannerTitle_.isEmpty());
}

void BaseNetworkViewModel::CloseBannerAction() {
    bannerClosed_ = true;
    SetHasBanner(false);
}

} // namespace Quorvel::BrightmereApp::ViewModels
