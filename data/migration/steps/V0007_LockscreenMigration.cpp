/*
 * Ties the CopyOptimalPictureSize rewrite to the Lockscreen picture source, with the work left to
 * the RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0007_LockscreenMigration final : public RecordRewriteStep<&PictureRecordRewrites::CopyOptimalPictureSize> {
public:
    // Name and source must both say Lockscreen: the compiler would accept another source here, and
    // the step would then run under the wrong name.
    V0007_LockscreenMigration()
        : RecordRewriteStep(QStringLiteral("V0007_LockscreenMigration"), PictureSource::Lockscreen) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("591CB2BC-BF8B-4C8C-AB13-13536B29931A"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// The Steps qualifier tells the hidden class from this function of the same name.
const StepKind& V0007_LockscreenMigration() { return StepKind::Of<Steps::V0007_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
