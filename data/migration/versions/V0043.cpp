/*
 * Defines data version V0043 as one pictures-data step, listed on its own.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0043 final : public AppDataMigrationBase {
public:
    // V0041 and V0044 list steps with the same suffix; the prefix is what tells the three kinds
    // apart.
    V0043()
        : AppDataMigrationBase(QStringLiteral("V0043"), nullptr, Make(StepKinds::V0043_PicturesDataMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0043() { return std::make_unique<V0043>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
