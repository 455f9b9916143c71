/*
 * Moves a boolean network setting from its old key to its new one within the active part of the
 * network settings, then has the network state worked out again.
 */
#include "data/migration/steps/StepKinds.h"

#include "core/Device/Device.h"
#include "data/migration/steps/StepSettings.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

const QString OldKey = QStringLiteral("UseWiFiOnly");
const QString NewKey = QStringLiteral("DoNotUseCellularConnection");

// The Wi-Fi-only choice is now the choice against cellular connections, with
// the same value; the network limits are computed again with it.
class V0027_NetworkMigration final : public AppDataMigrationStepBase {
public:
    V0027_NetworkMigration() : AppDataMigrationStepBase(QStringLiteral("V0027_NetworkMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("6683DC94-E815-4609-A16C-F346662E5AD8"));
    }

    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& network = NetworkContainer();
        const Target active = ActivePart(network);
        const SettingsContainer variant = network.GetApplicationDataContainer(active);
        const auto old = PresentValue(variant, OldKey);
        // Without the old key the new one is left as it is. This also makes a repeated run
        // harmless to the setting, since a completed run has removed the old key.
        if (!old) co_return;
        // The meaning is not inverted: UseWiFiOnly = true becomes DoNotUseCellularConnection =
        // true.
        network.SetValue(active, NewKey, SettingsValue(old->toBool()), true);
        network.SetHasChanged(true);
        // The status handler is called directly, with a null argument, and after the new value is
        // set so that it can take that value into account.
        Core::Device::NetworkInformation_NetworkStatusChanged(nullptr);
        // The old key goes last: if an earlier call throws, the user's choice is still stored
        // under it.
        variant.Remove(OldKey);
    }

    LoggingData GetLoggingData() override {
        return {{OldKey, LoggedText(NetworkContainer().GetValue(ActivePart(NetworkContainer()), OldKey))}};
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0027_NetworkMigration() { return StepKind::Of<Steps::V0027_NetworkMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
