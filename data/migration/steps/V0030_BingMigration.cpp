/*
 * Runs the shared UnreachableAutoSaveStep logic on the Bing container and publishes it as a
 * StepKind; the class is local to this file, so other code reaches it through the accessor at the
 * end.
 */
#include "data/migration/steps/StepKinds.h"
#include "data/migration/steps/TargetSteps.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps {
namespace {

class V0030_BingMigration final : public UnreachableAutoSaveStep<&BingContainer> {
public:
    V0030_BingMigration() : UnreachableAutoSaveStep(QStringLiteral("V0030_BingMigration")) {}

    // QUuid::fromString gives a null id for malformed text and raises no error, so a mistyped
    // digit would go unnoticed here.
    QUuid Identifier() const override {
        return QUuid::fromString(QStringLiteral("9B4B7159-5E9B-4311-AA32-D6C5DE5298A2"));
    }
};

} // namespace
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {
const StepKind& V0030_BingMigration() { return StepKind::Of<Steps::V0030_BingMigration>(); }
} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
