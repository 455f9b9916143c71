/*
 * Ties the DescribeAsBingPicture rewrite to the Bing picture source, with the work left to the
 * RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0013_BingMigration final : public RecordRewriteStep<&PictureRecordRewrites::DescribeAsBingPicture> {
public:
    // The template arguments of the base come from the class line; just the name and the source
    // are chosen at construction.
    V0013_BingMigration() : RecordRewriteStep(QStringLiteral("V0013_BingMigration"), PictureSource::Bing) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("22D56E35-9EEE-48E6-8181-7654FE07859B"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Other source files cannot name the class itself, so they obtain the step here.
const StepKind& V0013_BingMigration() { return StepKind::Of<Steps::V0013_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
