/*
 * Defines data version V0037 as five steps in run order: background, lockscreen, Bing, Windows
 * Spotlight and network.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0037 final : public AppDataMigrationBase {
public:
    // The list is positional, so a step inserted in the middle runs before those written after it;
    // the pre and post slots stay null.
    V0037()
        : AppDataMigrationBase(QStringLiteral("V0037"), nullptr,
                               Make(StepKinds::V0037_BackgroundMigration(), StepKinds::V0037_LockscreenMigration(),
                                    StepKinds::V0037_BingMigration(), StepKinds::V0037_WinSpotlightMigration(),
                                    StepKinds::V0037_NetworkMigration()),
                               nullptr) {}
};

} // namespace

std::unique_ptr<IAppDataMigration> CreateV0037() { return std::make_unique<V0037>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
