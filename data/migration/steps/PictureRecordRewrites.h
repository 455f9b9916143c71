#pragma once
#include "data/migration/steps/StepSupport.h"

// The rewrites of a stored current-picture record that several sources share,
// one per data version. Each returns whether the record is to be stored again;
// a value of the wrong type where one is required fails with InvalidCastException.
namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps::PictureRecordRewrites {

// Version 4: "PictureUri" becomes "DefaultPictureUri"; "PicturePreviewUri" goes.
bool MovePictureUri(CompositeValue& record);
// Version 7: "PictureSize" is copied to "OptimalPictureSize".
bool CopyOptimalPictureSize(CompositeValue& record);
// Version 13: "Copyright" becomes "Description"; every record is a Bing picture.
bool DescribeAsBingPicture(CompositeValue& record);
// Version 15: a native size by the orientation of "OptimalPictureSize" (a
// square counts as portrait), for Windows Spotlight pictures only unless
// `anyType`.
bool GiveNativePictureSize(CompositeValue& record, bool anyType);
// Version 19: a Windows Spotlight picture's address is also its landscape address.
bool CopyLandscapePictureUri(CompositeValue& record);

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps::PictureRecordRewrites
