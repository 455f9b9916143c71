#pragma once
#include <QString>
#include <functional>

namespace Quorvel::BrightmereApp::Shell::StandIns {

// What the shell needs from parts of the window that are not built yet. Each
// is connected once at start-up; until then it answers as a plain window does.

// The themed icon name of a glyph of the menu, from the window's glyph table.
QString IconNameOfGlyph(const QString& glyph);

// Whether the theme service reports high contrast; unset: no.
extern std::function<bool()> IsHighContrast;
bool HighContrast();

// Shows the troubleshooting dialog through the dialog queue (TroubleshootingDialog::Open); unset: nothing.
extern std::function<void()> ShowTroubleshootingDialog;

} // namespace Quorvel::BrightmereApp::Shell::StandIns
