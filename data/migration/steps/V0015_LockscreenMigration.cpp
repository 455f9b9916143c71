/*
 * Ties the GiveNativePictureSize rewrite to the Lockscreen picture source, with the work left to
 * the RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The explicit false is part of the base type; without it the template's default would apply, and
// this step could part ways with its Background twin.
class V0015_LockscreenMigration final : public RecordRewriteStep<&PictureRecordRewrites::GiveNativePictureSize, false> {
public:
    V0015_LockscreenMigration()
        : RecordRewriteStep(QStringLiteral("V0015_LockscreenMigration"), PictureSource::Lockscreen) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("EBA538CD-E260-4643-ACCE-E49660543B57"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Reaches the class through Steps, as the bare name is taken by this function.
const StepKind& V0015_LockscreenMigration() { return StepKind::Of<Steps::V0015_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
