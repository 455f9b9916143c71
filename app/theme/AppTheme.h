#pragma once
#include "app/base/ElementTheme.h"
#include "data/Enums/DataEnums.h"

namespace Quorvel::BrightmereApp::Themes {

// Light → Light, Dark → Dark, Default → Default; any other value fails with
// NotSupportedException whose message is the value.
ElementTheme ToElementTheme(Data::Enums::ApplicationTheme theme);

// The theme stored in the general settings. A value outside the three known
// ones is read as Default, so the window and its dialogs still open; it is
// reported once per process.
Data::Enums::ApplicationTheme StoredApplicationTheme();

} // namespace Quorvel::BrightmereApp::Themes
