#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSettings.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// A Windows Spotlight picture of the target gets its identifiers; the
// used-pictures store is left to the source's own step.
class V0021_LockscreenMigration final : public RecordRewriteStep<&AddMissingPictureIds> {
public:
    V0021_LockscreenMigration()
        : RecordRewriteStep(QStringLiteral("V0021_LockscreenMigration"), PictureSource::Lockscreen) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("EC095C03-59C1-466E-8A95-BD370ED4A256"));
    }
    std::int32_t Revision() const override { return 2; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_LockscreenMigration() { return StepKind::Of<Steps::V0021_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
