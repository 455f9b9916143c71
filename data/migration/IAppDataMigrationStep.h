#pragma once
#include <QCoroTask>
#include <QString>
#include <QUuid>
#include <cstdint>

#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

// The values a step works on, attached to its failure reports. A null text
// stands for a value that is none.
using LoggingData = Platform::OrderedMap<QString, QString>;

// One unit of work of a data version.
class IAppDataMigrationStep {
public:
    virtual ~IAppDataMigrationStep() = default;

    // The step's fixed identity, reported as "StepId" and "FailedStep".
    virtual QUuid Identifier() const = 0;
    virtual QString Name() const = 0;
    // The revision of the step's code.
    virtual std::int32_t Revision() const = 0;
    // The data version the step belongs to.
    virtual std::int32_t AppVersion() const = 0;
    // Does the step; fromVersion is the version stored when the run began.
    virtual QCoro::Task<> MigrateAsync(std::uint32_t fromVersion) = 0;
    // Repairs after a failed MigrateAsync.
    virtual QCoro::Task<> MigrateRecoveryAsync() = 0;
    virtual LoggingData GetLoggingData() = 0;
};

} // namespace Quorvel::BrightmereApp::Data::DataMigration
