/*
 * Turns the selected page from a stored number into a PageKey. The migration and its logging data
 * read the raw value through the same helper, while the new value is written through the typed
 * page state settings.
 */
#include "core/Enums/PageKey.h"
#include "data/Settings.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The shell stored the position of its selected page; it now stores the page's key.
class V0012_PageStateMigration final : public AppDataMigrationStepBase {
public:
    V0012_PageStateMigration() : AppDataMigrationStepBase(QStringLiteral("V0012_PageStateMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("EDE6AEF0-D881-4CBC-927E-A1665E7632C7"));
    }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        using Core::Enums::PageKey;
        auto stored = Stored();
        // A missing value, or one that is not an Int32, is left alone. The type test also has to
        // come before toInt32 below.
        if (!stored || stored->type() != Platform::SettingsValueType::Int32) co_return;
        // The numbers are positions in the old shell and must stay as they are, whatever the order
        // of PageKey. A stored 2 selects BingImage; a stored 4 writes nothing.
        switch (stored->toInt32()) {
        case 0: Settings::PageStateSettingsContainer()->SetShellPageSelectedSettings(PageKey::Background); break;
        case 1: Settings::PageStateSettingsContainer()->SetShellPageSelectedSettings(PageKey::Lockscreen); break;
        case 2: Settings::PageStateSettingsContainer()->SetShellPageSelectedSettings(PageKey::BingImage); break;
        case 3: Settings::PageStateSettingsContainer()->SetShellPageSelectedSettings(PageKey::About); break;
        default: break; // no page of the old shell: left as it is
        }
    }
    // Reports the value as it stands at the time of the call, whatever its type; a missing one is
    // logged as empty text.
    LoggingData GetLoggingData() override {
        LoggingData data;
        auto stored = Stored();
        data.set(Key(), stored ? stored->displayText() : QString());
        return data;
    }

private:
    static QString Key() { return QStringLiteral("ShellPageSelectedSettings"); }
    // Reads the local container directly, past the typed settings, so that the old number can be
    // seen with its type.
    static std::optional<SettingsValue> Stored() {
        return PageStateContainer().GetApplicationDataContainer(Target::Local).Lookup(Key());
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0012_PageStateMigration() { return StepKind::Of<Steps::V0012_PageStateMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
