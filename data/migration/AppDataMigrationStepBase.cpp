/*
 * Gives migration steps their name and version from the class name, plus default behaviour and a
 * logging helper.
 */
#include "data/migration/AppDataMigrationStepBase.h"

#include "data/migration/ClassName.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

AppDataMigrationStepBase::AppDataMigrationStepBase(const QString& className) {
    static const QRegularExpression rule(QStringLiteral("^V(\\d+)_(\\w+)$"));
    name_ = MatchClassName(rule, className, "IAppDataMigrationStep", appVersion_).captured(2);
}

QCoro::Task<> AppDataMigrationStepBase::MigrateRecoveryAsync() {
    throw Platform::NotImplementedException(QStringLiteral("The method or operation is not implemented."));
    // Never reached, but it makes this a coroutine: the exception is kept in the task and surfaces
    // when that is awaited, not at the call.
    co_return;
}

LoggingData AppDataMigrationStepBase::FlattenCompositeValue(const std::optional<Platform::CompositeValue>& composite,
                                                            const QString& prefix) const {
    LoggingData data;
    if (!composite || composite->empty()) return data;
    // Without braces, the eight characters are all hex digits: an identifier starting 1a2b3c4d and
    // a key "Size" give "1a2b3c4d.Size".
    const QString head = prefix.isEmpty() ? Identifier().toString(QUuid::WithoutBraces).left(8) : prefix;
    for (const auto& [key, value] : *composite)
        data.set(head + QLatin1Char('.') + key, value.isNone() ? QString() : value.displayText());
    return data;
}

std::unique_ptr<IAppDataMigrationStep> StepKind::Create() const {
    std::unique_ptr<AppDataMigrationStepBase> step = create_();
    // Set after construction, so a step's own constructor still sees a null kind.
    step->kind_ = this;
    return step;
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration
