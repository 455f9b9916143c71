#pragma once
#include <memory>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"

namespace Quorvel::BrightmereApp::Data::Pictures {

// A target's (or, with None, a source's) current picture changed; the
// picture is null when it was cleared.
struct PictureChangingEventArgs {
    Enums::PersonalizationTarget Target = Enums::PersonalizationTarget::None;
    std::shared_ptr<IPicture> Picture;
};

struct PicturePreviewChangingEventArgs {
    // Refresh the previews even where they would otherwise stay.
    bool ForceRefresh = false;
};

} // namespace Quorvel::BrightmereApp::Data::Pictures
