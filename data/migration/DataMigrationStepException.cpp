/*
 * Builds the two exceptions of a migration: one describes a failed step for the reports, the other
 * ends the run. The step exception copies what it needs from the step while it is constructed and
 * keeps no pointer, so it can outlive the step. It then lays its fields out in the exception's
 * data and merges the step's logging data last. Both types record the versions of the run through
 * the same helper.
 */
#include "data/migration/DataMigrationStepException.h"

#include "core/Extensions.h"
#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

using Core::Extensions::AddOrUpdate;
using Core::Extensions::BooleanText;

namespace {

QString StepText(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

QString StepMessage(IAppDataMigrationStep* step, std::uint32_t fromVersion, std::uint32_t desiredVersion,
                    bool isRecoveryStep) {
    // All seven values go into one arg call, which substitutes in a single pass, so a step name
    // containing "%4" is left as it is. Without a step its places are empty.
    return QStringLiteral("DataMigration - From V%1 To V%2 - Step '%3' (v.%4, r.%5, is-recovery: %6, id: %7)")
        .arg(QString::number(fromVersion), QString::number(desiredVersion), step ? step->Name() : QString(),
             step ? QString::number(step->AppVersion()) : QString(),
             step ? QString::number(step->Revision()) : QString(), BooleanText(isRecoveryStep),
             step ? StepText(step->Identifier()) : QString());
}

// The versions of a run as reports read them.
void SetVersions(Platform::Exception::Data& data, std::uint32_t fromVersion, std::uint32_t desiredVersion) {
    AddOrUpdate(&data, QStringLiteral("FromVersion"), fromVersion, true);
    AddOrUpdate(&data, QStringLiteral("DesiredVersion"), desiredVersion, true);
}

} // namespace

DataMigrationStepException::DataMigrationStepException(std::exception_ptr inner, IAppDataMigrationStep* step,
                                                       std::uint32_t fromVersion, std::uint32_t desiredVersion,
                                                       bool isRecoveryStep)
    : Exception(StepMessage(step, fromVersion, desiredVersion, isRecoveryStep), inner), fromVersion_(fromVersion),
      desiredVersion_(desiredVersion), isRecoveryStep_(isRecoveryStep) {
    if (step) {
        stepId_ = step->Identifier();
        stepName_ = step->Name();
        stepRevision_ = step->Revision();
        stepAppVersion_ = step->AppVersion();
    }
    // Stays null when there is no inner failure to convert.
    if (auto failure = Platform::ToException(inner)) migrationMessage_ = failure->Message();
    if (step) {
        try {
            // Calls the step's own code, which may throw. Catching that here keeps the original
            // failure from being lost while it is being wrapped.
            additionalData_ = step->GetLoggingData();
        } catch (...) {
            Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::DME003);
            additionalData_ = {};
        }
    }

    // The fixed fields go in before the logging data, so a logging key of the same name extends a
    // field instead of replacing it.
    Data& data = GetData();
    SetVersions(data, fromVersion_, desiredVersion_);
    AddOrUpdate(&data, QStringLiteral("MigrationMessage"), migrationMessage_, true);
    AddOrUpdate(&data, QStringLiteral("StepId"), StepText(stepId_), true);
    AddOrUpdate(&data, QStringLiteral("StepName"), stepName_, true);
    AddOrUpdate(&data, QStringLiteral("StepRevision"), stepRevision_, true);
    AddOrUpdate(&data, QStringLiteral("IsRecoveryStep"), isRecoveryStep_, true);
    AddOrUpdate(&data, QStringLiteral("StepAppVersion"), stepAppVersion_, true);
    for (const auto& [key, value] : additionalData_) {
        auto present = data.find(key);
        // A new key with a null string is stored as an empty QVariant. For a key already there,
        // such as StepName holding "Copy", a logged "x" gives "Copy|x".
        if (present == data.end()) data.insert(key, value.isNull() ? QVariant() : QVariant(value));
        else
            present->second =
                Core::Extensions::TextForm(present->second).value_or(QString()) + QLatin1Char('|') + value;
    }
}

FatalDataMigrationException::FatalDataMigrationException(std::uint32_t fromVersion, std::uint32_t desiredVersion,
                                                         QString failedStep)
    // The message is spelled as the reports have always carried it.
    : FatalDataMigrationException(
          fromVersion, desiredVersion, std::move(failedStep),
          QStringLiteral("A fatal error during application data migration has occured! Application can't start "
                         "(or Background Task can't run) in this state. See previously reported errors.")) {}

FatalDataMigrationException::FatalDataMigrationException(std::uint32_t fromVersion, std::uint32_t desiredVersion,
                                                         QString failedStep, const QString& message)
    : Exception(message), fromVersion_(fromVersion), desiredVersion_(desiredVersion),
      failedStep_(std::move(failedStep)) {
    // The other constructor delegates here, so the versions are recorded for both.
    SetVersions(GetData(), fromVersion_, desiredVersion_);
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration
