/*
 * Ties the MovePictureUri rewrite to the Lockscreen picture source, with the work left to the
 * RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0004_LockscreenMigration final : public RecordRewriteStep<&PictureRecordRewrites::MovePictureUri> {
public:
    // The base name needs no template arguments here, as the class line has already fixed them; a
    // change of rewrite is made there alone.
    V0004_LockscreenMigration()
        : RecordRewriteStep(QStringLiteral("V0004_LockscreenMigration"), PictureSource::Lockscreen) {}

    // Shares its rewrite with the Background and Bing steps, but must keep an identifier of its
    // own.
    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("1F69B2C7-323E-4578-B10F-9278BFADA635"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0004_LockscreenMigration() { return StepKind::Of<Steps::V0004_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
