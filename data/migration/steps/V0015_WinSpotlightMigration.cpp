/*
 * Applies GiveNativePictureSize to the Windows Spotlight picture record through the
 * RecordRewriteStep base, which takes the rewrite as a template argument and the picture source
 * through its constructor.
 */
#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The second template argument is set to true here, while the V0019 steps leave it at its default.
class V0015_WinSpotlightMigration final
    : public RecordRewriteStep<&PictureRecordRewrites::GiveNativePictureSize, true> {
public:
    V0015_WinSpotlightMigration()
        : RecordRewriteStep(QStringLiteral("V0015_WinSpotlightMigration"), PictureSource::WinSpotlight) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("91FE61DB-202E-4DF9-B381-32F3DD746A21"));
    }
    std::int32_t Revision() const override { return 1; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
// The Steps:: qualifier is needed: inside this function the bare name would mean the function
// itself, not the class.
const StepKind& V0015_WinSpotlightMigration() { return StepKind::Of<Steps::V0015_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
