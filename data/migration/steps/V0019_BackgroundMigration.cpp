/*
 * Applies CopyLandscapePictureUri to the Background picture record; the base class does the work,
 * and this one supplies the rewrite, the source and the step's identity.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0019_BackgroundMigration final : public RecordRewriteStep<&PictureRecordRewrites::CopyLandscapePictureUri> {
public:
    // The three V0019 steps share one rewrite, so the source given here is what directs this step
    // to the Background record.
    V0019_BackgroundMigration()
        : RecordRewriteStep(QStringLiteral("V0019_BackgroundMigration"), PictureSource::Background) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("4EEFC3AD-B65A-4F76-9BBC-ABAB9CAFD3E2"));
    }
    std::int32_t Revision() const override { return 2; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Steps:: picks the class; unqualified, the name would find this function.
const StepKind& V0019_BackgroundMigration() { return StepKind::Of<Steps::V0019_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
