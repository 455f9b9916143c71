/*
 * Covers the two ways to pay: the Store calls, which must answer that nothing is available, and
 * the payment page, whose address is built from a base and an amount and then opened through a
 * replaceable launch action. WaitFor runs each asynchronous call to its end, so the steps follow
 * one another in order.
 */
#include <gtest/gtest.h>

#include "BuildConfig.h"
#include "core/Purchases.h"
#include "platform/WaitFor.h"
#include "tests/core/MakerServerTestSupport.h"
#include "tests/support/NetworkManagerMock.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::FixtureResponse;
using Core::Purchases;
using Core::Enums::PurchaseStatus;

namespace {
class PurchasesTest : public Brightmere::Test::MakerServerTestBase {};
} // namespace

TEST(PurchasesAddressTest, TheAmountBecomesOneEncodedPathSegment) {
    struct Case {
        const char* base;
        const char* amount;
        const char* expected; // "" when refused
    };
    // The amount is trimmed and then encoded as a whole, so "/", "?" and "#" in it become %2F, %3F
    // and %23 and cannot add a path, query or fragment. A slash at the end of the base is not
    // doubled, and an empty amount gives the base itself. An empty, javascript or file base is
    // refused.
    const Case cases[] = {
        {"https://pay.example/maker", "5", "https://pay.example/maker/5"},
        {"https://pay.example/maker/", "5EUR", "https://pay.example/maker/5EUR"},
        {"https://pay.example/maker", " 2.50 ", "https://pay.example/maker/2.50"},
        {"https://pay.example/maker", "5/../../admin?x=1#y",
         "https://pay.example/maker/5%2F..%2F..%2Fadmin%3Fx%3D1%23y"},
        {"https://pay.example/maker", "10 €", "https://pay.example/maker/10%20%E2%82%AC"},
        {"https://pay.example/maker", "", "https://pay.example/maker"},
        {"", "5", ""},
        {"javascript:alert(1)", "5", ""},
        {"file:///etc/passwd", "5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.amount);
        QUrl url = Purchases::PaymentPageAddress(QString::fromUtf8(c.base), QString::fromUtf8(c.amount));
        // Compared fully encoded, since the default form would show %20 as a space. A refused
        // address is an empty QUrl and gives "".
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.expected);
    }
}

TEST_F(PurchasesTest, TheStoreHalfIsNotAvailable) {
    maker.Route("GET", "/api/v1.0/settings/w7kqzr", FixtureResponse::Json(R"({"D87M9":true})"));
    // The switch is on, but the program does not come from a Store.
    EXPECT_FALSE(Platform::WaitFor(Purchases::IsStorePurchasesAvailableAsync()));
    EXPECT_TRUE(Core::DynamicSettings::Instance().IsDonationFromStoreEnabled());
    EXPECT_FALSE(Platform::WaitFor(Purchases::GetAvailableDonationProductsAsync()).has_value());
    EXPECT_EQ(Platform::WaitFor(Purchases::BuyConsumableProductAsync("donate_small")), PurchaseStatus::ProductNotFound);

    Brightmere::Test::NetworkManagerMock nm(bus); // offline
    // Offline the answer is an empty list, while online it was no value at all. Callers can tell
    // the two apart, just as the purchase status changes from ProductNotFound to
    // NetworkUnavailable.
    auto offline = Platform::WaitFor(Purchases::GetAvailableDonationProductsAsync());
    ASSERT_TRUE(offline.has_value());
    EXPECT_TRUE(offline->isEmpty());
    EXPECT_EQ(Platform::WaitFor(Purchases::BuyConsumableProductAsync("donate_small")),
              PurchaseStatus::NetworkUnavailable);
    EXPECT_TRUE(Statuses("ProductPurchase").empty());
}

TEST_F(PurchasesTest, PaymentPageOfTheBuild) {
    std::vector<QUrl> launched;
    // The launch action is shared by the whole process, so it is saved here and put back right
    // after the call, before any check. The wait must finish first, because the replacement writes
    // to a local of this test.
    auto saved = Purchases::LaunchUriAction;
    Purchases::LaunchUriAction = [&launched](const QUrl& url) -> QCoro::Task<bool> {
        launched.push_back(url);
        co_return true;
    };
    const bool opened = Platform::WaitFor(Purchases::BuyWithPayPalAsync("5"));
    Purchases::LaunchUriAction = saved;
    // Built from the configured page, so the test holds for builds with and without one.
    const QUrl expected = Purchases::PaymentPageAddress(QString::fromUtf8(BuildConfig::PaymentPage), "5");
    if (expected.isEmpty()) {
        // A build without a payment page: nothing is opened.
        EXPECT_FALSE(opened);
        EXPECT_TRUE(launched.empty());
    } else {
        EXPECT_TRUE(opened);
        EXPECT_EQ(launched, std::vector<QUrl>{expected});
    }
    // Without a window nothing can be opened.
    EXPECT_FALSE(Platform::WaitFor(Purchases::LaunchUriAction(QUrl("https://pay.example/maker/5"))));
}
