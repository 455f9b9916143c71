#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Platform::AppData {

// The type code a stored value is kept with. The codes are part of the file
// format and never change; a row may hold a code this release does not know.
enum class StoredType : std::int64_t {
    None = 0,
    Boolean = 1,
    Int32 = 2,
    Int64 = 3,
    Double = 4,
    String = 5,
    StringList = 6,
    DateTimeOffset = 7,
    TimeSpan = 8,
    Size = 9,
    Composite = 10,
};

// Whether values of the type keep an integer in their column (else a text).
bool KeptAsInteger(StoredType type);

// How one value is kept in a row of the settings table: a type code and one
// column that is null, an integer or a text.
struct StoredValue {
    StoredType type = StoredType::None;
    std::variant<std::monostate, std::int64_t, QString> column;
};

StoredValue Encode(const SettingsValue& value);
// Throws FormatException for a row that does not decode (unknown type code,
// broken text), naming `where` (container and key) in the message.
SettingsValue Decode(const StoredValue& stored, const QString& where);

} // namespace Quorvel::BrightmereApp::Platform::AppData
