#pragma once
#include <QRegularExpression>
#include <QString>
#include <cstdint>

namespace Quorvel::BrightmereApp::Data::DataMigration {

// Matches a version or step class name against its rule: group 1 is the data
// version in decimal. Fails with FormatException "Incorrectly named <contract>
// object "<name>"" when the name breaks the rule.
QRegularExpressionMatch MatchClassName(const QRegularExpression& rule, const QString& name, const char* contract,
                                       std::int32_t& version);

} // namespace Quorvel::BrightmereApp::Data::DataMigration
