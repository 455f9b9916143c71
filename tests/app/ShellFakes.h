/*
 * Lets shell code run in a test without a real window, and limits what the test changes to the
 * life of a few objects. FakeAppWindow hands out its own FakeRootFrame; the window logs into a
 * list the caller owns, while the frame keeps its own, so the order of calls between the two is
 * not recorded. ShellHooksGuard copies the process-wide hooks when made and writes them back when
 * destroyed, so it has to be created before the test replaces them. CanGive and RaisedEvents also
 * work for as long as they live.
 */
#pragma once
// A root frame and a window that record what the shell asks of them, and a
// guard that gives the shell's process-wide hooks back after a test.
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <thread>

#include "app/App.h"
#include "app/dialogs/TicketItem.h"
#include "app/dialogs/TroubleshootingDialog.h"
#include "app/services/AppWindow.h"
#include "app/services/LauncherService.h"
#include "app/services/NavigationService.h"
#include "app/services/StoreServicesHelper.h"
#include "app/services/WindowCapabilities.h"
#include "core/Telemetry.h"

namespace Brightmere::Test {

// Whether a donation can be made here, as a build with or without a payment
// page answers, for as long as a case runs.
struct CanGive {
    explicit CanGive(bool can) { Quorvel::BrightmereApp::Services::WindowCapabilities::OverridePurchases(can); }
    // Drops the override instead of putting an earlier one back, so these do not nest: the end of
    // an inner one also ends the outer one's answer.
    ~CanGive() { Quorvel::BrightmereApp::Services::WindowCapabilities::OverridePurchases(std::nullopt); }
    // A copy's destructor would end the override while the first object still lives.
    CanGive(const CanGive&) = delete;
    CanGive& operator=(const CanGive&) = delete;
};

// Each recorded call becomes one string in calls_, in the order made. The background, theme and
// high contrast calls are accepted but leave no trace.
class FakeRootFrame : public QObject, public Quorvel::BrightmereApp::IRootFrame {
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ IsInitialized NOTIFY isInitializedChanged)
public:
    using NavigationLevel = Quorvel::BrightmereApp::Services::NavigationLevel;

    void SetInitialized() {
        // Set before the signal, so a slot that reads isInitialized already gets true.
        initialized_ = true;
        Q_EMIT isInitializedChanged();
    }
    void SetCanGoBack(bool can) { canGoBack_ = can; }
    // A navigation to this page type fails.
    void FailNavigationTo(const QString& pageType) { failing_ = pageType; }

    // "Navigate <type> <level> <parameter>", "TrySelectPage <id>", "GoBack", …
    QStringList Calls() const { return calls_; }
    // The parameter of the last navigation that succeeded; one that failed leaves it as it was.
    QVariant LastParameter() const { return lastParameter_; }
    int DismissCount() const { return dismissed_; }
    // The thread of the latest dismissal, or an id that stands for no thread when there was none.
    std::thread::id DismissThread() const { return dismissThread_; }

    bool IsInitialized() const override { return initialized_; }
    QString AppBadge() const override { return {}; }
    void DismissSplashScreen() override {
        ++dismissed_;
        dismissThread_ = std::this_thread::get_id();
        calls_ << QStringLiteral("DismissSplashScreen");
    }
    void TrySelectPage(const QString& id) override { calls_ << QStringLiteral("TrySelectPage ") + id; }
    void GoBack() override { calls_ << QStringLiteral("GoBack"); }
    bool CanGoBack() const override { return canGoBack_; }
    QColor Background() const override { return {}; }
    void SetBackground(const QColor&) override {}
    Quorvel::BrightmereApp::Themes::ElementTheme RequestedTheme() const override { return {}; }
    void SetRequestedTheme(Quorvel::BrightmereApp::Themes::ElementTheme) override {}
    void RefreshHighContrastTheme(bool, const QString&) override {}
    void RefreshAppBadge() override { calls_ << QStringLiteral("RefreshAppBadge"); }
    void RefreshMenu() override { calls_ << QStringLiteral("RefreshMenu"); }
    void RefreshCurrentView() override { calls_ << QStringLiteral("RefreshCurrentView"); }
    // Succeeds for every type, including one set to fail: FailNavigationTo affects Navigate alone.
    bool Reload(const Quorvel::BrightmereApp::PageType& type) override {
        calls_ << QStringLiteral("Reload ") + type;
        return true;
    }
    bool Navigate(const Quorvel::BrightmereApp::PageType& type, const QVariant& parameter,
                  NavigationLevel level) override {
        // Thrown before anything is recorded, so a failed navigation appears neither in Calls()
        // nor in LastParameter().
        if (type == failing_) throw Quorvel::BrightmereApp::Platform::Exception(QStringLiteral("no such page"));
        lastParameter_ = parameter;
        QString text = parameter.toString();
        // The exact type is compared as well, because canConvert is also true for a value of
        // another type that merely converts to a ticket. A ticket is written as the word "ticket".
        if (parameter.canConvert<Quorvel::BrightmereApp::Dialogs::TicketItem>() &&
            parameter.metaType() == QMetaType::fromType<Quorvel::BrightmereApp::Dialogs::TicketItem>())
            text = QStringLiteral("ticket");
        // Trimming removes the space left by a parameter without text: a type "A" at level 0 gives
        // "Navigate A 0", not "Navigate A 0" with a blank at its end.
        calls_ << QStringLiteral("Navigate %1 %2 %3").arg(type).arg(int(level)).arg(text).trimmed();
        return true;
    }
    void SendTelemetryDataOfCurrentView() override { calls_ << QStringLiteral("SendTelemetryDataOfCurrentView"); }

Q_SIGNALS:
    void isInitializedChanged();

private:
    bool initialized_ = false;
    bool canGoBack_ = false;
    // Holds one type at a time; a second FailNavigationTo replaces the first.
    QString failing_;
    QStringList calls_;
    QVariant lastParameter_;
    int dismissed_ = 0;
    std::thread::id dismissThread_;
};

