/*
 * Builds the list of donation offers, keeps the Store ones in step with the listings, and carries
 * out a donation when an offer's command runs. The model creates its items in the constructor with
 * placeholder texts, then an asynchronous lookup sets their price and availability, and Refresh
 * repeats that lookup. A donation goes through a Store purchase where the Store can be used, and
 * otherwise through a payment page address that carries an amount. Both types write the menu
 * switch to the same general settings container. The coroutines may outlast their object, so they
 * hold a QPointer and test it before they touch members after a wait.
 */
#include "app/pages/donation/DonationViewModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

#include "BuildConfig.h"
#include "app/App.h"
#include "app/dialogs/UIHelper.h"
#include "app/pages/PageHelpers.h"
#include "app/pages/PageMessages.h"
#include "app/pages/RightPaneLinks.h"
#include "app/services/NavigationService.h"
#include "core/Enums/PurchaseStatus.h"
#include "core/Purchases.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Enums::ExceptionCode;
using Core::Enums::PurchaseStatus;
using Core::Resources::LocalizedStrings;

// The build's value is only the starting one: the member is static and not const, and it is read
// again at each donation. The availability shown for the payment offer, however, is worked out
// once, in the model's constructor.
QString DonationItem::PaymentPage = QString::fromUtf8(BuildConfig::PaymentPage);

namespace {
QString Text(const char* key) { return LocalizedStrings::Get(QString::fromLatin1(key)); }
QString Error(const char* key) { return LocalizedStrings::Get(QStringLiteral("Errors"), QString::fromLatin1(key)); }
constexpr const char* PaymentOfferId = "Donate_PayPayl"; // the offer's stored name, spelled so on purpose
} // namespace

DonationItem::DonationItem(QString identifier, QString icon, double iconSize, QString name, QObject* parent)
    : identifier_(std::move(identifier)), icon_(std::move(icon)), iconSize_(iconSize), name_(std::move(name)) {
    setParent(parent);
}

// A substring test that ignores case, so it must keep the same odd spelling as PaymentOfferId.
// Were the two to differ, the payment offer would be sent to the Store as a product, and the price
// refresh would overwrite its texts.
bool DonationItem::IsPaymentPageOffer() const {
    return identifier_.contains(QLatin1String("PayPayl"), Qt::CaseInsensitive);
}

// Blank means empty or only white space: such a price is stored but leaves the loading state as it
// is. The "-" of a product that was not found counts as a price, so it ends loading too.
void DonationItem::SetPrice(const QString& value) {
    if (!value.trimmed().isEmpty() && isLoading_) SetProperty(isLoading_, false, "isLoading");
    SetProperty(price_, value, "price");
}

// Only a price of exactly "-" is cleared; another text, such as the placeholder set by the model,
// stays in place while the item loads.
void DonationItem::SetIsLoading(bool value) {
    if (value && price_ == QLatin1String("-")) SetProperty(price_, QString(), "price");
    SetProperty(isLoading_, value, "isLoading");
}

// Made on first use and then kept, so the CONSTANT property hands out one pointer for the item's
// whole life. The command is a child of the item and dies with it, which is why its function may
// capture this.
Infrastructure::AsyncRelayCommand* DonationItem::MakeDonationCommand() {
    if (!makeDonationCommand_)
        makeDonationCommand_ = new Infrastructure::AsyncRelayCommand([this]() { return MakeDonationActionAsync(); },
                                                                     ExceptionCode::PZH001,
                                                                     QStringLiteral("DonationItem.Donate"), this);
    return makeDonationCommand_;
}

// Works on the digits and marks alone, so currency signs and spaces do not matter. "$1,234.50"
// becomes "1,234.50", whose last mark has two digits after it, and gives "1234.50". In "1.234"
// three digits follow the mark, so it is read as grouping and gives "1234".
std::optional<QString> DonationItem::PaymentAmount(const QString& price) {
    QString text;
    for (QChar c : price)
        if (c.isDigit() || c == u'.' || c == u',') text += c;
    // The last mark followed by one or two digits is the decimal mark; every
    // other mark groups thousands.
    const qsizetype mark = std::max(text.lastIndexOf(u'.'), text.lastIndexOf(u','));
    QString whole = text, fraction;
    // A mark at the very end has no digits after it and is no decimal mark either: "5." falls
    // through, loses its point below and gives "5".
    if (mark >= 0 && text.size() - mark - 1 <= 2 && text.size() - mark - 1 > 0) {
        whole = text.left(mark);
        fraction = text.mid(mark + 1);
    }
    whole.remove(u'.');
    whole.remove(u',');
    // A price that starts with its decimal mark has no whole part: ".50" becomes "0.50". A text
    // without digits also becomes "0" here, and the test for a positive value then turns it down.
    if (whole.isEmpty()) whole = QStringLiteral("0");
    // QChar::isDigit above also lets digits of other scripts through, while this pattern takes
    // ASCII ones only. It also caps the whole part at seven digits, counted before leading zeros
    // are removed: 9999999 passes and 10000000 gives no amount.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    if (!digits.match(whole).hasMatch()) return std::nullopt;
    QString amount = whole;
    if (!fraction.isEmpty()) amount += u'.' + fraction;
    bool ok = false;
    const double value = amount.toDouble(&ok); // QString::toDouble reads the C locale
    if (!ok || value <= 0) return std::nullopt;
    // No leading zeros in the whole part.
    while (amount.size() > 1 && amount.startsWith(u'0') && amount.at(1).isDigit()) amount.remove(0, 1);
    return amount;
}

