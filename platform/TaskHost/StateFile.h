#pragma once
#include <QJsonDocument>
#include <QString>

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// Replaces one of the host's JSON files whole and atomically, its folder made
// when missing; throws IOException. The best-effort form logs the failure
// under `what` instead, for files whose loss costs only a convenience.
void WriteStateFile(const QString& path, const QJsonDocument& content);
void WriteStateFileOrWarn(const QString& path, const QJsonDocument& content, const char* what);

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
