#pragma once
// The window as `brightmere` composes it, and what that composition sets
// beyond the shell's own hooks, given back when a case ends.
#include <functional>
#include <optional>

#include "app/App.h"
#include "app/base/PageType.h"
#include "app/controls/ControlMessages.h"
#include "app/pages/PagesRegistration.h"
#include "app/services/NavigationService.h"
#include "app/shell/NavigationControl.h"
#include "app/shell/PageBase.h"
#include "app/shell/PageFrame.h"
#include "app/shell/QmlAppWindow.h"
#include "app/shell/RootFrame.h"
#include "app/pages/about/AboutViewModel.h"
#include "app/pages/target/TargetViewModel.h"
#include "app/shell/ShellStandIns.h"
#include "tests/app/ShellFakes.h"
#include "tests/support/KeptValue.h"
#include "tests/support/WaitUntil.h"

namespace Brightmere::Test {

// The pages' registration connects these.
class ProgramHooksGuard {
public:
    ProgramHooksGuard() = default;
    ~ProgramHooksGuard() { Quorvel::BrightmereApp::Controls::ControlMessages::SetShowMessageWithLinkAction({}); }
    ProgramHooksGuard(const ProgramHooksGuard&) = delete;
    ProgramHooksGuard& operator=(const ProgramHooksGuard&) = delete;

private:
    template <typename T>
    using Kept = KeptValue<T>;
    ShellHooksGuard shell_;
    Kept<std::function<bool()>> highContrast_{Quorvel::BrightmereApp::Shell::StandIns::IsHighContrast};
    Kept<std::function<QCoro::Task<QUrl>(QString)>> bitmaps_{
        Quorvel::BrightmereApp::Shell::StandIns::GetBitmapImageAsync};
    Kept<std::function<bool()>> targetHighContrast_{
        Quorvel::BrightmereApp::ViewModels::TargetViewModel::HighContrastStateAction};
    Kept<std::function<QCoro::Task<>(std::optional<Quorvel::BrightmereApp::Dialogs::TicketItem>)>> feedback_{
        Quorvel::BrightmereApp::ViewModels::AboutViewModel::OpenFeedbackDialogAction};
    Kept<std::function<QCoro::Task<>()>> troubleshooting_{
        Quorvel::BrightmereApp::ViewModels::AboutViewModel::OpenTroubleshootingDialogAction};
};

// The pages registered and their hooks connected, the application object
// over the real window, launched as a plain start launches it.
class LaunchedWindow {
public:
    LaunchedWindow() : registered_(Register()), application_(window_) {
        application_.OnLaunched(Quorvel::BrightmereApp::Services::ActivationArguments::Launch());
    }
    QQuickWindow* Window() const { return window_.Window(); }
    // The navigation once the start-up's data are ready; null when they never are.
    static Quorvel::BrightmereApp::Services::NavigationService* Ready() {
        auto* navigation = Quorvel::BrightmereApp::App::NavigationService();
        return navigation && WaitUntil([&] { return navigation->IsReady(); }, 60000) ? navigation : nullptr;
    }
    // The page of that type, opened as the page list opens it; null when it never shows.
    static Quorvel::BrightmereApp::PageBase* Open(const Quorvel::BrightmereApp::PageType& type) {
        using namespace Quorvel::BrightmereApp;
        auto* navigation = Ready();
        auto* root = navigation ? dynamic_cast<RootFrame*>(navigation->RootFrame()) : nullptr;
        if (!root) return nullptr;
        navigation->Navigate(type, {}, Services::NavigationLevel::Page);
        auto* frame = root->Navigation()->ContentFrame();
        const bool shown = WaitUntil([&] { return frame->CurrentPageType() == type && frame->CurrentPage(); }, 30000);
        return shown ? frame->CurrentPage() : nullptr;
    }

private:
    static bool Register() {
        Quorvel::BrightmereApp::Pages::RegisterPages();
        return true;
    }
    bool registered_;
    Quorvel::BrightmereApp::Services::QmlAppWindow window_;
    Quorvel::BrightmereApp::App application_;
};

} // namespace Brightmere::Test
