#pragma once
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>

namespace Quorvel::BrightmereApp::Shell::StandIns {

// What the shell needs from parts of the window that are not built yet. Each
// is connected once at start-up; until then it answers as a plain window does.

// The themed icon name of a glyph of the menu, from the window's glyph table.
QString IconNameOfGlyph(const QString& glyph);

// Whether the theme service reports high contrast; unset: no.
extern std::function<bool()> IsHighContrast;
bool HighContrast();

// The address of a program asset ("Files/Assets/SplashScreen.png") in the
// variant of the contrast in force (the theme service); unset: none, and the
// window draws its themed icon instead.
extern std::function<QCoro::Task<QUrl>(QString resourcePath)> GetBitmapImageAsync;
// Loads an asset through it and hands it to `done` on the calling thread;
// nothing when it is unset or fails.
void LoadBitmapImage(QObject* owner, const QString& resourcePath, std::function<void(const QUrl&)> done);

// Shows the troubleshooting dialog through the dialog queue (TroubleshootingDialog::Open); unset: nothing.
extern std::function<void()> ShowTroubleshootingDialog;

} // namespace Quorvel::BrightmereApp::Shell::StandIns
