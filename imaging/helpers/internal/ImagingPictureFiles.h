#pragma once
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

#include "imaging/PictureOptimizeOptions.h"

// Picture files fitted from picture files, written whole or not at all.
namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

// Writes `source` fitted as `options` say into `destination`; false, with a
// report, when anything fails.
bool FitPictureFile(const QString& source, const QString& destination, const PictureOptimizeOptions& options,
                    bool isThumbnail);
// Decodes the picture file whole (a cut or broken one fails) and gives its
// size as stored. With a `keepFor` size that a JPEG is shrunk to fill, it is
// decoded at the scale that fill needs and its pixels are kept, scaled to
// that fill, so that the fits of the file take them instead of decoding it
// again; otherwise it is decoded at its smallest and nothing is kept.
QSize DecodeWhole(const QString& path, QSizeF keepFor);
// Notes that `decoded`, decoded whole by DecodeWhole, is now the file at
// `path` as it is now (renamed, its metadata written): its fits need not see
// it through again, and they take the pixels kept of `decoded`.
void MarkDecodedWhole(const QString& decoded, const QString& path);
// Lets the kept pixels go.
void ForgetDecoded();
// `name` in `folder` made from `file`; a plain copy where no file can be made
// in the folder.
bool CreateFittedFile(const QString& folder, const QString& file, const QString& name,
                      const std::optional<PictureOptimizeOptions>& options, bool isThumbnail);

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
