#pragma once
#include <QString>
#include <optional>
#include <utility>

#include "core/Storage/FolderMap.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Core::Storage::FolderMap;
// One entry of that form (key, path or none).
using FolderMapEntry = std::pair<QString, std::optional<QString>>;

} // namespace Quorvel::BrightmereApp::Data::Containers
