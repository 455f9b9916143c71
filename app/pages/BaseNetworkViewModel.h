#pragma once
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/mvvm/BindableBase.h"
#include "core/Device/Device.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The base of the view models whose pages depend on downloads: one banner
// saying that the present connection is one the user's network settings
// forbid downloads on, shown while the page's choices need downloads, until
// the user closes it.
class BaseNetworkViewModel : public Quorvel::BrightmereApp::BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the download pages' view models.")
    Q_PROPERTY(QString bannerTitle READ BannerTitle NOTIFY bannerTitleChanged)
    Q_PROPERTY(bool hasBanner READ HasBanner NOTIFY hasBannerChanged)
public:
    ~BaseNetworkViewModel() override;

    QString BannerTitle() const { return bannerTitle_; }
    void SetBannerTitle(const QString& value);
    bool HasBanner() const { return hasBanner_; }
    void SetHasBanner(bool value) { SetProperty(hasBanner_, value, "hasBanner"); }
    virtual bool IsNotLimitedConnectionRequired() const = 0;

    // Re-reads the network state and applies it as an announcement would.
    void Refresh();
    // Stops following the network state; a step already queued then changes nothing.
    void Dispose();
    Q_INVOKABLE void CloseBannerAction();

Q_SIGNALS:
    void bannerTitleChanged();
    void hasBannerChanged();

protected:
    BaseNetworkViewModel();
    // Applies the banner rule; derived classes call it after every change of
    // what IsNotLimitedConnectionRequired reads.
    void RefreshBanner();
    // Queued on the GUI thread from any thread, also from the GUI thread itself.
    void Device_NetworkStateChanged(const Core::NetworkStateChangedEventArgs* args);

private:
    QString bannerTitle_;
    bool bannerClosed_ = false;
    bool hasBanner_ = false;
    bool disposed_ = false;
    Platform::Event<const Core::NetworkStateChangedEventArgs&>::Subscription networkSubscription_;
};

} // namespace Quorvel::BrightmereApp::ViewModels
