/*
 * Runs StaleCopiesStep on the Bing container with the whole list from DailySourceRoamingKeys.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_BingMigration final : public StaleCopiesStep<&BingContainer> {
public:
    // The Windows Spotlight step takes the first five entries of this same list, so the market has
    // to stay behind them: reordering the list would change that step too.
    V0037_BingMigration() : StaleCopiesStep(QStringLiteral("V0037_BingMigration"), DailySourceRoamingKeys()) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("CDF46707-8BEB-4358-9B43-30DF04A26C43"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_BingMigration() { return StepKind::Of<Steps::V0037_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
