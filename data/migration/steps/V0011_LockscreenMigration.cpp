/*
 * Sets up the slideshow folder list step for the Lockscreen source, with the work left to the
 * SlideshowFolderListStep base.
 */
#include "data/Settings.h"
#include "data/migration/steps/SlideshowFolderListStep.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0011_LockscreenMigration final : public SlideshowFolderListStep {
public:
    // The lambda dereferences the settings pointer when called, so the Lockscreen container must
    // exist by then. It has to match the source given before it, as the compiler checks no link
    // between the two.
    V0011_LockscreenMigration()
        : SlideshowFolderListStep(
              QStringLiteral("V0011_LockscreenMigration"), PictureSource::Lockscreen,
              []() -> Containers::ITargetSettingsContainer& { return *Settings::LockscreenSettingsContainer(); }) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("43152399-66A0-40DA-A9C4-B33691ED66E8"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0011_LockscreenMigration() { return StepKind::Of<Steps::V0011_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