// Static, so it still works when the offer that led to it has been deleted while a message box was
// open. The setting is stored before the view is refreshed, so that the refresh can already read
// the new value.
void DonationItem::SetDonationMenuActivated(bool activated) {
    Data::Settings::GeneralSettingsContainer()->SetIsDonationMenuActivated(activated);
    // The shown page follows (the donation page's switch); the menu, as
    // after that switch, at its next refresh.
    if (auto* navigation = App::NavigationService()) navigation->RefreshCurrentView();
}

QCoro::Task<> DonationItem::MakeDonationActionAsync() {
    QPointer<DonationItem> self(this);
    // Copied up front, so the purchase and the telemetry use a string that belongs to the
    // coroutine and not to the item.
    const QString identifier = identifier_;
    Core::Telemetry::TrackAction(QStringLiteral("Donation"), identifier);
    QString amount;
    // The payment page offer never asks the Store and uses a fixed amount, because its shown price
    // is a localized text. A coffee tries the Store first and falls back to the payment page with
    // its own price as the amount.
    if (IsPaymentPageOffer()) {
        amount = QStringLiteral("15");
    } else {
        auto storeCheck = Core::Purchases::IsStorePurchasesAvailableAsync();
        const bool store = co_await std::move(storeCheck);
        // The item may have been deleted during the wait, for instance by the model's Dispose, and
        // price_ is still read further down.
        if (!self) co_return;
        if (store) {
            auto buy = Core::Purchases::BuyConsumableProductAsync(identifier);
            // No test of self follows this wait: the branches below use free and static functions
            // only, so the person still learns the outcome of a purchase after the page is gone.
            const PurchaseStatus status = co_await std::move(buy);
            switch (status) {
            case PurchaseStatus::Succeeded: {
                // Offers to hide the menu's entry, as the thank-you box's check box does.
                auto thanks = Pages::AskAsync(Text("ThankYouTitleLabel/Text"), Text("ThankYouDonationExplain"),
                                              Text("HideDonationMenuExtraContent/Text"), Text("DonationThankYou_Close"),
                                              Dialogs::MessageExtraContent::Paragraph(
                                                  Text("NoDonationMenuExplanation/Text")));
                if (co_await std::move(thanks)) SetDonationMenuActivated(false);
                break;
            }
            case PurchaseStatus::AlreadyPurchased:
            case PurchaseStatus::NotFulfilled:
            case PurchaseStatus::ProductNotFound:
            case PurchaseStatus::UnsupportedProductType: {
                auto show = Helpers::UIHelper::ShowMessageAsync(
                    Error("ErrorOccurred"),
                    LocalizedStrings::Get(QStringLiteral("Errors"), QStringLiteral("PurchaseUnexpectedError"),
                                          {static_cast<int>(status)}));
                co_await std::move(show);
                break;
            }
            case PurchaseStatus::NotPurchased: {
                auto show = Helpers::UIHelper::ShowMessageAsync(Error("PurchaseCancelled"),
                                                                Error("PurchaseCancelledContent"));
                co_await std::move(show);
                break;
            }
            case PurchaseStatus::NetworkUnavailable: {
                auto show = Helpers::UIHelper::ShowMessageAsync(Error("ErrorOccurred"),
                                                                Error("UnavailableInternetConnection"));
                co_await std::move(show);
                break;
            }
            default:
                break;
            }
            // Once the Store was asked, the donation ends here whatever the status. A cancelled or
            // failed purchase does not go on to the payment page.
            co_return;
        }
        // Without the Store a coffee may show "-" after a lookup that found no listing. That holds
        // no digits, so there is no amount.
        const auto parsed = PaymentAmount(price_);
        // A price that is no amount opens nothing rather than a wrong page.
        if (!parsed) co_return;
        amount = *parsed;
    }
    const QUrl address = Core::Purchases::PaymentPageAddress(PaymentPage, amount);
    // The launcher is a replaceable function that may be unset; calling it then would fail, so
    // nothing is opened.
    if (address.isEmpty() || !Core::Purchases::LaunchUriAction) co_return;
    auto launch = Core::Purchases::LaunchUriAction(address);
    co_await std::move(launch);
}

// --- the page's model -----------------------------------------------------------------

