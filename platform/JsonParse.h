#pragma once
#include <QByteArray>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace Quorvel::BrightmereApp::Platform {

// What a JSON text from outside the program (a service's answer, a stored
// record) may cost. Nesting is what makes a small text dangerous: every level
// costs memory and stack in whatever walks the value later.
struct JsonLimits {
    std::size_t MaxDepth = 64;
    std::size_t MaxBytes = std::size_t(8) << 20;
};

// The value of a JSON text. Throws FormatException when it is no JSON, is
// nested deeper than the limit or is larger; the parse stops at the first
// level too many, so memory stays bounded whatever the text holds.
template <class Json>
Json ParseJson(std::string_view text, const JsonLimits& limits = {});
// The same, none instead of the failure.
template <class Json>
std::optional<Json> TryParseJson(std::string_view text, const JsonLimits& limits = {});

inline std::string_view JsonText(const QByteArray& utf8) { return {utf8.constData(), std::size_t(utf8.size())}; }

extern template nlohmann::json ParseJson<nlohmann::json>(std::string_view, const JsonLimits&);
extern template nlohmann::ordered_json ParseJson<nlohmann::ordered_json>(std::string_view, const JsonLimits&);
extern template std::optional<nlohmann::json> TryParseJson<nlohmann::json>(std::string_view, const JsonLimits&);
extern template std::optional<nlohmann::ordered_json> TryParseJson<nlohmann::ordered_json>(std::string_view,
                                                                                           const JsonLimits&);

} // namespace Quorvel::BrightmereApp::Platform
