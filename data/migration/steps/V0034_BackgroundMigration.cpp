/*
 * Applies RetiredSingleSourceStep to the desktop background's container and offers the result as a
 * StepKind; what the step does to the settings is decided in the base, not here.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The container's accessor function is a template argument, so the choice is fixed at compile time
// and each container gets its own instance of the base.
class V0034_BackgroundMigration final : public RetiredSingleSourceStep<&BackgroundContainer> {
public:
    V0034_BackgroundMigration() : RetiredSingleSourceStep(QStringLiteral("V0034_BackgroundMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("E56A99B8-CE56-4F5B-8786-AB8BD84E3E8F"));
    }
    std::int32_t Revision() const override { return 2; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0034_BackgroundMigration() { return StepKind::Of<Steps::V0034_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
