#pragma once
#include <QString>
#include <optional>

#include "imaging/PictureOptimizeOptions.h"

// Picture files fitted from picture files, written whole or not at all.
namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

// Writes `source` fitted as `options` say into `destination`; false, with a
// report, when anything fails.
bool FitPictureFile(const QString& source, const QString& destination, const PictureOptimizeOptions& options,
                    bool isThumbnail);
// Notes that the picture file, as it is now, was decoded whole without fault:
// its fits need not hold it decoded to see it through.
void MarkDecodedWhole(const QString& path);
// `name` in `folder` made from `file`; a plain copy where no file can be made
// in the folder.
bool CreateFittedFile(const QString& folder, const QString& file, const QString& name,
                      const std::optional<PictureOptimizeOptions>& options, bool isThumbnail);

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
