/*
 * Answers whether support tickets and purchases can work here from the addresses the build names;
 * a test can replace the purchases answer.
 */
#include "app/services/WindowCapabilities.h"

#include <atomic>

#include "BuildConfig.h"
#include "core/Purchases.h"
#include "core/Updates/MakerServer.h"

namespace Quorvel::BrightmereApp::Services {

namespace {
std::atomic<int> purchasesOverride{-1}; // -1: the build's own answer
} // namespace

bool WindowCapabilities::SupportTickets() { return !Core::Updates::MakerServer::Host().isEmpty(); }

void WindowCapabilities::OverridePurchases(std::optional<bool> canBuy) {
    purchasesOverride = canBuy ? int(*canBuy) : -1;
}

bool WindowCapabilities::Purchases() {
    // Loaded once, so the check and the result use the same value even if it is overridden in
    // between.
    if (const int value = purchasesOverride; value >= 0) return value == 1;
    return !Core::Purchases::PaymentPageAddress(QString::fromUtf8(BuildConfig::PaymentPage), QString()).isEmpty();
}

} // namespace Quorvel::BrightmereApp::Services
