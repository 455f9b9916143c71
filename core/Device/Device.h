#pragma once
#include <QLocale>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Device/DeviceEnums.h"
#include "core/Device/NetworkStateChangedEventArgs.h"
#include "platform/Event.h"
#include "platform/Network/ConnectionProfile.h"

namespace Quorvel::BrightmereApp::Core {

using GetBooleanDelegate = std::function<bool()>;
using GetSizeDelegate = std::function<QSizeF()>;

// What the program runs on: system version and version flags, form factor,
// cultures and region, display size, and the network state with the gate every
// download asks first. Every member may be used from any thread.
class Device {
public:
    using ConnectionProfile = Platform::Network::ConnectionProfile;
    using ConnectionCost = Platform::Network::ConnectionCost;
    using ConnectivityLevel = Platform::Network::NetworkConnectivityLevel;

    // --- system, set once per process -----------------------------------
    static QString OSVersion(); // "major.minor.build.revision"
    static std::uint64_t OSBuildNumber();
    static std::uint64_t OSRevisionNumber();
    static bool Is19H1OrHigher();
    static bool Is21H1OrHigher();
    static Enums::DeviceFormFactorType FormFactor();

    // --- read at each call -----------------------------------------------
    static QString OperatingSystem();
    static QString Manufacturer();
    static QString Model();
    static QString CountryCode(); // two letters, from the user's locale
    static bool IsInChina();
    static QLocale CurrentCulture();
    static QLocale CurrentUICulture(); // names: Platform::Locale::CultureName
    static QString ContentCulture();
    static QString LongDatePattern();
    static QString ShortTimePattern();
    static bool HasSoftwareNavigationBar();

    // --- installed by the upper layers at start-up, before other threads use them
    static GetSizeDelegate DisplaySizeAction;       // the display size kept in the settings
    static GetSizeDelegate DisplaySizeFromUIAction; // the window's screen, in the window process only
    static GetBooleanDelegate IsAllowToUseMeteredConnectionAction;
    static GetBooleanDelegate IsAllowToUseCellularConnectionAction;

    static QSizeF DisplaySize();                  // 0 x 0 without a delegate
    static QSizeF DisplaySizeFromUI();            // 0 x 0 without a delegate
    static bool IsAllowToUseMeteredConnection();  // true without a delegate
    static bool IsAllowToUseCellularConnection(); // true without a delegate

    // --- network state and gate ---------------------------------------------
    // Whether the network may be used under the constraint. False without an
    // internet connection; a constraint outside the list counts as available.
    static bool IsNetworkAvailable(Enums::NetworkConstraint constraint);
    static bool HasLimitedNetwork();
    static bool HasLimitedNetwork(ConnectivityLevel level, const std::optional<ConnectionCost>& cost);
    static bool HasLimitedCellularNetwork();
    static bool HasLimitedCellularNetwork(const ConnectionProfile& profile);

    // Raised, with no sender, when the two limitation flags differ from the
    // last pair announced; on the thread that noticed the change.
    static Platform::Event<const NetworkStateChangedEventArgs&>& NetworkStateChanged();
    // Recomputes and announces now (after a permission changed). A handler's
    // failure reaches the caller.
    static void RefreshNetwortkState();
    // The handler of the platform's network-status notification; the sender is unused.
    static void NetworkInformation_NetworkStatusChanged(const QObject* sender);

    // Read-outs, each read anew.
    static ConnectivityLevel NetworkConnectivityLevel();
    static QString NetworkConnectionCost(); // "Type|Restricted|Roaming|Approaching|Over", "Unknown" offline
    static QStringList NetworkNames();
    static std::optional<std::uint8_t> NetworkSignalBars();
    static bool HasWwanConnection();
    static bool HasWlanConnection();

    // Guarded platform reads: an empty value instead of a failure.
    static std::optional<ConnectionProfile> GetInternetConnectionProfile();
    static std::vector<ConnectionProfile> GetConnectionProfiles();
    static ConnectivityLevel TryGetNetworkConnectivityLevel(const ConnectionProfile* profile);
    static std::optional<ConnectionCost> TryGetConnectionCost(const ConnectionProfile* profile);
    static bool TryGetIsWwanConnectionProfile(const ConnectionProfile* profile);
    static QStringList TryGetNetworkNames(const ConnectionProfile* profile);

private:
    static void EnsureInitialized();
};

} // namespace Quorvel::BrightmereApp::Core
