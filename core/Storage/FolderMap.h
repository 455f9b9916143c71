#pragma once
#include <QString>
#include <optional>

#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Core::Storage {

// The user's picture folders, in the order they were added: a "$v1-" key with
// the folder's path (a blank path is the Pictures folder), or a folder-access
// token with no value.
using FolderMap = Platform::OrderedMap<QString, std::optional<QString>>;

// The key prefix of a path entry, and the key of the entry that stands for the
// Pictures folder when no folder is stored. Stored by every release: kept as is.
inline const QString PathKeyPrefix = QStringLiteral("$v1-");
inline const QString DefaultFolderKey = QStringLiteral("$v1-default");

} // namespace Quorvel::BrightmereApp::Core::Storage
