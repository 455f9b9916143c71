/*
 * Applies RetiredSingleSourceStep to the lockscreen container; apart from the container, the name
 * and the id it matches the background step of the same number, and both return revision 2.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0034_LockscreenMigration final : public RetiredSingleSourceStep<&LockscreenContainer> {
public:
    V0034_LockscreenMigration() : RetiredSingleSourceStep(QStringLiteral("V0034_LockscreenMigration")) {}

    // The twin step has a different id; a step made by copying this class needs a new one, or two
    // kinds would answer alike.
    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("354FD184-CCB2-47C1-9A23-CEC1E46E3EFA"));
    }
    std::int32_t Revision() const override { return 2; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0034_LockscreenMigration() { return StepKind::Of<Steps::V0034_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
