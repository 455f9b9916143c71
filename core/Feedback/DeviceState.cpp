// The "Device" group of the diagnostic attachment.
#include <QCoreApplication>
#include <QStringList>

#include "core/Device/Device.h"
#include "core/Feedback/DiagnosticState.h"
#include "core/Feedback/Feedback.h"
#include "core/Notifications/TileUpdaterService.h"
#include "core/Notifications/ToastNotificationService.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Locale.h"
#include "platform/Power/MemoryManager.h"
#include "platform/Power/PowerManager.h"
#include "platform/System/DeviceInformation.h"
#include "platform/System/SystemSettingsManager.h"
#include "platform/Tasks/BackgroundExecutionManager.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"

namespace Quorvel::BrightmereApp::Core {

using namespace Diagnostics;
using Platform::Locale;
using Platform::System::DeviceInformation;

namespace {
// The program's own texts are English.
const QStringList kManifestLanguages{QStringLiteral("en-US")};

// The user's languages that the program's texts come in, most preferred
// first; the program's first language when none of them matches.
QStringList ApplicationLanguages() {
    // Languages are matched by the part before the first dash, in lower case, so the region makes
    // no difference: a preferred "en-GB" gives "en", which equals that of the shipped "en-US", and
    // "en-US" is listed. The preferred list drives the outer loop, so its order decides the order
    // of the result.
    QStringList out;
    for (const QString& preferred : Locale::PreferredLanguages()) {
        const QString language = preferred.section(QLatin1Char('-'), 0, 0).toLower();
        // A second English preference such as "en-AU" matches the same shipped entry again; the
        // contains check keeps it from being listed twice.
        for (const QString& shipped : kManifestLanguages)
            if (shipped.section(QLatin1Char('-'), 0, 0).toLower() == language && !out.contains(shipped)) out << shipped;
    }
    // A sole preference of "de-DE" ends here with "en-US". first() needs a non-empty list, so
    // kManifestLanguages must keep at least one entry.
    if (out.isEmpty()) out << kManifestLanguages.first();
    return out;
}

// As the task host answers; a session without a reachable host has not
// answered, as a program that never asked.
QString BackgroundAccessStatusText() {
    using namespace Platform::Tasks;
    // Platform exceptions alone are turned into an answer here. Another type of exception would
    // leave AddDeviceState before its AddGroup call, and the whole group would then be missing
    // from the attachment.
    try {
        return EnumName(BackgroundExecutionManager::GetAccessStatus());
    } catch (const Platform::Exception&) {
        return EnumName(BackgroundAccessStatus::Unspecified);
    }
}

// The names of the program's registrations in the host's order; none when
// the host cannot be reached.
QString RegisteredTaskNames() {
    QStringList names;
    try {
        for (const auto& r : Platform::Tasks::BackgroundTaskRegistration::AllTasks()) names << r.Name;
    } catch (const Platform::Exception&) {
        // The host may fail after some names were read; clearing them makes the result none
        // instead of a partial list.
        names.clear();
    }
    // Joined without blanks, as in "A,B". The empty case is spelled out to give a non-null empty
    // text.
    return names.isEmpty() ? QStringLiteral("") : names.join(QLatin1Char(','));
}
} // namespace

// Collects the pairs in a local group and hands it over in the last statement, so an exception on
// the way leaves the attachment without a "Device" group rather than with half of one.
// attachment.Data must hold a value, since it is dereferenced without a check.
void Feedback::AddDeviceState(Tickets::TicketAttachmentModel& attachment) {
    // The cost flags all come from this one reading; absent without a cost.
    const auto profile = Device::GetInternetConnectionProfile();
    // These stay empty without a profile or without a cost. Their keys are added below all the
    // same, with an absent text, which keeps "not known" apart from a negative answer.
    std::optional<QString> roaming, restricted, costType, overLimit, approachingLimit;
    if (profile && profile->Cost) {
        const Device::ConnectionCost& cost = *profile->Cost;
        roaming = BooleanText(cost.Roaming);
        restricted = BooleanText(cost.BackgroundDataUsageRestricted);
        costType = ToString(cost.CostType);
        overLimit = BooleanText(cost.OverDataLimit);
        approachingLimit = BooleanText(cost.ApproachingDataLimit);
    }

    // The starting value stands when the display gives no information or the read throws: the pair
    // then reads "0,0". The exception is swallowed here because one leaving this block would cost
    // the whole group.
    QSizeF registrySize(0, 0);
    try {
        Settings_HandlerNt::SystemSettingsManager manager;
        if (auto info = manager.GetMainDisplayInfo()) registrySize = info->Size;
    } catch (...) {}

    // Read once, so the five battery pairs below come from the same reading.
    const Platform::Power::PowerState power = Platform::Power::PowerManager::Read();
    using Platform::Power::MemoryManager;

    // Pairs keep the order of these calls. The blank at the end of a key is part of it, so a
    // lookup has to include it. Repeating a key makes AddPair throw, which would lose the group.
    DiagnosticGroup g;
    AddPair(g, QStringLiteral("Device Form Factor "), Enums::ToString(Device::FormFactor()));
    AddPair(g, QStringLiteral("Has Software Navigation Bar "), BooleanText(Device::HasSoftwareNavigationBar()));
    AddPair(g, QStringLiteral("Device OEM "), DeviceInformation::SystemManufacturer());
    AddPair(g, QStringLiteral("Device Model "), DeviceInformation::SystemProductName());
    AddPair(g, QStringLiteral("Display Size (UWP) "), SizeText(Device::DisplaySizeFromUI()));
    AddPair(g, QStringLiteral("Display Size (registry) "), SizeText(registrySize));
    AddPair(g, QStringLiteral("Has Shutdown Started "), BooleanText(QCoreApplication::closingDown()));
    AddPair(g, QStringLiteral("Operating System Build "), QString::number(Device::OSBuildNumber()));
    AddPair(g, QStringLiteral("Operating System Version "), Device::OSVersion());
    AddPair(g, QStringLiteral("Is In China "), BooleanText(Device::IsInChina()));
    AddPair(g, QStringLiteral("Country Code "), Locale::HomeRegionTwoLetter());
    AddPair(g, QStringLiteral("Resource Culture Key "),
            Resources::LocalizedStrings::Get(QStringLiteral("Resources"), QStringLiteral("ResourceCultureKey")));
    AddPair(g, QStringLiteral("Content Culture "), Device::ContentCulture());
    AddPair(g, QStringLiteral("Operating System Culture "), Locale::CultureName(Device::CurrentCulture()));
    AddPair(g, QStringLiteral("Operating System UI Culture "), Locale::CultureName(Device::CurrentUICulture()));
    AddPair(g, QStringLiteral("Operating System Date Pattern "), Device::LongDatePattern());
    AddPair(g, QStringLiteral("Operating System Time Pattern "), Device::ShortTimePattern());
    AddPair(g, QStringLiteral("Application Languages "), ApplicationLanguages().join(QLatin1Char(',')));
    AddPair(g, QStringLiteral("Application Manifest Languages "), kManifestLanguages.join(QLatin1Char(',')));
    // There is no per-program language choice on Linux.
    AddPair(g, QStringLiteral("Application Primary Language Override "), QStringLiteral(""));
    AddPair(g, QStringLiteral("Application Data Version "),
            QString::number(Platform::AppData::ApplicationData::Current().Version()));
    // Nothing roams: the roaming store stays on this machine.
    AddPair(g, QStringLiteral("Roaming Storage Quota "), QStringLiteral("0"));
    AddPair(g, QStringLiteral("Application Memory Usage "), QString::number(MemoryManager::AppMemoryUsage()));
    AddPair(g, QStringLiteral("Application Memory Usage Level "), ToString(MemoryManager::GetAppMemoryUsageLevel()));
    AddPair(g, QStringLiteral("Application Memory Usage Limit "),
            QString::number(MemoryManager::AppMemoryUsageLimit()));
    AddPair(g, QStringLiteral("Battery Status "), ToString(power.Battery));
    AddPair(g, QStringLiteral("Battery Energy Saver Status "), ToString(power.EnergySaver));
    AddPair(g, QStringLiteral("Battery Power Supply Status "), ToString(power.PowerSupply));
    AddPair(g, QStringLiteral("Battery Remaining Charge Percent "), QString::number(power.RemainingChargePercent));
    // TimeSpanText takes ticks of 100 nanoseconds, so the remaining time is cast first; ninety
    // minutes become 54,000,000,000 ticks and read "01:30:00".
    AddPair(g, QStringLiteral("Battery Remaining Discharge Time "),
            TimeSpanText(std::chrono::duration_cast<Platform::TimeSpan>(power.RemainingDischargeTime)));
    AddPair(g, QStringLiteral("Network Connectivity Level "), ToString(Device::NetworkConnectivityLevel()));
    AddPair(g, QStringLiteral("Network Cost Roaming "), roaming);
    AddPair(g, QStringLiteral("Network Cost Bkg Usage Restricted "), restricted);
    AddPair(g, QStringLiteral("Network Cost Type "), costType);
    AddPair(g, QStringLiteral("Network Cost Over Data Limit "), overLimit);
    AddPair(g, QStringLiteral("Network Cost Approaching Data Limit "), approachingLimit);
    // The names are asked for when the profile read at the top exists; without one the text is
    // empty, though the key stays.
    AddPair(g, QStringLiteral("Network Names "),
            profile ? Device::NetworkNames().join(QLatin1Char(',')) : QStringLiteral(""));
    // Zero bars and no reading differ: the first gives "0", the second an empty text.
    const auto bars = Device::NetworkSignalBars();
    AddPair(g, QStringLiteral("Network Signal Bars "), bars ? QString::number(*bars) : QStringLiteral(""));
    AddPair(g, QStringLiteral("Is Network Available "),
            BooleanText(Device::IsNetworkAvailable(Enums::NetworkConstraint::Default)));
    AddPair(g, QStringLiteral("Is Limited Connection "), BooleanText(Device::HasLimitedNetwork()));
    AddPair(g, QStringLiteral("Is Limited Cellular Connection "), BooleanText(Device::HasLimitedCellularNetwork()));
    AddPair(g, QStringLiteral("Has WWAN Connection "), BooleanText(Device::HasWwanConnection()));
    AddPair(g, QStringLiteral("Has WLAN Connection "), BooleanText(Device::HasWlanConnection()));
    AddPair(g, QStringLiteral("Toast Notification Trigger State "),
            BooleanText(Services::ToastNotificationService::IsToastNotificationActionTriggerAvailable()));
    // Without a service the state is absent, neither true nor false. The text is wrapped in
    // std::optional because a plain QString and std::nullopt have no common type for the
    // conditional operator.
    const auto toasts = Services::ToastNotificationService::Create();
    AddPair(g, QStringLiteral("Toast Notification Service State "),
            toasts ? std::optional(BooleanText(toasts->IsNotificationAreEnabled())) : std::nullopt);
    const auto tiles = Services::TileUpdaterService::Create(QString());
    AddPair(g, QStringLiteral("Tile Updater Service State "),
            tiles ? std::optional(BooleanText(tiles->IsNotificationAreEnabled())) : std::nullopt);
    AddPair(g, QStringLiteral("Background Execution Access Status "), BackgroundAccessStatusText());
    // The key is spelled as the diagnostics have always carried it.
    AddPair(g, QStringLiteral("Registred Background Tasks "), RegisteredTaskNames());

    // Throws when a "Device" group is already there. g is moved from here and must not be read
    // afterwards.
    AddGroup(*attachment.Data, QStringLiteral("Device"), std::move(g));
}

} // namespace Quorvel::BrightmereApp::Core
