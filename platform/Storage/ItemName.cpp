/*
 * Runs a proposed name through a chain of refusals, takes the reason from the first one that
 * matches, and throws an ArgumentException quoting the name and that reason; a name that matches
 * none passes.
 */
#include "platform/Storage/ItemName.h"

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

void ValidateItemName(const QString& name, const QString& paramName) {
    QString reason;
    // The order decides only which reason is reported: "/tmp" also holds a separator, but is
    // reported as an absolute path, as "C:\x" is.
    if (name.isEmpty()) reason = QStringLiteral("it is empty");
    else if (name.trimmed().isEmpty()) reason = QStringLiteral("it holds only blanks");
    else if (name == QLatin1String(".") || name == QLatin1String(".."))
        reason = QStringLiteral("it names a folder itself");
    else if (name.startsWith(u'/') || name.startsWith(u'\\') ||
             (name.size() > 2 && name[1] == u':' && (name[2] == u'\\' || name[2] == u'/')))
        reason = QStringLiteral("it is an absolute path");
    else if (name.contains(u'/') || name.contains(u'\\')) reason = QStringLiteral("it holds a path separator");
    else if (name.contains(QChar(u'\0'))) reason = QStringLiteral("it holds a NUL character");
    if (reason.isEmpty()) return;
    throw ArgumentException(QStringLiteral("\"%1\" is not a plain file or folder name: %2.").arg(name, reason),
                            paramName);
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
