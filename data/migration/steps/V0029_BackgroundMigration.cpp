/*
 * Runs the shared RetiredFitStep logic on the settings of the desktop background.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The accessor is bound as a template argument, so this step and the lock screen one are separate
// instances of one template and share its code, not its target.
class V0029_BackgroundMigration final : public RetiredFitStep<&BackgroundContainer> {
public:
    V0029_BackgroundMigration() : RetiredFitStep(QStringLiteral("V0029_BackgroundMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("B26873DB-E6F5-4E0F-BA5A-08E47765B6BF"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Without Steps:: the name would mean this function.
const StepKind& V0029_BackgroundMigration() { return StepKind::Of<Steps::V0029_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
