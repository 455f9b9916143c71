/*
 * Applies LocalPictureSizeStep to the lockscreen container, as its twin does for the desktop
 * background; the two are separate step kinds, each with its own name, id and accessor.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0032_LockscreenMigration final : public LocalPictureSizeStep<&LockscreenContainer> {
public:
    // The name is plain text that the compiler does not tie to the class, so renaming the class
    // leaves it as it was.
    V0032_LockscreenMigration() : LocalPictureSizeStep(QStringLiteral("V0032_LockscreenMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("15548FFF-3D64-434B-BB09-8DF3D37D5E41"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0032_LockscreenMigration() { return StepKind::Of<Steps::V0032_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
