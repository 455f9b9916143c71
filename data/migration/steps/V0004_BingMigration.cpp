#include "data/migration/steps/CurrentPictureStep.h"
#include "data/migration/steps/PictureRecordRewrites.h"
#include "data/migration/steps/StepKinds.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0004_BingMigration final : public CurrentPictureStep {
public:
    V0004_BingMigration() : CurrentPictureStep(QStringLiteral("V0004_BingMigration"), PictureSource::Bing) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("B5AB61F3-A2C7-4AE2-9766-35749DE3F5D1"));
    }
    std::int32_t Revision() const override { return 1; }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        RewriteCurrentImage([](CompositeValue& record) { return PictureRecordRewrites::MovePictureUri(record); });
        co_return;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0004_BingMigration() { return StepKind::Of<Steps::V0004_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
