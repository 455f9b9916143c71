/*
 * Ties the MovePictureUri rewrite to the Background picture source; the class holds no migration
 * logic of its own and leaves the work to its RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The rewrite is a template argument, so it is fixed at compile time and belongs to the base type.
class V0004_BackgroundMigration final : public RecordRewriteStep<&PictureRecordRewrites::MovePictureUri> {
public:
    V0004_BackgroundMigration()
        : RecordRewriteStep(QStringLiteral("V0004_BackgroundMigration"), PictureSource::Background) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("4DE73754-ACF0-4D46-BC38-D07BDF90B497"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// The Steps qualifier is needed: the bare name here means this function.
const StepKind& V0004_BackgroundMigration() { return StepKind::Of<Steps::V0004_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
