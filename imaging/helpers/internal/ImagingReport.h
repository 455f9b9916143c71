#pragma once
#include <QSizeF>
#include <QString>

#include "core/Telemetry.h"
#include "data/Pictures/PictureEnums.h"
#include "imaging/helpers/ImagingHelper.h"

// The properties a failure report of the imaging work carries.
namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

// A number as the reports show it: shortest round-trip form of its float.
QString FormatNumber(double value);
void AddSize(Core::StringProperties& properties, const QSizeF& size);
void AddBounds(Core::StringProperties& properties, const BitmapBounds& bounds);
// The starting properties of a caption's and of a padding's report.
Core::StringProperties CaptionProperties(const QSizeF& size);
Core::StringProperties PaddingProperties(const QSizeF& size, const BitmapBounds& bounds);

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
