#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "data/migration/AppDataMigrationStepBase.h"
#include "data/migration/IAppDataMigration.h"

namespace Quorvel::BrightmereApp::Data::DataMigration {

using StepList = std::vector<std::unique_ptr<IAppDataMigrationStep>>;

// The base of every data version. The class name, given where the class is
// declared, must read "V" + digits; the digits are the AppVersion ("V0045"
// gives 45). Anything else fails construction with FormatException
// "Incorrectly named IAppDataMigration object "<name>"". The version holds
// what its constructor was given: no pre- or post-step is none, no steps an
// empty list.
class AppDataMigrationBase : public IAppDataMigration {
public:
    std::int32_t AppVersion() const final { return appVersion_; }
    IAppDataMigrationStep* PreStep() const final { return preStep_.get(); }
    std::vector<IAppDataMigrationStep*> Steps() const final;
    IAppDataMigrationStep* PostStep() const final { return postStep_.get(); }

protected:
    AppDataMigrationBase(const QString& className, std::unique_ptr<IAppDataMigrationStep> preStep, StepList steps,
                         std::unique_ptr<IAppDataMigrationStep> postStep);

    // A new step of each kind, in the order given.
    template <class... Kinds>
    static StepList Make(const Kinds&... kinds) {
        StepList list;
        (list.push_back(kinds.Create()), ...);
        return list;
    }

private:
    std::int32_t appVersion_ = 0;
    std::unique_ptr<IAppDataMigrationStep> preStep_;
    StepList steps_;
    std::unique_ptr<IAppDataMigrationStep> postStep_;
};

} // namespace Quorvel::BrightmereApp::Data::DataMigration
