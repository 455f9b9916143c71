#pragma once
#include <QString>

#include "core/Enums/TelemetryEnums.h"
#include "data/Enums/DataEnums.h"
#include "data/Pictures/PictureEnums.h"

// Member names of the stored enumerations, as the usage snapshots send them.
// A number that names no member is sent as its decimal text.
namespace Quorvel::BrightmereApp::Data::Containers {

QString MemberName(Pictures::PictureType value);
QString MemberName(Enums::PersonalizationTarget value);
QString MemberName(Pictures::PictureSourceOption value);
QString MemberName(Pictures::PictureFitOption value);
QString MemberName(Pictures::BingRegionalSource value);
QString MemberName(Enums::SlideshowTimingOption value);
QString MemberName(Enums::TimeAlertOption value);
QString MemberName(Enums::TextAlignment value);
QString MemberName(Enums::ApplicationTheme value);
QString MemberName(Core::Enums::PrivacyMode value);

} // namespace Quorvel::BrightmereApp::Data::Containers
