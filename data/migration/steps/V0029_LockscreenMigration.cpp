/*
 * Runs the shared RetiredFitStep logic on the settings of the lock screen.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// Only the accessor decides which target is changed; the step's name is plain text and has no say
// in it. The revision is the inherited one.
class V0029_LockscreenMigration final : public RetiredFitStep<&LockscreenContainer> {
public:
    V0029_LockscreenMigration() : RetiredFitStep(QStringLiteral("V0029_LockscreenMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("D25C8B4A-DAE1-450F-A8AB-48B0FF00DE62"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// The class is local to this source file, so the step is reached from elsewhere through this
// function.
const StepKind& V0029_LockscreenMigration() { return StepKind::Of<Steps::V0029_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
