/*
 * Reads members from parsed JSON without regard to letter case and without throwing on a missing
 * or mistyped one. Text and Boolean both look their member up through Member, then check its type
 * before converting.
 */
#include "core/Helpers/JsonHelper.h"

#include <algorithm>
#include <cctype>

#include "platform/JsonParse.h"

namespace Quorvel::BrightmereApp::Core::Helpers {

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: std::tolower is undefined for negative char values, which UTF-8
               // bytes can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::optional<nlohmann::ordered_json> JsonHelper::Parse(const QByteArray& utf8) {
    return Platform::TryParseJson<nlohmann::ordered_json>(Platform::JsonText(utf8));
}

// The result points into object, so it is valid only while that object lives unchanged.
const nlohmann::ordered_json* JsonHelper::Member(const nlohmann::ordered_json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const nlohmann::ordered_json* found = nullptr;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoringCase(it.key(), name)) found = &it.value();
    return found;
}

std::optional<QString> JsonHelper::Text(const nlohmann::ordered_json& object, std::string_view name) {
    const nlohmann::ordered_json* member = Member(object, name);
    if (!member || !member->is_string()) return std::nullopt;
    return QString::fromStdString(member->get<std::string>());
}

bool JsonHelper::Boolean(const nlohmann::ordered_json& object, std::string_view name, bool fallback) {
    const nlohmann::ordered_json* member = Member(object, name);
    if (!member || !member->is_boolean()) return fallback;
    return member->get<bool>();
}

nlohmann::ordered_json JsonHelper::TextOrNull(const QString& text) {
    if (text.isNull()) return nullptr;
    return text.toStdString();
}

} // namespace Quorvel::BrightmereApp::Core::Helpers
