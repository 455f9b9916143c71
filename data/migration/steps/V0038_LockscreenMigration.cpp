/*
 * Runs TargetSpotlightSizesStep for the lockscreen; the PictureSource value is what sets its work
 * apart from the background step's.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0038_LockscreenMigration final : public TargetSpotlightSizesStep {
public:
    // V0043 runs this step again for a moved lockscreen record, provided the run started from a
    // version below the step's own.
    V0038_LockscreenMigration()
        : TargetSpotlightSizesStep(QStringLiteral("V0038_LockscreenMigration"), PictureSource::Lockscreen) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("16AC0B41-8124-462E-B643-182882321253"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0038_LockscreenMigration() { return StepKind::Of<Steps::V0038_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
