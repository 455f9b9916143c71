/*
 * Defines data version V0042, which runs one feedback-data step and nothing before or after it.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0042 final : public AppDataMigrationBase {
public:
    V0042()
        : AppDataMigrationBase(QStringLiteral("V0042"), nullptr, Make(StepKinds::V0042_FeedbackDataMigration()),
                               nullptr) {}
};

} // namespace

// The declaration in Versions.h must match this signature, since the class itself cannot be named
// elsewhere.
std::unique_ptr<IAppDataMigration> CreateV0042() { return std::make_unique<V0042>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
