#pragma once
#include <QString>
#include <cstdint>
#include <utility>

namespace Quorvel::BrightmereApp::Core::Helpers {

class StringHelper {
public:
    // Escapes every "&" that does not already start a character reference.
    static QString ConvertToWellFormatedXmlValue(const QString& value);
    // Escapes a text for XML markup: & < > " ' (notification and tile payloads).
    static QString EscapeXml(const QString& value);
    // A byte count as (number text, unit text) in the current culture, e.g. ("1.50", "KB").
    static std::pair<QString, QString> GetFriendlyDisplaySizeValue(std::uint64_t value, int maxDecimalPlaces,
                                                                   const QString& unit = {});
};

} // namespace Quorvel::BrightmereApp::Core::Helpers