class FakeAppWindow : public Quorvel::BrightmereApp::Services::IAppWindow {
    Q_OBJECT
public:
    // Keeps a reference, so the list must outlive the window.
    explicit FakeAppWindow(QStringList& log) : log_(log) {}
    // Every call returns the same frame, a member of this window. The caller must not delete it or
    // use it after the window is gone.
    Quorvel::BrightmereApp::IRootFrame* CreateRootFrame() override {
        log_ << QStringLiteral("CreateRootFrame");
        return &frame;
    }
    void Activate() override { log_ << QStringLiteral("Activate"); }
    QSizeF ScreenPixelSize() const override { return screen; }

    FakeRootFrame frame;
    // Public, so a test can set another size before the code under test asks for it.
    QSizeF screen{1920, 1080};

private:
    QStringList& log_;
};

// The shell's hooks and seams as they were, given back at the end of a test.
class ShellHooksGuard {
public:
    ShellHooksGuard()
        : navigation_(Quorvel::BrightmereApp::Services::NavigationService::Hooks()),
          launcher_(Quorvel::BrightmereApp::Services::LauncherService::Actions()),
          store_(Quorvel::BrightmereApp::Services::StoreServicesHelper::Store()),
          app_(Quorvel::BrightmereApp::App::Hooks()),
          service_(Quorvel::BrightmereApp::App::NavigationService()),
          openMenuPage_(Quorvel::BrightmereApp::Dialogs::TroubleshootingDialog::OpenMenuPage) {}
    ~ShellHooksGuard() {
        Quorvel::BrightmereApp::Services::NavigationService::Hooks() = navigation_;
        Quorvel::BrightmereApp::Services::LauncherService::Actions() = launcher_;
        Quorvel::BrightmereApp::Services::StoreServicesHelper::Store() = store_;
        Quorvel::BrightmereApp::App::Hooks() = app_;
        Quorvel::BrightmereApp::App::SetNavigationService(service_);
        Quorvel::BrightmereApp::Dialogs::TroubleshootingDialog::OpenMenuPage = openMenuPage_;
        // Comes after the former store seam is back in place.
        Quorvel::BrightmereApp::Services::StoreServicesHelper::ResetLoaded();
    }

private:
    Quorvel::BrightmereApp::Services::NavigationHooks navigation_;
    Quorvel::BrightmereApp::Services::LauncherService::Seam launcher_;
    Quorvel::BrightmereApp::Services::StoreServicesHelper::Seam store_;
    Quorvel::BrightmereApp::AppHooks app_;
    // Only the pointer is kept, so the service that was set when the guard was made must still
    // exist when the guard puts it back.
    Quorvel::BrightmereApp::Services::NavigationService* service_;
    std::function<void(const QString&)> openMenuPage_;
};

// The usage events and failure reports raised while it lives ("OpenFromToast_Bing", "Exception_TOH002", …).
class RaisedEvents {
public:
    RaisedEvents() {
        Quorvel::BrightmereApp::Core::Telemetry::SetPrivacyMode(Quorvel::BrightmereApp::Core::Enums::PrivacyMode::Full);
        // The handler captures this object's address, so the object must stay where it was made
        // while subscribed.
        subscription_ = Quorvel::BrightmereApp::Core::Telemetry::CustomEventLogged().Subscribe(
            [this](const Quorvel::BrightmereApp::Core::TelemetryEventArgs& e) { names_ << e.Name; });
    }
    QStringList Names() const { return names_; }
    // Matches a whole name with its case, not a part of one.
    bool Contains(const QString& name) const { return names_.contains(name); }

private:
    QStringList names_;
    // Declared after names_, so it is destroyed before the list its handler writes to.
    Quorvel::BrightmereApp::Platform::Event<const Quorvel::BrightmereApp::Core::TelemetryEventArgs&>::Subscription
        subscription_;
};

} // namespace Brightmere::Test
