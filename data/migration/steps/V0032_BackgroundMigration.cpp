/*
 * Applies LocalPictureSizeStep to the desktop background's container; the work sits in that base,
 * which the lockscreen step of the same number shares, so a change there reaches both targets.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0032_BackgroundMigration final : public LocalPictureSizeStep<&BackgroundContainer> {
public:
    V0032_BackgroundMigration() : LocalPictureSizeStep(QStringLiteral("V0032_BackgroundMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("1DED85C3-D058-466E-A496-2997ED1E68A9"));
    }
    // The V0034 target steps return 2, while the V0030 and V0037 steps leave this method to their
    // base.
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0032_BackgroundMigration() { return StepKind::Of<Steps::V0032_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
