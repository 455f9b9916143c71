/*
 * Turns the menu tag stored for the last selected shell page into a PageKey. The old text is read
 * straight from the local part of the page state container, while the new value is written through
 * the typed settings container. Absent, non-text and unknown values are left as they are.
 */
#include "core/Enums/PageKey.h"
#include "data/Settings.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/StepSettings.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

const QString SelectedKey = QStringLiteral("ShellPageSelectedSettings");

// Fetched anew on each call, so migration and logging both go through the same local part.
SettingsContainer PageStatePart() { return PageStateContainer().GetApplicationDataContainer(Target::Local); }

// The shell page last selected was kept as its menu tag; it is now a page key.
class V0035_PageStateMigration final : public AppDataMigrationStepBase {
public:
    V0035_PageStateMigration() : AppDataMigrationStepBase(QStringLiteral("V0035_PageStateMigration")) {}

    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("5B2503FA-D35C-4CE7-BDBA-EED98C013D50"));
    }

    QCoro::Task<> MigrateAsync(std::uint32_t /*fromVersion*/) override {
        using Core::Enums::PageKey;
        // For example, a stored "m_bing" is saved as PageKey::BingImage.
        static const std::pair<const char*, PageKey> tags[] = {
            {"m_background", PageKey::Background}, {"m_lockscreen", PageKey::Lockscreen},
            {"m_bing", PageKey::BingImage},        {"m_winspotlight", PageKey::WinSpotlightImage},
            {"m_about", PageKey::About},           {"m_network", PageKey::Network},
        };
        const auto stored = PageStatePart().Lookup(SelectedKey);
        // The type is tested before toString, so a value of another type is never taken for a tag.
        if (!stored || stored->type() != Platform::SettingsValueType::String) co_return;
        const QString tag = stored->toString();
        // The match is exact and case-sensitive; if no tag fits, the loop runs out and nothing is
        // written.
        for (const auto& [text, key] : tags) {
            if (tag != QLatin1String(text)) continue;
            Settings::PageStateSettingsContainer()->SetShellPageSelectedSettings(key);
            co_return;
        }
    }
    LoggingData GetLoggingData() override { return {{SelectedKey, LoggedText(PageStatePart().Lookup(SelectedKey))}}; }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0035_PageStateMigration() { return StepKind::Of<Steps::V0035_PageStateMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
