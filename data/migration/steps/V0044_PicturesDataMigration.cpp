/*
 * Rebuilds the fitted files of the current desktop and lockscreen pictures and applies the
 * pictures again. Each target passes through Reapply, which checks the fit, then the picture's
 * source, and leaves the target alone if either does not qualify. The rebuild has to finish before
 * the provider is asked to use the picture.
 */
#include "data/Pictures/IPictureProvider.h"
#include "data/Settings.h"
#include "data/Settings/ITargetSettingsContainer.h"
#include "data/migration/steps/StepKinds.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0044_PicturesDataMigration final : public AppDataMigrationStepBase {
public:
    V0044_PicturesDataMigration() : AppDataMigrationStepBase(QStringLiteral("V0044_PicturesDataMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("2CADD3E7-0B33-458E-A84D-43EEFC781A44"));
    }
    std::int32_t Revision() const override { return 1; }
    // Targets fitted by Center or Fit get their fitted files made again and
    // their picture applied anew, as long as the picture is still of the
    // source the target shows.
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        QCoro::Task<> desktop =
            Reapply(Settings::BackgroundSettingsContainer(), Enums::PersonalizationTarget::Background);
        // The desktop is finished before the lockscreen begins; if it throws, the lockscreen is
        // not tried.
        co_await desktop;
        QCoro::Task<> lockscreen =
            Reapply(Settings::LockscreenSettingsContainer(), Enums::PersonalizationTarget::Lockscreen);
        co_await lockscreen;
    }
    // A failure of this step is reported and the run goes on; what it did stays done.
    QCoro::Task<> MigrateRecoveryAsync() override { co_return; }

private:
    // A source counts as shown in either of its two options: a Bing picture matches Bing and
    // OneBing, but not WindowsSpotlight.
    static bool ShowsSourceOf(Pictures::PictureSourceOption option, Pictures::PictureType type) {
        using Pictures::PictureSourceOption;
        switch (type) {
        case Pictures::PictureType::Bing:
            return option == PictureSourceOption::Bing || option == PictureSourceOption::OneBing;
        case Pictures::PictureType::WindowsSpotlight:
            return option == PictureSourceOption::WindowsSpotlight ||
                   option == PictureSourceOption::OneWindowsSpotlight;
        // Local pictures end in false, so this step does not apply them again.
        case Pictures::PictureType::Local: break;
        }
        return false;
    }

    static QCoro::Task<> Reapply(Containers::ITargetSettingsContainer* container, Enums::PersonalizationTarget target) {
        const auto fit = container->PictureFitOption();
        if (fit != Pictures::PictureFitOption::Center && fit != Pictures::PictureFitOption::Fit) co_return;
        auto picture = container->CurrentImage();
        // The null test comes first because the picture's type is read in the same condition.
        if (!picture || !ShowsSourceOf(container->SelectedOption(), picture->PictureType())) co_return;
        auto rebuild = picture->InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr(), true, false, false);
        co_await rebuild;
        auto provider = picture->Provider();
        // Without a provider the files stay rebuilt, but the picture is not applied.
        if (!provider) co_return;
        auto use = provider->UsePictureAsAsync(target, picture->PictureType());
        co_await use;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0044_PicturesDataMigration() { return StepKind::Of<Steps::V0044_PicturesDataMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
