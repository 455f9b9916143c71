/*
 * Runs the shared SlideshowLastPictureStep logic on the settings of the lock screen.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// It differs from the background step in the accessor, the name and the identifier; a change to
// the logic belongs in the shared template and reaches both targets.
class V0027_LockscreenMigration final : public SlideshowLastPictureStep<&LockscreenContainer> {
public:
    V0027_LockscreenMigration() : SlideshowLastPictureStep(QStringLiteral("V0027_LockscreenMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("BC866669-303B-4B44-8B02-5B27EEAF9588"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// This is the way in for other source files, since the class is local to this one.
const StepKind& V0027_LockscreenMigration() { return StepKind::Of<Steps::V0027_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
