/*
 * Rebuilds the local cache of the current Bing and Windows Spotlight pictures, one after the
 * other, and then asks for the app tiles to be refreshed. A failed rebuild ends the step with its
 * exception, while a failed tile request is only logged. The logging data is read separately from
 * the stored records of the same two sources, so it does not depend on the rebuild.
 */
#include "core/Extensions.h"
#include "data/DataLog.h"
#include "data/Settings.h"
#include "data/Settings/IOnlineSourceSettingsContainer.h"
#include "data/Settings/SettingsEvents.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"
#include "platform/Exception.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0021_PostMigration final : public AppDataMigrationStepBase {
public:
    V0021_PostMigration() : AppDataMigrationStepBase(QStringLiteral("V0021_PostMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("C387E340-64DC-4EFD-9234-7E605AF8B554"));
    }
    std::int32_t Revision() const override { return 9; }
    // The online sources' current pictures are made again while they can
    // still be fetched; then the tiles show them anew.
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        // Both current pictures are fetched before the loop body first runs, so a change of
        // picture during the first rebuild does not alter what the second pass works on.
        for (auto picture : {Settings::BingSettingsContainer()->CurrentImage(),
                             Settings::WinSpotlightSettingsContainer()->CurrentImage()}) {
            // A source may have no current picture; the other one is still handled.
            if (!picture) continue;
            auto rebuild =
                picture->InitializeLocalCacheAsync(Platform::Storage::StorageFolderPtr(), true, false, false);
            // Nothing catches an exception here: if the Bing rebuild throws, Spotlight is not
            // tried and the tile event is not raised.
            co_await rebuild;
        }
        try {
            SettingsEvents::ThrowAppTilesNeedToBeUpdatedEvent();
        } catch (...) {
            // The tiles catch up on their next update.
            qCInfo(lcMigration).noquote() << QStringLiteral("The tiles are not updated now:")
                                          << Platform::ToException(std::current_exception())->Message();
        }
    }
    LoggingData GetLoggingData() override {
        const LoggingData bing =
            FlattenCompositeValue(CurrentImageComposite(PictureSource::Bing), QStringLiteral("BingCurrentImage"));
        const LoggingData spotlight = FlattenCompositeValue(CurrentImageComposite(PictureSource::WinSpotlight),
                                                            QStringLiteral("WinSpotCurrentImage"));
        // The counts go in first and are present even when a record yields no entries, in which
        // case the count reads "0".
        LoggingData data{{QStringLiteral("BingPicture.PropertiesCount"), QString::number(bing.size())},
                         {QStringLiteral("WinSpotlightPicture.PropertiesCount"), QString::number(spotlight.size())}};
        // The entries of both records join the counts in one flat list; the separate names given
        // to the flattening tell the two sources apart.
        for (const auto* part : {&bing, &spotlight})
            for (const auto& [key, value] : *part) Core::Extensions::AddOrUpdate(&data, key, value, true);
        return data;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0021_PostMigration() { return StepKind::Of<Steps::V0021_PostMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
