#pragma once

namespace Quorvel::BrightmereApp {

namespace Services {
class NavigationService;
}

// The window process's application object: its one navigation service (and,
// as they are built, the theme service and the update manager).
class App {
public:
    static Services::NavigationService* NavigationService();
    static void SetNavigationService(Services::NavigationService* service);
};

} // namespace Quorvel::BrightmereApp
