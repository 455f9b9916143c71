/*
 * Ties the CopyOptimalPictureSize rewrite to the Background picture source; the class gives its
 * base the settings and adds no logic.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The base type is the same as that of the Bing and Lockscreen steps of this version, so a change
// to the rewrite reaches all three.
class V0007_BackgroundMigration final : public RecordRewriteStep<&PictureRecordRewrites::CopyOptimalPictureSize> {
public:
    V0007_BackgroundMigration()
        : RecordRewriteStep(QStringLiteral("V0007_BackgroundMigration"), PictureSource::Background) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("4F2110DF-060C-4790-A7CB-2DD7E61E9CE3"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Steps:: selects the class, since the unqualified name is this function.
const StepKind& V0007_BackgroundMigration() { return StepKind::Of<Steps::V0007_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
