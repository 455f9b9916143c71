/*
 * Takes ownership of a data version's steps and reads its version number from the class name.
 */
#include "data/migration/AppDataMigrationBase.h"

#include "data/migration/ClassName.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

AppDataMigrationBase::AppDataMigrationBase(const QString& className, std::unique_ptr<IAppDataMigrationStep> preStep,
                                           StepList steps, std::unique_ptr<IAppDataMigrationStep> postStep)
    : preStep_(std::move(preStep)), steps_(std::move(steps)), postStep_(std::move(postStep)) {
    static const QRegularExpression rule(QStringLiteral("^V(\\d+)$"));
    // Writes the parsed digits into appVersion_, which is 0 until then.
    MatchClassName(rule, className, "IAppDataMigration", appVersion_);
}

// The vector is new at each call, but the steps stay owned by this object and the pointers must
// not outlive it.
std::vector<IAppDataMigrationStep*> AppDataMigrationBase::Steps() const {
    std::vector<IAppDataMigrationStep*> out;
    out.reserve(steps_.size());
    for (const auto& step : steps_) out.push_back(step.get());
    return out;
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration
