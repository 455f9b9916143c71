/*
 * Ties the DescribeAsBingPicture rewrite to the Lockscreen picture source, with the work left to
 * the RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0013_LockscreenMigration final : public RecordRewriteStep<&PictureRecordRewrites::DescribeAsBingPicture> {
public:
    // A step copied from this one needs its own name, source and identifier; the compiler does not
    // notice one left unchanged.
    V0013_LockscreenMigration()
        : RecordRewriteStep(QStringLiteral("V0013_LockscreenMigration"), PictureSource::Lockscreen) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("BCE2BA9D-CE82-46C5-8A31-9FDCC5AADAAB"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// The function shares the class's name, hence the Steps qualifier in the template argument.
const StepKind& V0013_LockscreenMigration() { return StepKind::Of<Steps::V0013_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
