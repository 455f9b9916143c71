#pragma once
#include <QString>

// The names of the settings containers as the stores keep them.
namespace Brightmere::Test::Containers {

inline const QString kNet = QStringLiteral("NetworkSettings");
inline const QString kBg = QStringLiteral("BackgroundSettings");
inline const QString kLs = QStringLiteral("LockscreenSettings");
inline const QString kBing = QStringLiteral("BingSettings");
inline const QString kSpot = QStringLiteral("WinSpotlightSettings");
inline const QString kGen = QStringLiteral("GeneralSettings");
inline const QString kPage = QStringLiteral("PageState");
inline const QString kTasks = QStringLiteral("TasksSettings");

} // namespace Brightmere::Test::Containers
