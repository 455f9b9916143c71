#pragma once
#include <QString>

#include "imaging/providers/PictureProviderBase.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

// The provider of the daily picture archive.
class BingPictureProvider : public PictureProviderBase {
public:
    // The archive's sizes; order matters (fall-backs walk it downwards).
    static const FormatTable& Formats();
    static const FormatAliasTable& FormatAliases();
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
