/*
 * Checks a class name against its rule and reads the data version from it, so a misnamed class is
 * refused with an exception.
 */
#include "data/migration/ClassName.h"

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

QRegularExpressionMatch MatchClassName(const QRegularExpression& rule, const QString& name, const char* contract,
                                       std::int32_t& version) {
    QRegularExpressionMatch match = rule.match(name);
    bool ok = match.hasMatch();
    // An empty group 1 or a number too large for int clears ok, so it fails like a mismatch.
    if (ok) version = match.captured(1).toInt(&ok, 10);
    if (!ok)
        throw Platform::FormatException(
            QStringLiteral("Incorrectly named %1 object \"%2\"").arg(QString::fromLatin1(contract), name));
    return match;
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration
