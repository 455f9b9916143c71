#include "app/shell/ShellStandIns.h"

#include "app/theme/Glyphs.h"

#include "app/dialogs/TroubleshootingDialog.h"

namespace Quorvel::BrightmereApp::Shell::StandIns {

std::function<bool()> IsHighContrast;
std::function<void()> ShowTroubleshootingDialog = [] { Dialogs::TroubleshootingDialog::Open(); };

bool HighContrast() { return IsHighContrast && IsHighContrast(); }

QString IconNameOfGlyph(const QString& glyph) { return Themes::Glyphs::IconName(glyph); }

} // namespace Quorvel::BrightmereApp::Shell::StandIns
