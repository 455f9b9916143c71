#pragma once
#include <QString>

#include "data/Pictures/PictureEnums.h"

namespace Quorvel::BrightmereApp::Imaging::Providers::BingMarkets {

// The market of a regional choice, given the user's content language and the
// name of the current culture ("fr-FR"). Auto, and a value outside the
// enumeration, takes the first market either of them begins with, else
// "en-WW".
QString RegionalCultureName(Data::Pictures::BingRegionalSource source, const QString& contentCulture,
                            const QString& cultureName);

} // namespace Quorvel::BrightmereApp::Imaging::Providers::BingMarkets
