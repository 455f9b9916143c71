/*
 * Sets up the slideshow folder list step for the Background source, with the work left to the
 * SlideshowFolderListStep base.
 */
#include "data/Settings.h"
#include "data/migration/steps/SlideshowFolderListStep.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0011_BackgroundMigration final : public SlideshowFolderListStep {
public:
    // The container is passed as a function, so it is looked up when the base calls it and not
    // while the step is built. The explicit return type keeps it a reference; source and container
    // must name the same target.
    V0011_BackgroundMigration()
        : SlideshowFolderListStep(
              QStringLiteral("V0011_BackgroundMigration"), PictureSource::Background,
              []() -> Containers::ITargetSettingsContainer& { return *Settings::BackgroundSettingsContainer(); }) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("A6A73A12-06AF-47C6-B8C2-5B12AA31C8BE"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0011_BackgroundMigration() { return StepKind::Of<Steps::V0011_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
