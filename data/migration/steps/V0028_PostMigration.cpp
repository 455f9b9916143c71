/*
 * Brings the picture caches of both targets up to date, covering the current picture and the
 * current local picture of each. The pictures are handled one at a time, and an exception from one
 * ends the step before the rest. The logging data is gathered from the four stored records behind
 * these pictures.
 */
#include "data/Settings.h"
#include "data/Settings/ITargetSettingsContainer.h"
#include "data/Settings/TargetSettingsContainer.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSettings.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0028_PostMigration final : public AppDataMigrationStepBase {
public:
    V0028_PostMigration() : AppDataMigrationStepBase(QStringLiteral("V0028_PostMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("2F2CF339-E840-436A-A258-E256B1BD88DB"));
    }
    std::int32_t Revision() const override { return 2; }
    // Whatever cached files the targets' pictures miss are made.
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto* background = Settings::BackgroundSettingsContainer();
        auto* lockscreen = Settings::LockscreenSettingsContainer();
        // All four pictures are collected before the first update is awaited, so the list does not
        // change while the loop is suspended.
        for (auto picture : {background->CurrentImage(), background->CurrentLocalImage(), lockscreen->CurrentImage(),
                             lockscreen->CurrentLocalImage()}) {
            // A target may lack either picture; the others are still updated.
            if (!picture) continue;
            auto update = picture->UpdateCacheIfNeededAsync();
            co_await update;
        }
    }
    LoggingData GetLoggingData() override {
        LoggingData data;
        // The helper captures data by reference and adds to it on every call, so the four records
        // end up in one list.
        auto add = [&](const std::optional<CompositeValue>& record, const QString& prefix) {
            for (const auto& [key, value] : FlattenCompositeValue(record, prefix)) data.set(key, value);
        };
        // Each record has its own prefix: B or L for the target, CI for the current image and CLI
        // for the current local one. They keep equal field names of different records
        // distinguishable.
        add(BackgroundContainer().CurrentImageCompositeValue(), QStringLiteral("B.CI"));
        add(BackgroundContainer().CurrentLocalImageCompositeValue(), QStringLiteral("B.CLI"));
        add(LockscreenContainer().CurrentImageCompositeValue(), QStringLiteral("L.CI"));
        add(LockscreenContainer().CurrentLocalImageCompositeValue(), QStringLiteral("L.CLI"));
        return data;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0028_PostMigration() { return StepKind::Of<Steps::V0028_PostMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
