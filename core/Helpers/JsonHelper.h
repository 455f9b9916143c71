#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace Quorvel::BrightmereApp::Core::Helpers {

// Reading the maker's server answers: member names match ignoring case, a
// member that is missing or of another type leaves the caller's default, and
// nothing here throws.
class JsonHelper {
public:
    // The parsed text, or none when it is not JSON or goes beyond the limits
    // of text from outside (Platform::JsonLimits).
    static std::optional<nlohmann::ordered_json> Parse(const QByteArray& utf8);
    static std::optional<nlohmann::ordered_json> Parse(const QString& text) { return Parse(text.toUtf8()); }

    // The member of that name ignoring case (the last one when several
    // differ only in case); null when object is no object or has none.
    static const nlohmann::ordered_json* Member(const nlohmann::ordered_json& object, std::string_view name);

    // A string member; none when missing, null or not a string.
    static std::optional<QString> Text(const nlohmann::ordered_json& object, std::string_view name);
    // A Boolean member; the fallback when missing or not a Boolean.
    static bool Boolean(const nlohmann::ordered_json& object, std::string_view name, bool fallback);

    // A text as a JSON value: null for a null QString.
    static nlohmann::ordered_json TextOrNull(const QString& text);
};

} // namespace Quorvel::BrightmereApp::Core::Helpers
