/*
 * Reads and writes the language override as one string in a local settings container, where a
 * missing entry means no override.
 */
#include "app/helpers/ApplicationLanguages.h"

#include "platform/AppData/ApplicationData.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Helpers {

namespace {
const QString kContainer = QStringLiteral("ApplicationLanguages");
const QString kKey = QStringLiteral("PrimaryLanguageOverride");

Platform::AppData::SettingsContainer Container() {
    return Platform::AppData::ApplicationData::Current().LocalContainer(kContainer);
}
} // namespace

QString ApplicationLanguages::PrimaryLanguageOverride() {
    std::optional<Platform::SettingsValue> value;
    try {
        value = Container().Lookup(kKey);
    } catch (const Platform::FormatException&) {
        return {}; // a value that cannot be read is no choice: the system's language
    }
    // A stored value of another type counts as no choice, just like a missing one.
    if (!value || value->type() != Platform::SettingsValueType::String) return {};
    return value->toString();
}

void ApplicationLanguages::SetPrimaryLanguageOverride(const QString& languageTag) {
    // Empty removes the entry instead of storing an empty string, so the container holds either a
    // tag or nothing.
    if (languageTag.isEmpty()) Container().Remove(kKey);
    else Container().Set(kKey, Platform::SettingsValue(languageTag));
}

} // namespace Quorvel::BrightmereApp::Helpers
