/*
 * Defines data version V0011 as a background step followed by a lockscreen step, handed to the
 * shared base class.
 */
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/steps/StepKinds.h"
#include "data/migration/versions/Versions.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions {
namespace {

class V0011 final : public AppDataMigrationBase {
public:
    V0011()
        : AppDataMigrationBase(QStringLiteral("V0011"), nullptr,
                               Make(StepKinds::V0011_BackgroundMigration(), StepKinds::V0011_LockscreenMigration()),
                               nullptr) {}
};

} // namespace

// The caller becomes sole owner and sees the object only as IAppDataMigration.
std::unique_ptr<IAppDataMigration> CreateV0011() { return std::make_unique<V0011>(); }

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Versions
