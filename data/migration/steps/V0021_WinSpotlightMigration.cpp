/*
 * Completes the Windows Spotlight record with picture identifiers and passes the same identifiers
 * to the used-pictures store. The record is read from the settings, changed locally, written back,
 * and only then is the store updated. A record that already has identifiers skips both writes.
 */
#include "data/WinSpotlightProviderDataContainer.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0021_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0021_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0021_WinSpotlightMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("06266220-4F1D-4CC6-B1F8-3397349D3634"));
    }
    std::int32_t Revision() const override { return 2; }
    // Gives the record its picture identifiers and lists them as used.
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto record = CurrentImageComposite(PictureSource::WinSpotlight);
        // With no record there is nothing to complete, and existing identifiers are kept as they
        // are; neither case touches the store.
        if (!record || HasPictureIds(*record)) co_return;
        const QStringList ids = RecordPictureIdentifiers(*record);
        AddOrUpdate(*record, QStringLiteral("PictureIds"), ids);
        // AddOrUpdate worked on the local record, so this call is what hands the change to the
        // settings.
        SetCurrentImageComposite(PictureSource::WinSpotlight, *record);
        // The list is captured by value, so the callback owns its identifiers and does not refer
        // to a local variable of this coroutine.
        auto adding = WithUsedPicturesStoreAsync([ids](DataContainers::WinSpotlightProviderDataContainer& store) {
            return store.AddUsedPicturesAsync(ids);
        });
        co_await adding;
    }
    LoggingData GetLoggingData() override {
        return FlattenCompositeValue(CurrentImageComposite(PictureSource::WinSpotlight),
                                     QStringLiteral("WinSpotlightCurrentImage"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_WinSpotlightMigration() { return StepKind::Of<Steps::V0021_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
