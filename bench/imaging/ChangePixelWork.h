#pragma once
#include <QSizeF>
#include <QString>

namespace Brightmere::Bench {

// A daily change's pixel work through the program's imaging, on a download
// that nothing was made from yet: checked whole with its pixels kept for the
// display's fill, then the captioned fit to `display` (into `fitted`) and the
// preview at `previewSize` (into `preview`) made from those pixels, which are
// let go afterwards. False when a step fails.
bool ChangePixelWork(const QString& download, QSizeF display, QSizeF previewSize, const QString& caption,
                     const QString& fitted, const QString& preview);

} // namespace Brightmere::Bench
