#include "app/shell/ShellStandIns.h"

#include "app/theme/Glyphs.h"

namespace Quorvel::BrightmereApp::Shell::StandIns {

std::function<bool()> IsHighContrast;
std::function<void()> ShowTroubleshootingDialog;

bool HighContrast() { return IsHighContrast && IsHighContrast(); }

QString IconNameOfGlyph(const QString& glyph) { return Themes::Glyphs::IconName(glyph); }

} // namespace Quorvel::BrightmereApp::Shell::StandIns
