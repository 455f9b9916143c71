/*
 * Runs the shared SlideshowLastPictureStep logic on the settings of the desktop background.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The template argument is the accessor function itself, not a container, so naming the class
// fetches no settings. Revision is not overridden here, so the inherited one applies.
class V0027_BackgroundMigration final : public SlideshowLastPictureStep<&BackgroundContainer> {
public:
    V0027_BackgroundMigration() : SlideshowLastPictureStep(QStringLiteral("V0027_BackgroundMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("B7D16C13-0F4F-4EDE-B6A6-1F45ABEC7E72"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Steps:: is required, as the bare name refers to this function in here.
const StepKind& V0027_BackgroundMigration() { return StepKind::Of<Steps::V0027_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
