/*
 * Runs StaleCopiesStep on the lockscreen container; container and key list are the two inputs, and
 * the list is shared with the background step.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_LockscreenMigration final : public StaleCopiesStep<&LockscreenContainer> {
public:
    // The list is built when the step is constructed, and a key added to TargetRoamingKeys takes
    // effect for both targets.
    V0037_LockscreenMigration() : StaleCopiesStep(QStringLiteral("V0037_LockscreenMigration"), TargetRoamingKeys()) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("E3508FA1-1092-40EB-B4D8-E57815379FC5"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_LockscreenMigration() { return StepKind::Of<Steps::V0037_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
