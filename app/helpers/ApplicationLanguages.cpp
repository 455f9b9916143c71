#include "app/helpers/ApplicationLanguages.h"

#include "platform/AppData/ApplicationData.h"

namespace Quorvel::BrightmereApp::Helpers {

namespace {
const QString kContainer = QStringLiteral("ApplicationLanguages");
const QString kKey = QStringLiteral("PrimaryLanguageOverride");

Platform::AppData::SettingsContainer Container() {
    return Platform::AppData::ApplicationData::Current().LocalContainer(kContainer);
}
} // namespace

QString ApplicationLanguages::PrimaryLanguageOverride() {
    const auto value = Container().Lookup(kKey);
    if (!value || value->type() != Platform::SettingsValueType::String) return {};
    return value->toString();
}

void ApplicationLanguages::SetPrimaryLanguageOverride(const QString& languageTag) {
    if (languageTag.isEmpty()) Container().Remove(kKey);
    else Container().Set(kKey, Platform::SettingsValue(languageTag));
}

} // namespace Quorvel::BrightmereApp::Helpers
