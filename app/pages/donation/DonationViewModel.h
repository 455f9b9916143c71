#pragma once
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QString>
#include <QCoroTask>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "app/mvvm/AsyncRelayCommand.h"
#include "app/mvvm/BindableBase.h"

namespace Quorvel::BrightmereApp::ViewModels {

// One donation offer: a Store add-on sized as a coffee, or the maker's
// payment page.
class DonationItem : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the donation page's model.")
    Q_PROPERTY(QString identifier READ Identifier CONSTANT)
    Q_PROPERTY(QString icon READ Icon CONSTANT)
    Q_PROPERTY(double iconSize READ IconSize CONSTANT)
    Q_PROPERTY(QMarginsF iconMargin READ IconMargin NOTIFY iconMarginChanged)
    Q_PROPERTY(QString name READ Name CONSTANT)
    Q_PROPERTY(QString price READ Price NOTIFY priceChanged)
    Q_PROPERTY(bool isAvailable READ IsAvailable NOTIFY isAvailableChanged)
    Q_PROPERTY(bool isLoading READ IsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QObject* makeDonationCommand READ MakeDonationCommand CONSTANT)
public:
    DonationItem(QString identifier, QString icon, double iconSize, QString name, QObject* parent = nullptr);

    QString Identifier() const { return identifier_; }
    QString Icon() const { return icon_; }
    double IconSize() const { return iconSize_; }
    QMarginsF IconMargin() const { return iconMargin_; }
    void SetIconMargin(const QMarginsF& value) { SetProperty(iconMargin_, value, "iconMargin"); }
    QString Name() const { return name_; }
    QString Price() const { return price_; }
    // A price that is not blank ends the loading state first.
    void SetPrice(const QString& value);
    bool IsAvailable() const { return isAvailable_; }
    void SetIsAvailable(bool value) { SetProperty(isAvailable_, value, "isAvailable"); }
    bool IsLoading() const { return isLoading_; }
    // Loading again over the "-" of an unavailable offer clears it first.
    void SetIsLoading(bool value);
    // Whether this is the offer of the payment page.
    bool IsPaymentPageOffer() const;

    Infrastructure::AsyncRelayCommand* MakeDonationCommand();
    QCoro::Task<> MakeDonationActionAsync();

    // The amount for the payment page from a shown price ("3,50 €",
    // "$1,234.50"): digits with a point as the decimal mark and no grouping,
    // whatever the language. None for a text that is no positive amount.
    static std::optional<QString> PaymentAmount(const QString& price);
    // The thank-you message's choice: hiding (or showing again) the menu's
    // donation entry; the shown page follows at once.
    static void SetDonationMenuActivated(bool activated);
    // The maker's payment page named at build time; empty: there is none.
    static QString PaymentPage;

Q_SIGNALS:
    void iconMarginChanged();
    void priceChanged();
    void isAvailableChanged();
    void isLoadingChanged();

private:
    QString identifier_;
    QString icon_;
    double iconSize_ = 0;
    QMarginsF iconMargin_;
    QString name_;
    QString price_;
    bool isAvailable_ = false;
    bool isLoading_ = false;
    Infrastructure::AsyncRelayCommand* makeDonationCommand_ = nullptr;
};

// The donation page's model: the offers, the menu entry's switch, the help link.
class DonationViewModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QObject*> donationItems READ DonationItemObjects NOTIFY donationItemsChanged)
    Q_PROPERTY(bool isMenuActivated READ IsMenuActivated WRITE SetIsMenuActivated NOTIFY isMenuActivatedChanged)
    Q_PROPERTY(QList<QObject*> rightPaneItems READ RightPaneItems CONSTANT)
public:
    explicit DonationViewModel(QObject* parent = nullptr);

    const QList<DonationItem*>& DonationItems() const { return donationItems_; }
    QList<QObject*> DonationItemObjects() const;
    bool IsMenuActivated() const { return isMenuActivated_; }
    // Stores the switch; the menu shows or hides its entry at its next refresh.
    void SetIsMenuActivated(bool value);
    QList<QObject*> RightPaneItems() const { return rightPaneItems_; }

    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void Dispose();
    Q_INVOKABLE void SendTelemetryData();
    QCoro::Task<> RefreshItemsAvailabilityAndPrice();

Q_SIGNALS:
    void donationItemsChanged();
    void isMenuActivatedChanged();

private:
    QList<DonationItem*> donationItems_;
    bool isMenuActivated_ = false;
    QList<QObject*> rightPaneItems_;
    bool disposed_ = false;
};

} // namespace Quorvel::BrightmereApp::ViewModels
