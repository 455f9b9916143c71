/*
 * Ties the DescribeAsBingPicture rewrite to the Background picture source, with the work left to
 * the RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The same rewrite serves the Bing and Lockscreen steps of this version, so it must suit the
// records of all three sources.
class V0013_BackgroundMigration final : public RecordRewriteStep<&PictureRecordRewrites::DescribeAsBingPicture> {
public:
    V0013_BackgroundMigration()
        : RecordRewriteStep(QStringLiteral("V0013_BackgroundMigration"), PictureSource::Background) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("903B6493-EFA7-4DEC-B24F-63273FD064F3"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Steps:: is required, because the bare name would find this function and not the class.
const StepKind& V0013_BackgroundMigration() { return StepKind::Of<Steps::V0013_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
