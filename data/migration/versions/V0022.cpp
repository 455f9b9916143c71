/*
 * Defines data version V0022 as one Windows Spotlight step, with the pre and post slots left null.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0022 final : public AppDataMigrationBase {
public:
    V0022()
        : AppDataMigrationBase(QStringLiteral("V0022"), nullptr, Make(StepKinds::V0022_WinSpotlightMigration()),
                               nullptr) {}
};

} // namespace

// The returned pointer converts to the interface type, so V0022 must keep deriving from it
// publicly.
std::unique_ptr<IAppDataMigration> CreateV0022() { return std::make_unique<V0022>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
