/*
 * Adds sizes to the stored Windows Spotlight picture by reading its record, changing that copy and
 * writing it back if it changed. The targets' pictures are handled by the other V0038 steps.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The Windows Spotlight picture gets its native and download sizes.
class V0038_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0038_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0038_WinSpotlightMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("57016BA1-053B-4ADE-ACB0-418497E2E597"));
    }

    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& container = WinSpotlightContainer();
        auto record = container.CurrentImageCompositeValue();
        // With no current picture there is nothing to convert, and no record is created.
        if (!record) co_return;
        // GiveSpotlightSizes edits the record in place and its result decides the write: on false
        // the stored record is not touched.
        if (GiveSpotlightSizes(*record, container.OptimalPictureSize()))
            container.SetCurrentImageCompositeValue(record);
    }
    // Reads the record afresh, so the log shows what is stored at the time of the call.
    LoggingData GetLoggingData() override {
        return FlattenCompositeValue(WinSpotlightContainer().CurrentImageCompositeValue(),
                                     QStringLiteral("WinSpotlightCurrentImage"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0038_WinSpotlightMigration() { return StepKind::Of<Steps::V0038_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
