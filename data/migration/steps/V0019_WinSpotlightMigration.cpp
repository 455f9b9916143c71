/*
 * Applies CopyLandscapePictureUri to the Windows Spotlight picture record, with the rewrite fixed
 * at compile time and the source handed to the RecordRewriteStep constructor.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// Only the source, the name and the identifier set this step apart from the Background and
// Lockscreen steps of V0019.
class V0019_WinSpotlightMigration final : public RecordRewriteStep<&PictureRecordRewrites::CopyLandscapePictureUri> {
public:
    V0019_WinSpotlightMigration()
        : RecordRewriteStep(QStringLiteral("V0019_WinSpotlightMigration"), PictureSource::WinSpotlight) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("D8CC0A1A-EEC7-46D5-ADB1-E897920ED8B7"));
    }
    std::int32_t Revision() const override { return 2; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// Function and class share a name in sibling namespaces, hence the Steps:: in the template
// argument.
const StepKind& V0019_WinSpotlightMigration() { return StepKind::Of<Steps::V0019_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
