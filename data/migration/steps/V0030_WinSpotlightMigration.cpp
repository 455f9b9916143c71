/*
 * Runs the same UnreachableAutoSaveStep logic as the Bing step, on the Windows Spotlight
 * container; the class adds just a name and an id, and the accessor hands it out as a StepKind.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0030_WinSpotlightMigration final : public UnreachableAutoSaveStep<&WinSpotlightContainer> {
public:
    V0030_WinSpotlightMigration() : UnreachableAutoSaveStep(QStringLiteral("V0030_WinSpotlightMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("E0F51B46-6E99-41C1-AE67-83BC553FA852"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// The Steps:: qualifier is needed: inside this namespace the bare name means this function, not
// the class.
const StepKind& V0030_WinSpotlightMigration() { return StepKind::Of<Steps::V0030_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
