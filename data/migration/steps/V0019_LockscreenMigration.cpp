/*
 * Applies CopyLandscapePictureUri to the Lockscreen picture record; RecordRewriteStep carries the
 * migration, and the class here binds it to one source and one identity.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0019_LockscreenMigration final : public RecordRewriteStep<&PictureRecordRewrites::CopyLandscapePictureUri> {
public:
    // The name and the source are separate arguments: changing the name alone would not move the
    // rewrite to another record.
    V0019_LockscreenMigration()
        : RecordRewriteStep(QStringLiteral("V0019_LockscreenMigration"), PictureSource::Lockscreen) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("E1BD178C-ED0F-4B7E-AB91-451ED5C87355"));
    }
    std::int32_t Revision() const override { return 2; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// The class sits in an unnamed namespace, so other source files can reach this step only through
// this function.
const StepKind& V0019_LockscreenMigration() { return StepKind::Of<Steps::V0019_LockscreenMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
