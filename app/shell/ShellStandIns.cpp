/*
 * Holds the replaceable hooks of the shell and the wrappers that make an unset hook harmless to
 * call.
 */
#include "app/shell/ShellStandIns.h"

#include "app/theme/Glyphs.h"

#include "app/dialogs/TroubleshootingDialog.h"
#include "core/Threading/FireAndForget.h"

#include <QPointer>

namespace Quorvel::BrightmereApp::Shell::StandIns {

std::function<bool()> IsHighContrast;
std::function<void()> ShowTroubleshootingDialog = [] { Dialogs::TroubleshootingDialog::Open(); };
std::function<QCoro::Task<QUrl>(QString)> GetBitmapImageAsync;

void LoadBitmapImage(QObject* owner, const QString& resourcePath, std::function<void(const QUrl&)> done) {
    // With no loader set, done is never called, so a caller must not wait for it.
    if (!GetBitmapImageAsync) return;
    // The lambda captures nothing: parameters are copied into the coroutine's frame, while
    // captures would die with the temporary lambda at the first suspension.
    Core::Threading::FireAndForget(
        [](QPointer<QObject> self, QString path, std::function<void(const QUrl&)> then) -> QCoro::Task<> {
            const QUrl address = co_await GetBitmapImageAsync(path);
            // The owner may be destroyed during the await; the QPointer is then null and done is
            // skipped.
            if (self) then(address);
        }(QPointer<QObject>(owner), resourcePath, std::move(done)),
        Core::Enums::ExceptionCode::TIH005, QStringLiteral("Shell.LoadBitmapImage"));
}

bool HighContrast() { return IsHighContrast && IsHighContrast(); }

QString IconNameOfGlyph(const QString& glyph) { return Themes::Glyphs::IconName(glyph); }

} // namespace Quorvel::BrightmereApp::Shell::StandIns
