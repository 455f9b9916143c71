/*
 * Ties the GiveNativePictureSize rewrite to the Background picture source, with the work left to
 * the RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The second template argument is spelled out as false, where the steps of versions 4, 7 and 13
// take the default. Keep it the same as in the Lockscreen step of this version.
class V0015_BackgroundMigration final : public RecordRewriteStep<&PictureRecordRewrites::GiveNativePictureSize, false> {
public:
    V0015_BackgroundMigration()
        : RecordRewriteStep(QStringLiteral("V0015_BackgroundMigration"), PictureSource::Background) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("6DAA6E03-F850-461C-8DB6-FA68E5883C95"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0015_BackgroundMigration() { return StepKind::Of<Steps::V0015_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
