#pragma once
#include <QString>
#include <QUuid>
#include <cstdint>
#include <exception>

#include "data/migration/IAppDataMigrationStep.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

// A failure met while running a step (or, without a step, the run), with the
// step and the versions of the run. Its data, as reports read it, holds the
// fields below and then the step's logging data; a logging key already there
// gets the new value after a "|".
class DataMigrationStepException : public Platform::Exception {
public:
    // Collects the step's logging data now; a failure to collect it is
    // reported (DME003) and leaves the logging data empty.
    DataMigrationStepException(std::exception_ptr inner, IAppDataMigrationStep* step, std::uint32_t fromVersion,
                               std::uint32_t desiredVersion, bool isRecoveryStep);

    std::uint32_t FromVersion() const { return fromVersion_; }
    std::uint32_t DesiredVersion() const { return desiredVersion_; }
    const QUuid& StepId() const { return stepId_; }
    // Null without a step.
    const QString& StepName() const { return stepName_; }
    std::int32_t StepRevision() const { return stepRevision_; }
    std::int32_t StepAppVersion() const { return stepAppVersion_; }
    bool IsRecoveryStep() const { return isRecoveryStep_; }
    // The inner failure's message; null without one.
    const QString& MigrationMessage() const { return migrationMessage_; }
    const LoggingData& AdditionalData() const { return additionalData_; }

    QString TypeName() const override { return QStringLiteral("DataMigrationStepException"); }

private:
    std::uint32_t fromVersion_;
    std::uint32_t desiredVersion_;
    QUuid stepId_;
    QString stepName_;
    std::int32_t stepRevision_ = 0;
    std::int32_t stepAppVersion_ = 0;
    bool isRecoveryStep_;
    QString migrationMessage_;
    LoggingData additionalData_;
};

// Ends a run whose step failed without a working recovery.
class FatalDataMigrationException : public Platform::Exception {
public:
    FatalDataMigrationException(std::uint32_t fromVersion, std::uint32_t desiredVersion, QString failedStep = {});
    // A run refused because an earlier one failed for good, with the reason.
    FatalDataMigrationException(std::uint32_t fromVersion, std::uint32_t desiredVersion, QString failedStep,
                                const QString& message);

    std::uint32_t FromVersion() const { return fromVersion_; }
    std::uint32_t DesiredVersion() const { return desiredVersion_; }
    // The step that failed, when known, and what it failed on.
    const QString& FailedStep() const { return failedStep_; }
    const QString& Cause() const { return cause_; }
    void SetCause(const QString& cause) { cause_ = cause; }

    QString TypeName() const override { return QStringLiteral("FatalDataMigrationException"); }

private:
    std::uint32_t fromVersion_;
    std::uint32_t desiredVersion_;
    QString failedStep_;
    QString cause_;
};

} // namespace Quorvel::BrightmereApp::Data::DataMigration
