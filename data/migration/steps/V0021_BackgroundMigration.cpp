#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSettings.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// A Windows Spotlight picture of the target gets its identifiers; the
// used-pictures store is left to the source's own step.
class V0021_BackgroundMigration final : public RecordRewriteStep<&AddMissingPictureIds> {
public:
    V0021_BackgroundMigration()
        : RecordRewriteStep(QStringLiteral("V0021_BackgroundMigration"), PictureSource::Background) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("86CA320B-12E3-4BCA-957C-0C3ED305570F"));
    }
    std::int32_t Revision() const override { return 2; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_BackgroundMigration() { return StepKind::Of<Steps::V0021_BackgroundMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
