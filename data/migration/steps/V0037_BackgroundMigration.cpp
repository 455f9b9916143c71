/*
 * Runs StaleCopiesStep on the desktop background's container with the keys from TargetRoamingKeys,
 * the same list the lockscreen step of this number uses.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_BackgroundMigration final : public StaleCopiesStep<&BackgroundContainer> {
public:
    // V0037_NetworkMigration works on this container too, but with its own key,
    // DoNotUseCellularConnection.
    V0037_BackgroundMigration() : StaleCopiesStep(QStringLiteral("V0037_BackgroundMigration"), TargetRoamingKeys()) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("22CA9CD4-7C37-4630-926B-F1644C1C199E"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_BackgroundMigration() { return StepKind::Of<Steps::V0037_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
