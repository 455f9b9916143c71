#pragma once
#include "app/base/IRootFrame.h"

namespace Quorvel::BrightmereApp {

// The root frame shown as the window's content (null until the window's QML
// made it). The root frame sets itself here when it is created.
class WindowContent {
public:
    static IRootFrame* Current();
    static void SetCurrent(IRootFrame* frame);
};

} // namespace Quorvel::BrightmereApp
