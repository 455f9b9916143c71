/*
 * Takes the address of the current Windows Spotlight picture, turns it into a path and adds that
 * path to the used-pictures store. The record itself is only read. A missing record, another
 * picture type, a missing address or an address that gives no path each end the step quietly.
 */
#include "data/WinSpotlightProviderDataContainer.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSettings.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0023_WinSpotlightMigration final : public AppDataMigrationStepBase {
public:
    V0023_WinSpotlightMigration() : AppDataMigrationStepBase(QStringLiteral("V0023_WinSpotlightMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("108746B1-05BE-4C19-A6D5-0969B56A27BA"));
    }
    std::int32_t Revision() const override { return 1; }
    // Lists the picture's path (not its identifier) as used.
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        const auto record = CurrentImageComposite(PictureSource::WinSpotlight);
        // The record test must come first, since the type is read from the dereferenced record.
        // Only type 1 goes on; a record with any other type leaves the store alone.
        if (!record || StoredPictureType(*record) != 1) co_return;
        const auto address = record->value(QStringLiteral("DefaultPictureUri"));
        if (!address) co_return;
        const auto path = SpotlightPicturePath(address->toString());
        // Not every address yields a path, and the dereference below relies on this check.
        if (!path) co_return;
        // The path is copied into the callback, which therefore does not depend on the local
        // optional.
        auto adding = WithUsedPicturesStoreAsync([p = *path](DataContainers::WinSpotlightProviderDataContainer& store) {
            return store.AddUsedPictureAsync(p);
        });
        co_await adding;
    }
    LoggingData GetLoggingData() override {
        return FlattenCompositeValue(CurrentImageComposite(PictureSource::WinSpotlight),
                                     QStringLiteral("CurrentImage"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0023_WinSpotlightMigration() { return StepKind::Of<Steps::V0023_WinSpotlightMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
