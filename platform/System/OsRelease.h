#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

namespace Quorvel::BrightmereApp::Platform::System {

// The distribution's identification from os-release(5).
class OsRelease {
public:
    // /etc/os-release, else /usr/lib/os-release; empty when neither is readable.
    static QHash<QString, QString> Read();
    // KEY=value lines; values may be quoted with " or ' and use \ escapes
    // inside double quotes. Comments, blank and malformed lines are skipped.
    static QHash<QString, QString> Parse(const QByteArray& text);
};

} // namespace Quorvel::BrightmereApp::Platform::System
