#include "core/Extensions.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSupport.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

const QString OldAppTileKey = QStringLiteral("IsAppTileUseDailyBingImage");
const QString OldAutosaveKey = QStringLiteral("IsAutosaveBingImage");
const QString OldCurrentImageKey = QStringLiteral("CurrentBingImage");
const QString OldAutosaveFolderKey = QStringLiteral("AutosaveBingImagesDirectory");
const QString OldRegionalSourceKey = QStringLiteral("RegionalDailyBingImagesSource");

// The archive's keys lose "Bing"; its current picture and auto-save folder
// belong to this device and move to the local part.
class V0012_BingMigration final : public AppDataMigrationStepBase {
public:
    V0012_BingMigration() : AppDataMigrationStepBase(QStringLiteral("V0012_BingMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("D0527177-1370-4360-97AB-932D11FF9C99"));
    }
    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        auto& bing = ContainerOf(PictureSource::Bing);
        const Target active = ActivePart(bing);
        const auto part = bing.GetApplicationDataContainer(active);

        for (const auto& [old, now] : {std::pair{OldAppTileKey, QStringLiteral("IsAppTileUseDailyImage")},
                                       std::pair{OldAutosaveKey, QStringLiteral("IsAutosaveImage")}}) {
            if (auto v = part.Lookup(old); v && !v->isNone()) {
                // A flag of another type fails the step, as the flag cannot be told.
                bing.SetValue(active, now, SettingsValue(v->toBool()), true);
                bing.SetHasChanged(true);
            }
            part.Remove(old);
        }

        // A moved value replaces what the new key holds, a value of another
        // type included (it removes it). Without the old key nothing moves: a
        // run repeated after a later step failed keeps what this one moved.
        const auto moveToLocal = [&](const QString& old, const QString& now, Platform::SettingsValueType type) {
            const auto v = part.Lookup(old);
            if (!v) return;
            bing.SetValue(Target::Local, now, v->type() == type ? *v : SettingsValue(), true);
            part.Remove(old);
        };
        moveToLocal(OldCurrentImageKey, QStringLiteral("CurrentImage"), Platform::SettingsValueType::Composite);
        moveToLocal(OldAutosaveFolderKey, QStringLiteral("AutosaveImagesDirectory"),
                    Platform::SettingsValueType::String);

        // A missing market choice is Auto (0), unless a repeated run finds the
        // choice it moved before; one of another type fails the step.
        const QString regionalKey = QStringLiteral("RegionalDailyImagesSource");
        const auto regional = part.Lookup(OldRegionalSourceKey);
        if (regional || !part.ContainsKey(regionalKey)) {
            const std::int32_t source = regional && !regional->isNone() ? regional->toInt32() : 0;
            bing.SetValue(active, regionalKey, SettingsValue(source), true);
        }
        bing.SetHasChanged(true);
        part.Remove(OldRegionalSourceKey);
        co_return;
    }

    LoggingData GetLoggingData() override {
        auto& bing = ContainerOf(PictureSource::Bing);
        const auto part = bing.GetApplicationDataContainer(ActivePart(bing));
        LoggingData data;
        for (const QString& key : {OldAppTileKey, OldAutosaveKey, OldAutosaveFolderKey, OldRegionalSourceKey}) {
            const auto v = part.Lookup(key);
            data.set(key, v ? v->displayText() : QString());
        }
        const auto current = part.Lookup(OldCurrentImageKey);
        data.set(QStringLiteral("HasCurrentBingImage"), Core::Extensions::BooleanText(current && !current->isNone()));
        return data;
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0012_BingMigration() { return StepKind::Of<Steps::V0012_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
