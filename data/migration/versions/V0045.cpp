/*
 * Defines data version V0045, whose only step is a Bing one.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0045 final : public AppDataMigrationBase {
public:
    // Even a single step goes in the list, not in the null pre or post slot.
    V0045() : AppDataMigrationBase(QStringLiteral("V0045"), nullptr, Make(StepKinds::V0045_BingMigration()), nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0045() { return std::make_unique<V0045>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
