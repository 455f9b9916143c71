#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0037_WinSpotlightMigration final : public StaleCopiesStep<&WinSpotlightContainer> {
public:
    // The same keys as the daily archive's, but the market, which this source has not.
    V0037_WinSpotlightMigration()
        : StaleCopiesStep(QStringLiteral("V0037_WinSpotlightMigration"), DailySourceRoamingKeys().mid(0, 5)) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("C9D36896-1303-4DAD-B947-8A80917DB861"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0037_WinSpotlightMigration() { return StepKind::Of<Steps::V0037_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
