/*
 * Ties the MovePictureUri rewrite to the Bing picture source, with the work left to the
 * RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0004_BingMigration final : public RecordRewriteStep<&PictureRecordRewrites::MovePictureUri> {
public:
    // The source passed here is what sets this step apart from the Background and Lockscreen ones,
    // which use the same rewrite.
    V0004_BingMigration() : RecordRewriteStep(QStringLiteral("V0004_BingMigration"), PictureSource::Bing) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("B5AB61F3-A2C7-4AE2-9766-35749DE3F5D1"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// The class sits in an unnamed namespace, so other source files reach it through this function.
const StepKind& V0004_BingMigration() { return StepKind::Of<Steps::V0004_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
