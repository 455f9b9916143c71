#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

// The description link of the current pictures has its new key.
class V0041_PicturesDataMigration final : public AppDataMigrationStepBase {
public:
    V0041_PicturesDataMigration() : AppDataMigrationStepBase(QStringLiteral("V0041_PicturesDataMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("EF2703F7-88B0-4F9B-9DC7-425300A4DF09"));
    }
    std::int32_t Revision() const override { return 1; }

    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        for (const auto source :
             {PictureSource::Background, PictureSource::Lockscreen, PictureSource::Bing, PictureSource::WinSpotlight}) {
            auto record = CurrentImageComposite(source);
            if (!record) continue;
            auto old = record->find(QStringLiteral("CopyrightLink"));
            if (old == record->end()) continue;
            const SettingsValue link = old->second;
            AddOrUpdate(*record, QStringLiteral("DescriptionLink"), link);
            record->remove(QStringLiteral("CopyrightLink"));
            SetCurrentImageComposite(source, *record);
        }
        co_return;
    }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0041_PicturesDataMigration() { return StepKind::Of<Steps::V0041_PicturesDataMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
