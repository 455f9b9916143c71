#include "core/Device/Device.h"

#include "core/Device/DeviceRules.h"
#include "platform/Locale.h"
#include "platform/Network/NetworkInformation.h"
#include "platform/System/ApiInformation.h"
#include "platform/System/CurrentView.h"
#include "platform/System/DeviceInformation.h"

namespace Quorvel::BrightmereApp::Core {

using namespace Enums;
using Platform::Locale;
using Platform::System::DeviceInformation;

GetSizeDelegate Device::DisplaySizeAction;
GetSizeDelegate Device::DisplaySizeFromUIAction;

namespace {
// What Device learns once per process, before its first use.
struct SystemState {
    DeviceRules::OsVersion version;
    bool is19H1OrHigher = false;
    bool is21H1OrHigher = false;
    DeviceFormFactorType formFactor = DeviceFormFactorType::Other;
    Platform::Event<>::Subscription networkStatus;
};

SystemState ReadSystemState() {
    using Platform::System::ApiInformation;
    const QString universal = QStringLiteral("Windows.Foundation.UniversalApiContract");
    SystemState s;
    s.version = DeviceRules::ParseDeviceFamilyVersion(DeviceInformation::DeviceFamilyVersion());
    s.is21H1OrHigher = ApiInformation::IsApiContractPresent(universal, 14);
    s.is19H1OrHigher = s.is21H1OrHigher || ApiInformation::IsApiContractPresent(universal, 8);
    s.formFactor = DeviceRules::FormFactorFromFamily(DeviceInformation::DeviceFamily());
    s.networkStatus = Platform::Network::NetworkInformation::NetworkStatusChanged().Subscribe(
        [] { Device::NetworkInformation_NetworkStatusChanged(nullptr); });
    return s;
}

// Thread-safe and once only; a failure leaves it to the next use.
const SystemState& System() {
    static const SystemState state = ReadSystemState();
    return state;
}

QString PatternOf(const QLocale& culture, bool longDate) {
    return longDate ? culture.dateFormat(QLocale::LongFormat) : culture.timeFormat(QLocale::ShortFormat);
}

QString ParentPatternOr(bool longDate) {
    const QLocale current = Device::CurrentCulture();
    if (auto parent = Locale::ParentCulture(current)) {
        const QString pattern = PatternOf(*parent, longDate);
        if (!pattern.isEmpty()) return pattern;
    }
    return PatternOf(current, longDate);
}
} // namespace

void Device::EnsureInitialized() { System(); }

QString Device::OSVersion() { return System().version.Text(); }
std::uint64_t Device::OSBuildNumber() { return System().version.Build; }
std::uint64_t Device::OSRevisionNumber() { return System().version.Revision; }
bool Device::Is19H1OrHigher() { return System().is19H1OrHigher; }
bool Device::Is21H1OrHigher() { return System().is21H1OrHigher; }
DeviceFormFactorType Device::FormFactor() { return System().formFactor; }

QString Device::OperatingSystem() {
    EnsureInitialized();
    return DeviceInformation::OperatingSystem();
}

QString Device::Manufacturer() {
    EnsureInitialized();
    return DeviceInformation::SystemManufacturer();
}

QString Device::Model() {
    EnsureInitialized();
    return DeviceInformation::SystemProductName();
}

QString Device::CountryCode() {
    EnsureInitialized();
    return Locale::HomeRegionTwoLetter();
}

bool Device::IsInChina() {
    return DeviceRules::IsInChina(CountryCode(), ContentCulture(), Locale::CultureName(CurrentCulture()));
}

QLocale Device::CurrentCulture() {
    EnsureInitialized();
    return Locale::CurrentCulture();
}

QLocale Device::CurrentUICulture() {
    EnsureInitialized();
    return Locale::CurrentUICulture();
}

QString Device::ContentCulture() {
    EnsureInitialized();
    return DeviceRules::ContentCulture(Locale::HomeRegionTwoLetter(), Locale::PreferredLanguages());
}

QString Device::LongDatePattern() { return ParentPatternOr(true); }
QString Device::ShortTimePattern() { return ParentPatternOr(false); }

QSizeF Device::DisplaySize() {
    EnsureInitialized();
    return DisplaySizeAction ? DisplaySizeAction() : QSizeF(0, 0);
}

QSizeF Device::DisplaySizeFromUI() {
    EnsureInitialized();
    return DisplaySizeFromUIAction ? DisplaySizeFromUIAction() : QSizeF(0, 0);
}

bool Device::HasSoftwareNavigationBar() {
    try {
        const auto view = Platform::System::CurrentView::Get();
        if (!view) return false;
        const QSizeF display = DisplaySize();
        if (display.width() == 0 && display.height() == 0) return false;
        return DeviceRules::HasSoftwareNavigationBar(view->VisibleHeight, view->RawPixelsPerViewPixel,
                                                     display.height());
    } catch (...) {
        return false;
    }
}

} // namespace Quorvel::BrightmereApp::Core
