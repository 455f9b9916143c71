/*
 * Holds the application and navigation pointers in two process-wide atomics, null until set and
 * not owned here, so threads can read them while another replaces them.
 */
#include "app/services/CurrentApp.h"

#include <atomic>

namespace Quorvel::BrightmereApp::Services {

namespace {
std::atomic<App*> current{nullptr};
std::atomic<NavigationService*> navigation{nullptr};
} // namespace

App* CurrentApp::Instance() { return current.load(); }
void CurrentApp::SetInstance(App* app) { current.store(app); }
NavigationService* CurrentApp::Navigation() { return navigation.load(); }
void CurrentApp::SetNavigation(NavigationService* service) { navigation.store(service); }

} // namespace Quorvel::BrightmereApp::Services
