#pragma once
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "core/Enums/PurchaseStatus.h"

namespace Quorvel::BrightmereApp::Core {

// A Store add-on as its listing shows it.
struct ProductListing {
    QString ProductId;
    QString Name;
    QString FormattedPrice;
    QString ProductType;
};

using LaunchUriDelegate = std::function<QCoro::Task<bool>(const QUrl&)>;

// Donations to the maker. There is no Store on Linux, so no add-on is ever
// listed or bought; the payment page works when the build names one.
class Purchases {
public:
    // Store donations may be offered (never here: the program does not come from the Store).
    static QCoro::Task<bool> IsStorePurchasesAvailableAsync();
    // Empty when offline; none when the Store's listing cannot be had (always, here).
    static QCoro::Task<std::optional<QList<ProductListing>>> GetAvailableDonationProductsAsync();
    static QCoro::Task<Enums::PurchaseStatus> BuyConsumableProductAsync(QString productId);
    // Opens the payment page with the amount; false when the build has no
    // payment page or the page could not be opened.
    static QCoro::Task<bool> BuyWithPayPalAsync(QString amount);

    // The page's address for an amount: the amount, percent-encoded, as the last
    // path segment. Empty when base is no http(s) address.
    static QUrl PaymentPageAddress(const QString& base, const QString& amount);

    // Opens an address in the user's browser; replaceable (tests).
    static LaunchUriDelegate LaunchUriAction;
};

} // namespace Quorvel::BrightmereApp::Core
