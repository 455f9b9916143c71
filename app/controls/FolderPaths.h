#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Controls::FolderPaths {

// Folder paths compare by their components and letter case counts:
// "/home/u/Pictures2" does not lie inside "/home/u/Pictures", and
// "/home/u/Pics" and "/home/u/pics" are two folders.
bool AreSame(const QString& a, const QString& b);
// Whether `path` is `folder` itself or lies anywhere below it.
bool IsSameOrInside(const QString& path, const QString& folder);
// The path as the two above compare it.
QString Cleaned(const QString& path);
// The folder a cleaned path lies in; empty above the root.
QString Parent(const QString& cleaned);

} // namespace Quorvel::BrightmereApp::Controls::FolderPaths
