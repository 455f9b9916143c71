/*
 * Ties the CopyOptimalPictureSize rewrite to the Bing picture source, with the work left to the
 * RecordRewriteStep base.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0007_BingMigration final : public RecordRewriteStep<&PictureRecordRewrites::CopyOptimalPictureSize> {
public:
    // The name is passed as text and does not follow a renamed class; the source decides which
    // pictures' container the step is for.
    V0007_BingMigration() : RecordRewriteStep(QStringLiteral("V0007_BingMigration"), PictureSource::Bing) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("49F9B246-8869-4CF4-A350-63FA18D6C843"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Gives other source files access to a class that the unnamed namespace hides from them.
const StepKind& V0007_BingMigration() { return StepKind::Of<Steps::V0007_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
