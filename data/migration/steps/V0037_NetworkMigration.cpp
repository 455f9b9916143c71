#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// Works on the desktop background's container, not the network one: the
// network container's copies stay as they are.
class V0037_NetworkMigration final : public StaleCopiesStep<&BackgroundContainer> {
public:
    V0037_NetworkMigration()
        : StaleCopiesStep(QStringLiteral("V0037_NetworkMigration"), {QStringLiteral("DoNotUseCellularConnection")}) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("304DE744-7D02-4BB1-8138-AA6C9AE6E017"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_NetworkMigration() { return StepKind::Of<Steps::V0037_NetworkMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
