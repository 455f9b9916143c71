#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <type_traits>

#include "data/migration/IAppDataMigrationStep.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

class StepKind;

// The base of every step. The class name, given where the class is declared,
// must read "V" + digits + "_" + a word: the digits are the step's AppVersion,
// the word its Name ("V0016_PreMigration" gives 16 and "PreMigration").
// Anything else fails construction with FormatException "Incorrectly named
// IAppDataMigrationStep object "<name>"".
//
// A step declares Identifier and MigrateAsync, and Revision when it is not 0.
// The recovery fails with NotImplementedException unless the step declares its
// own, and the logging data is empty unless it declares its own; overrides are
// public, so that the registry can tell which a step declares.
class AppDataMigrationStepBase : public IAppDataMigrationStep {
public:
    QString Name() const final { return name_; }
    std::int32_t AppVersion() const final { return appVersion_; }
    std::int32_t Revision() const override { return 0; }
    QCoro::Task<> MigrateRecoveryAsync() override;
    LoggingData GetLoggingData() override { return {}; }

    // The kind the step was made from; none for a step made directly.
    const StepKind* Kind() const { return kind_; }

protected:
    explicit AppDataMigrationStepBase(const QString& className);

    // The composite's entries as prefix + "." + key with the value's text (a
    // null text for a value that is none), in the composite's order; empty for
    // a missing or empty composite. An empty prefix stands for the first eight
    // characters of the step's identifier.
    LoggingData FlattenCompositeValue(const std::optional<Platform::CompositeValue>& composite,
                                      const QString& prefix) const;

private:
    friend class StepKind;
    QString name_;
    std::int32_t appVersion_ = 0;
    const StepKind* kind_ = nullptr;
};

// How the registry makes one step class, with what the class declares of its
// own (read from its type, so the registry's marks cannot drift from the code).
class StepKind {
public:
    template <class Step>
    static const StepKind& Of() {
        static_assert(std::is_base_of_v<AppDataMigrationStepBase, Step>);
        static const StepKind kind(
            [] { return std::unique_ptr<AppDataMigrationStepBase>(new Step()); },
            !std::is_same_v<decltype(&Step::MigrateRecoveryAsync), QCoro::Task<> (AppDataMigrationStepBase::*)()>,
            !std::is_same_v<decltype(&Step::GetLoggingData), LoggingData (AppDataMigrationStepBase::*)()>);
        return kind;
    }

    std::unique_ptr<IAppDataMigrationStep> Create() const;
    bool HasOwnRecovery() const { return ownRecovery_; }
    bool HasOwnLoggingData() const { return ownLogging_; }

    StepKind(const StepKind&) = delete;
    StepKind& operator=(const StepKind&) = delete;

private:
    using Factory = std::unique_ptr<AppDataMigrationStepBase> (*)();
    StepKind(Factory create, bool ownRecovery, bool ownLogging)
        : create_(create), ownRecovery_(ownRecovery), ownLogging_(ownLogging) {}

    Factory create_;
    bool ownRecovery_;
    bool ownLogging_;
};

} // namespace Quorvel::BrightmereApp::Data::DataMigration
