#pragma once
#include <QString>
#include <optional>
#include <utility>

#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// The user's picture folders in the order they were added: a "$v1-" key with
// the folder's path, or a folder-access token with no value.
using FolderMap = Platform::OrderedMap<QString, std::optional<QString>>;
// One entry of that form (key, path or none).
using FolderMapEntry = std::pair<QString, std::optional<QString>>;

} // namespace Quorvel::BrightmereApp::Data::Containers
