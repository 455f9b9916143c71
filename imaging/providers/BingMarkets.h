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

// The regional choice a market (in any case) stands for; EN for one that is
// not the archive's.
Data::Pictures::BingRegionalSource SourceOfMarket(const QString& market);

} // namespace Quorvel::BrightmereApp::Imaging::Providers::BingMarkets
