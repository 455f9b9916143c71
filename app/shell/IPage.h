#pragma once
#include <QVariant>

namespace Quorvel::BrightmereApp {

// What every page offers the shell.
class IPage {
public:
    virtual ~IPage() = default;
    // Plays the page's back animation when the shell navigates back to it.
    virtual void StartBackAnimation() = 0;
    // Re-applies what depends on high contrast.
    virtual void RefreshHighContrastTheme() = 0;
    // Makes the view model reload its data.
    virtual void RefreshData() = 0;
    // Sends the usage snapshot of the settings container the page edits.
    virtual void SendTelemetryData() = 0;
    // Hands a new navigation parameter to the page already shown; true when handled.
    virtual bool UpdateView(const QVariant& parameter) = 0;
    // The page is being left: snapshot sent, view model and subscriptions released.
    virtual void Closing() = 0;
};

} // namespace Quorvel::BrightmereApp
