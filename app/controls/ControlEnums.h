#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <cstdint>

namespace Quorvel::BrightmereApp::Enums {
Q_NAMESPACE
QML_NAMED_ELEMENT(ControlEnums)

// What an album offers below its folders.
enum class AlbumMode : std::int32_t { ReadOnly = 0, ExistingFolders = 1, Custom = 2, ExistingFoldersAndCustom = 3 };
Q_ENUM_NS(AlbumMode)

// Which source the preview shows.
enum class SystemPreviewMode : std::int32_t { CustomPhoto = 0, Bing = 1, WindowsSpotlight = 2, None = 3 };
Q_ENUM_NS(SystemPreviewMode)

// Where a settings row puts its content against its header and description.
enum class ContentAlignment : std::int32_t { Right = 0, Left = 1, Vertical = 2 };
Q_ENUM_NS(ContentAlignment)

} // namespace Quorvel::BrightmereApp::Enums