DonationViewModel::DonationViewModel(QObject* parent) {
    setParent(parent);
    const QString coffee = QString(QChar(0x2615));
    const QString present = QString::fromUcs4(U"\U0001F381");
    // Each row holds the product identifier, the icon size and the key of the name. The
    // identifiers are compared for equality with the listings' ProductId, so a change here must
    // match the Store's products.
    const std::pair<const char*, std::pair<double, const char*>> coffees[] = {
        {"Donate_CoffeeSmall", {14, "DonationItem_SmallCoffee"}},
        {"Donate_CoffeeMedium", {18, "DonationItem_MediumCoffee"}},
        {"Donate_CoffeeLarge", {20, "DonationItem_LargeCoffee"}},
        {"Donate_CoffeeExtraLarge", {24, "DonationItem_ExtraLargeCoffee"}},
    };
    for (const auto& [id, rest] : coffees) {
        auto* item = new DonationItem(QString::fromLatin1(id), coffee, rest.first, Text(rest.second), this);
        // The price comes before the loading flag on purpose: SetPrice with a text that is not
        // blank ends loading, so the reverse order would switch the flag straight off again.
        item->SetPrice(Text("DonationItem_NotAvailable"));
        item->SetIconMargin(QMarginsF(0, 0, 0, 6));
        item->SetIsLoading(true);
        donationItems_.append(item);
    }
    auto* payment = new DonationItem(QString::fromLatin1(PaymentOfferId), present, 22, Text("DonationItem_PayPal"), this);
    // Without a payment page named at build time the offer says so and stays off.
    const bool hasPage = !Core::Purchases::PaymentPageAddress(DonationItem::PaymentPage, QString()).isEmpty();
    // These values last as long as the item: the refresh passes over the payment offer, and it
    // never enters the loading state.
    payment->SetIsAvailable(hasPage);
    payment->SetPrice(hasPage ? Text("DonationItem_PayPal_Price") : Text("DonationItem_PaymentPageNotAvailable"));
    payment->SetIconMargin(QMarginsF(0, 0, 0, 10));
    donationItems_.append(payment);

    // Assigned directly rather than through SetIsMenuActivated, which would write the value just
    // read back to the settings.
    isMenuActivated_ = Data::Settings::GeneralSettingsContainer()->IsDonationMenuActivated();
    rightPaneItems_ = Pages::RightPaneLinks::FrequentlyAskedQuestions(QStringLiteral("\uE8F2"), this);
    // Started last, when the list it fills is complete. The page can show the placeholders
    // meanwhile.
    Core::Threading::FireAndForget(RefreshItemsAvailabilityAndPrice(), ExceptionCode::PZH001,
                                   QStringLiteral("DonationViewModel.Prices"));
}

QList<QObject*> DonationViewModel::DonationItemObjects() const { return Pages::ObjectList(donationItems_); }

void DonationViewModel::SetIsMenuActivated(bool value) {
    if (disposed_ || value == isMenuActivated_) return;
    SetProperty(isMenuActivated_, value, "isMenuActivated");
    // The menu follows at its next refresh: the entry of the page shown does
    // not vanish under the person's hand (the about page's switch refreshes it).
    Data::Settings::GeneralSettingsContainer()->SetIsDonationMenuActivated(value);
}

// Picks up a switch changed elsewhere, for example by the thank-you box. When the value is
// unchanged the setter returns early and nothing is written.
void DonationViewModel::Refresh() {
    if (disposed_) return;
    SetIsMenuActivated(Data::Settings::GeneralSettingsContainer()->IsDonationMenuActivated());
    Core::Threading::FireAndForget(RefreshItemsAvailabilityAndPrice(), ExceptionCode::PZH001,
                                   QStringLiteral("DonationViewModel.Prices"));
}

QCoro::Task<> DonationViewModel::RefreshItemsAvailabilityAndPrice() {
    QPointer<DonationViewModel> self(this);
    auto listings = Core::Purchases::GetAvailableDonationProductsAsync();
    const auto products = co_await std::move(listings);
    // Dispose empties the list and sets the flag while the model itself may live on, so a valid
    // pointer alone is not enough to go on.
    if (!self || self->disposed_) co_return;
    for (auto* item : donationItems_) {
        if (item->Identifier().isEmpty() || item->IsPaymentPageOffer()) continue;
        const Core::ProductListing* found = nullptr;
        // A lookup without a result leaves found null for each Store item, so they all become
        // unavailable with "-" instead of staying in the loading state.
        if (products)
            for (const auto& listing : *products)
                if (listing.ProductId == item->Identifier()) {
                    found = &listing;
                    break;
                }
        item->SetIsAvailable(found != nullptr);
        item->SetPrice(found ? found->FormattedPrice : QStringLiteral("-"));
    }
}

void DonationViewModel::SendTelemetryData() { Data::Settings::GeneralSettingsContainer()->SendTelemetryData(); }

// Items are dropped from the list and the change is announced before their deferred deletion takes
// place, so bindings can let go of them first. A second call does nothing, and later refreshes
// return early.
void DonationViewModel::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (auto* item : donationItems_) item->deleteLater();
    donationItems_.clear();
    Q_EMIT donationItemsChanged();
}

} // namespace Quorvel::BrightmereApp::ViewModels
