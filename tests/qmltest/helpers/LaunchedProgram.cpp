/*
 * Runs the program's App over a QmlAppWindow inside the test process. launch() ends an earlier
 * run, builds both objects and waits for the first page; close() takes them down in the opposite
 * order and also serves the destructor.
 */
#include "tests/qmltest/helpers/LaunchedProgram.h"

#include "app/App.h"
#include "app/services/ActivationArguments.h"
#include "app/services/NavigationService.h"
#include "app/shell/QmlAppWindow.h"
#include "app/shell/NavigationControl.h"
#include "app/shell/PageFrame.h"
#include "app/shell/RootFrame.h"
#include "tests/support/WaitUntil.h"

namespace Program = Quorvel::BrightmereApp;

LaunchedProgram::LaunchedProgram(QObject* parent) : QObject(parent) {}

LaunchedProgram::~LaunchedProgram() { close(); }

bool LaunchedProgram::launch(int width, int height) {
    close();
    // The window is built first because App takes a reference to it.
    appWindow_ = std::make_unique<Program::Services::QmlAppWindow>();
    app_ = std::make_unique<Program::App>(*appWindow_);
    app_->OnLaunched(Program::Services::ActivationArguments::Launch());
    Q_EMIT windowChanged();
    auto* navigation = Program::App::NavigationService();
    auto* root = navigation ? dynamic_cast<Program::RootFrame*>(navigation->RootFrame()) : nullptr;
    QQuickWindow* shown = appWindow_->Window();
    // After a false return both objects stay alive until close() or the next launch().
    if (!root || !shown) return false;
    shown->resize(width, height);
    // A resize takes effect only once the window system has handled it, so size and exposure are
    // waited for along with the page.
    return Brightmere::Test::WaitUntil(
        [&] {
            return navigation->IsReady() && root->Navigation()->ContentFrame()->CurrentPage() != nullptr &&
                   shown->isExposed() && shown->width() == width && shown->height() == height;
        },
        60000);
}

void LaunchedProgram::activate(const QString& toastArgument) {
    if (app_) app_->OnActivated(Program::Services::ActivationArguments::Toast(toastArgument));
}

void LaunchedProgram::close() {
    // With nothing running there is no signal, so a first launch() emits windowChanged once and a
    // relaunch twice.
    if (!app_ && !appWindow_) return;
    app_.reset();
    appWindow_.reset();
    Q_EMIT windowChanged();
}

QQuickWindow* LaunchedProgram::window() const { return appWindow_ ? appWindow_->Window() : nullptr; }
