#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "data/Settings/FolderMap.h"
#include "platform/SettingsValue.h"
#include "platform/TextStyle.h"

// The stored text forms of the target, source and overlay settings. They are
// read by every release of the program, so each form stays exactly as it is.
namespace Quorvel::BrightmereApp::Data::Containers {

namespace Encodings {

using Core::Storage::DefaultFolderKey;
using Core::Storage::PathKeyPrefix;
inline const QString TokenTextPrefix = QStringLiteral("$v2-");

// --- Folder map: the paths text and the tokens text, both ";"-joined. ---

// The map stored in the two texts (none = key absent), without the default
// entry; a stored path that is `picturesPath` reads as the Pictures folder.
FolderMap ReadFolderMap(const std::optional<QString>& pathsText, const std::optional<QString>& tokensText,
                        const QString& picturesPath = {});

struct FolderMapTexts {
    std::optional<QString> Paths;  // none: delete the key
    std::optional<QString> Tokens; // none: delete the key
};
// Throws ArgumentException when a path or a token holds ";", which the joined
// text could not give back.
FolderMapTexts WriteFolderMap(const FolderMap& map);

// The id under which a folder is switched off: its key, or its path for "$v1-" entries.
QString FolderId(const QString& key, const std::optional<QString>& value);

// Every id that switches the folder off: its id, and for the Pictures folder
// also the path it was stored with.
QStringList FolderIds(const QString& key, const std::optional<QString>& value);

QStringList ReadFolderIds(const std::optional<QString>& text);
// None for a null or empty list. Throws ArgumentException for an id holding ";".
std::optional<QString> WriteFolderIds(const QStringList& ids);

// The map without the entries whose id is switched off.
FolderMap ActiveFolders(const FolderMap& map, const QStringList& disabledIds);

// --- Auto-save folder: one entry as one text. ---

FolderMapEntry DefaultFolderMapEntry();
FolderMapEntry ReadAutoSaveFolder(const std::optional<QString>& text);
// None stands for the default entry (the key is deleted). Throws
// ArgumentException for an entry with neither path nor key.
std::optional<QString> WriteAutoSaveFolder(const FolderMapEntry& entry);
// The stored text with the "$v2-$v1" of older releases mended; none for the default entry.
std::optional<QString> NormalizedAutoSaveText(const std::optional<QString>& text);

// --- Colours "#AARRGGBB". ---

QString ColorText(const QColor& color);

// --- Margins "l|t|r|b". ---

// Written with the invariant number format whatever the locale. Throws
// ArgumentException for a margin that is not a finite number.
QString ThicknessText(const Platform::Thickness& thickness);
// Four parts read as numbers (a "," decimal separator, as written under some
// locales, is read too); any other number of parts gives four zero margins.
// A part that is no number throws FormatException.
Platform::Thickness ReadThickness(const QString& text);

// --- Font weight and style. ---

QString FontWeightText(const Platform::FontWeight& weight);
QString FontStyleText(Platform::FontStyle style);
// "Italic" and "Oblique" exactly; anything else is Normal.
Platform::FontStyle ReadFontStyle(const QString& text);

// --- Text of any stored value, as the text-converting getters read it. ---
QString StoredText(const Platform::SettingsValue& value);

} // namespace Encodings
} // namespace Quorvel::BrightmereApp::Data::Containers
