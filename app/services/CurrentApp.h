#pragma once

namespace Quorvel::BrightmereApp {
class App;
}

namespace Quorvel::BrightmereApp::Services {

class NavigationService;

// The application object and the navigation service it made, as the floors
// beneath App reach them: App sets both, and App::Current() and
// App::NavigationService() read them here. Null in a test that drives a part
// without an application object.
class CurrentApp {
public:
    static App* Instance();
    static void SetInstance(App* app);
    static NavigationService* Navigation();
    static void SetNavigation(NavigationService* service);
};

} // namespace Quorvel::BrightmereApp::Services
