/*
 * Answers the purchase calls for a platform without a Store and opens a web page for payments
 * instead. The Store methods give fixed results, two of them depending on whether the network is
 * available. BuyWithPayPalAsync builds its address with PaymentPageAddress and passes it to the
 * replaceable LaunchUriAction.
 */
#include "core/Purchases.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>

#include "BuildConfig.h"
#include "core/Device/Device.h"
#include "core/DynamicSettings.h"

namespace Quorvel::BrightmereApp::Core {

using Enums::PurchaseStatus;

// The address is taken by reference in a coroutine, so it must live until the task ends;
// BuyWithPayPalAsync keeps it in a local while awaiting.
LaunchUriDelegate Purchases::LaunchUriAction = [](const QUrl& address) -> QCoro::Task<bool> {
    // The browser is opened by the window process only.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) co_return false;
    co_return QDesktopServices::openUrl(address);
};

QCoro::Task<bool> Purchases::IsStorePurchasesAvailableAsync() {
    co_await DynamicSettings::Instance().EnsureInitializeAsync();
    // No Store receipt exists on Linux: the program never comes from the Store.
    co_return false;
}

QCoro::Task<std::optional<QList<ProductListing>>> Purchases::GetAvailableDonationProductsAsync() {
    // Callers must tell the two results apart: an empty list means offline, no value means there
    // is no listing.
    if (!Device::IsNetworkAvailable(Enums::NetworkConstraint::Default)) co_return QList<ProductListing>();
    co_return std::nullopt; // no Store listing to load
}

QCoro::Task<PurchaseStatus> Purchases::BuyConsumableProductAsync(QString) {
    if (!Device::IsNetworkAvailable(Enums::NetworkConstraint::Default)) co_return PurchaseStatus::NetworkUnavailable;
    co_return PurchaseStatus::ProductNotFound; // no Store listing holds it
}

QUrl Purchases::PaymentPageAddress(const QString& base, const QString& amount) {
    QUrl url(base.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A base without scheme or host is refused here, so a build with an empty payment page gives
    // an empty address.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    const QString text = amount.trimmed();
    if (text.isEmpty()) return url;
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    // Encoding keeps the amount in one segment: path "/me" with "5/6" becomes "/me/5%2F6", where a
    // bare slash would add another.
    path += QString::fromLatin1(QUrl::toPercentEncoding(text));
    // The path is already encoded, so it must not be set in the default decoded mode, which would
    // turn "%2F" into "%252F".
    url.setPath(path, QUrl::StrictMode);
    return url;
}

QCoro::Task<bool> Purchases::BuyWithPayPalAsync(QString amount) {
    const QUrl address = PaymentPageAddress(QString::fromUtf8(BuildConfig::PaymentPage), amount);
    // The empty-delegate test matters because calling an empty std::function throws.
    if (address.isEmpty() || !LaunchUriAction) co_return false;
    co_return co_await LaunchUriAction(address);
}

} // namespace Quorvel::BrightmereApp::Core
