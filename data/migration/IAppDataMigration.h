#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/migration/IAppDataMigrationStep.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

// One data version of the migration: an optional pre-step (first phase of a
// run), its steps in run order (second phase) and an optional post-step (third
// phase). The object owns its steps.
class IAppDataMigration {
public:
    virtual ~IAppDataMigration() = default;

    // The data version the object leads to.
    virtual std::int32_t AppVersion() const = 0;
    virtual IAppDataMigrationStep* PreStep() const = 0;
    // Present, possibly empty.
    virtual std::vector<IAppDataMigrationStep*> Steps() const = 0;
    virtual IAppDataMigrationStep* PostStep() const = 0;
};

// The versions an engine runs, in registry order.
using MigrationList = std::vector<std::unique_ptr<IAppDataMigration>>;

} // namespace Quorvel::BrightmereApp::Data::DataMigration
