#pragma once
#include "data/migration/AppDataMigrationStepBase.h"

// One kind per step class; each class lives in the file of its name in this
// folder, with its identifier, revision and work.
namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds {

const StepKind& V0002_TasksMigration();
const StepKind& V0004_BackgroundMigration();
const StepKind& V0004_LockscreenMigration();
const StepKind& V0004_BingMigration();
const StepKind& V0007_BackgroundMigration();
const StepKind& V0007_LockscreenMigration();
const StepKind& V0007_BingMigration();
const StepKind& V0008_TasksMigration();
const StepKind& V0011_BackgroundMigration();
const StepKind& V0011_LockscreenMigration();
const StepKind& V0012_PageStateMigration();
const StepKind& V0012_BingMigration();
const StepKind& V0013_BackgroundMigration();
const StepKind& V0013_LockscreenMigration();
const StepKind& V0013_BingMigration();
const StepKind& V0014_TasksMigration();
const StepKind& V0015_GeneralMigration();
const StepKind& V0015_BackgroundMigration();
const StepKind& V0015_LockscreenMigration();
const StepKind& V0015_WinSpotlightMigration();
const StepKind& V0016_PreMigration();
const StepKind& V0019_BackgroundMigration();
const StepKind& V0019_LockscreenMigration();
const StepKind& V0019_WinSpotlightMigration();
const StepKind& V0021_PreMigration();
const StepKind& V0021_WinSpotlightMigration();
const StepKind& V0021_BackgroundMigration();
const StepKind& V0021_LockscreenMigration();
const StepKind& V0021_PostMigration();
const StepKind& V0022_WinSpotlightMigration();
const StepKind& V0023_WinSpotlightMigration();
const StepKind& V0024_PreMigration();
const StepKind& V0025_PostMigration();
const StepKind& V0027_NetworkMigration();
const StepKind& V0027_BackgroundMigration();
const StepKind& V0027_LockscreenMigration();
const StepKind& V0028_PostMigration();
const StepKind& V0029_BackgroundMigration();
const StepKind& V0029_LockscreenMigration();
const StepKind& V0030_BingMigration();
const StepKind& V0030_WinSpotlightMigration();
const StepKind& V0032_BackgroundMigration();
const StepKind& V0032_LockscreenMigration();
const StepKind& V0034_BackgroundMigration();
const StepKind& V0034_LockscreenMigration();
const StepKind& V0035_PageStateMigration();
const StepKind& V0037_BackgroundMigration();
const StepKind& V0037_LockscreenMigration();
const StepKind& V0037_BingMigration();
const StepKind& V0037_WinSpotlightMigration();
const StepKind& V0037_NetworkMigration();
const StepKind& V0038_WinSpotlightMigration();
const StepKind& V0038_BackgroundMigration();
const StepKind& V0038_LockscreenMigration();
const StepKind& V0040_BackgroundTasksMigration();
const StepKind& V0041_PicturesDataMigration();
const StepKind& V0042_FeedbackDataMigration();
const StepKind& V0043_PicturesDataMigration();
const StepKind& V0044_PicturesDataMigration();
const StepKind& V0045_BingMigration();

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::StepKinds
