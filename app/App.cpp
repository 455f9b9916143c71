#include "app/App.h"

#include <atomic>

namespace Quorvel::BrightmereApp {

namespace {
std::atomic<Services::NavigationService*> navigation{nullptr};
}

Services::NavigationService* App::NavigationService() { return navigation.load(); }
void App::SetNavigationService(Services::NavigationService* service) { navigation.store(service); }

} // namespace Quorvel::BrightmereApp
