#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Platform::AppData {

// How one value is kept in a row of the settings table: a type code and one
// column that is null, an integer or a text. The codes are part of the file
// format and never change.
struct StoredValue {
    std::int64_t type = 0;
    std::variant<std::monostate, std::int64_t, QString> column;
};

StoredValue Encode(const SettingsValue& value);
// Throws FormatException for a row that does not decode (unknown type code,
// broken text), naming `where` (container and key) in the message.
SettingsValue Decode(const StoredValue& stored, const QString& where);

} // namespace Quorvel::BrightmereApp::Platform::AppData
