/*
 * Runs TargetSpotlightSizesStep for the desktop background, which is chosen by a PictureSource
 * value given to the constructor rather than by a template argument.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0038_BackgroundMigration final : public TargetSpotlightSizesStep {
public:
    // V0043 may create this step again and run it on the picture record it has just moved into
    // place.
    V0038_BackgroundMigration()
        : TargetSpotlightSizesStep(QStringLiteral("V0038_BackgroundMigration"), PictureSource::Background) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("E57CBEEC-2107-41E4-A487-18710865545E"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0038_BackgroundMigration() { return StepKind::Of<Steps::V0038_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
