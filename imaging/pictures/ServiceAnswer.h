#pragma once
// Reading the picture services' answers strictly: a member that is missing or
// of another type, a date that is not exactly in its pattern, is a
// FormatException naming what was wanted, never a default that looks valid.
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace Quorvel::BrightmereApp::Imaging::Pictures::ServiceAnswer {

using Json = nlohmann::ordered_json;

const Json& RequiredObject(const Json& object, std::string_view name);
QString RequiredText(const Json& object, std::string_view name);
double RequiredNumber(const Json& object, std::string_view name);
// None when the member is missing; a member of another type is refused.
std::optional<QString> OptionalText(const Json& object, std::string_view name);
bool HasMember(const Json& object, std::string_view name);

// A text of exactly "yyyyMMddHHmm" or "yyyyMMdd" (ASCII digits only), taken
// as universal time.
QDateTime ParseUtcMinute(const QString& text);
QDateTime ParseUtcDay(const QString& text);
// A whole number written as ASCII digits, more than 0 and within 32 bits.
int ParsePositiveInt(const QString& text, std::string_view name);

// A link that is opened in a browser later: kept only when it is an absolute
// http or https address, else none.
QUrl WebLinkOrNull(const QString& text);

} // namespace Quorvel::BrightmereApp::Imaging::Pictures::ServiceAnswer
