#pragma once
#include <QLoggingCategory>

namespace Quorvel::BrightmereApp::Imaging {

// The imaging layer's log: "brightmere.imaging.<area>".
Q_DECLARE_LOGGING_CATEGORY(lcPersonalization) // handing pictures to the desktop
Q_DECLARE_LOGGING_CATEGORY(lcPictures)        // the pictures' own files: saving a copy
Q_DECLARE_LOGGING_CATEGORY(lcVips)            // what the imaging library itself warns about

// Routes the imaging library's own messages into lcVips instead of its bare
// lines on standard error. Once per process; harmless when repeated.
void RouteImagingLibraryLog();

} // namespace Quorvel::BrightmereApp::Imaging
