/*
 * Loads the QML window on the first CreateRootFrame and hands out the root frame that came up with
 * it. From then on it turns changes of the window's visibility into VisibilityChanged and
 * Suspending, and unhandled back input into BackRequested.
 */
#include "app/shell/QmlAppWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScreen>

#include "app/services/QuickFilePickers.h"
#include "app/shell/RootFrame.h"
#include "app/base/WindowContent.h"

Q_LOGGING_CATEGORY(lcWindow, "brightmere.app.window", QtInfoMsg)

namespace Quorvel::BrightmereApp::Services {

QmlAppWindow::QmlAppWindow(QObject* parent) : IAppWindow(parent) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Quitting is a suspension too, when the window was still shown.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Suspend(); });
}

QmlAppWindow::~QmlAppWindow() {
    if (window_) window_->removeEventFilter(this);
    // The host is cleared only while it is still this window's, so one set later by someone else
    // stays.
    if (pickers_ && Platform::Storage::FilePickers::Host() == pickers_) Platform::Storage::FilePickers::SetHost(nullptr);
}

IRootFrame* QmlAppWindow::CreateRootFrame() {
    // Later calls reuse the window; after a failed load window_ is still null, so the next call
    // loads again.
    if (!window_) {
        // Hidden until the first activation that is not a prelaunch.
        engine_.setInitialProperties({{QStringLiteral("visible"), false}});
        engine_.load(QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/shell/Main.qml")));
        const auto roots = engine_.rootObjects();
        // Null both when the load gave no root object and when the root is not a window.
        window_ = qobject_cast<QQuickWindow*>(roots.isEmpty() ? nullptr : roots.first());
        if (!window_) {
            qCCritical(lcWindow) << "the window could not be made";
            return nullptr;
        }
        window_->installEventFilter(this);
        connect(window_, &QWindow::visibilityChanged, this, &QmlAppWindow::OnVisibility);
        // The file and folder choices of the process show over this window.
        pickers_ = std::make_shared<QuickFilePickers>(&engine_, window_);
        Platform::Storage::FilePickers::SetHost(pickers_);
    }
    // RootFrame registers itself in its constructor, which runs while the QML loads, so this is
    // read only after the load.
    IRootFrame* frame = WindowContent::Current();
    if (!frame) qCWarning(lcWindow) << "the window has no root frame: pages cannot be opened";
    if (auto* root = dynamic_cast<RootFrame*>(frame))
        connect(root, &RootFrame::navigationFailed, this, &IAppWindow::NavigationFailed, Qt::UniqueConnection);
    return frame;
}

void QmlAppWindow::Activate() {
    if (!window_) return;
    if (window_->visibility() == QWindow::Minimized) window_->showNormal();
    else window_->show();
    window_->raise();
    window_->requestActivate();
}

QSizeF QmlAppWindow::ScreenPixelSize() const {
    QScreen* screen = window_ && window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return QSizeF(0, 0);
    // The screen's size is in device-independent pixels: 1280 x 720 at a ratio of 1.5 gives 1920 x
    // 1080.
    return QSizeF(screen->size()) * screen->devicePixelRatio();
}

void QmlAppWindow::OnVisibility(QWindow::Visibility visibility) {
    // Minimized counts as not visible, while a change from windowed to maximized stays visible and
    // emits nothing.
    const bool visible = visibility != QWindow::Hidden && visibility != QWindow::Minimized;
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) suspended_ = false;
    else Suspend();
    Q_EMIT VisibilityChanged(visible);
}

void QmlAppWindow::Suspend() {
    // One suspension per showing: minimizing and then quitting emits Suspending once, and becoming
    // visible again re-arms it.
    if (suspended_) return;
    suspended_ = true;
    Q_EMIT Suspending();
}

// Back keys and the mouse's back button go to the window's items first; what
// they leave is the system's back request.
bool QmlAppWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool back = (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) ||
                          (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier) ||
                          key->key() == Qt::Key_Back;
        if (!back) return false;
        key->setAccepted(false);
        // Calling event() directly bypasses the event filters, so this does not recurse. The flag
        // was cleared first, so accepted now means an item took the key; returning true keeps the
        // window from getting it a second time. The cast reaches the public QObject::event, as the
        // window's override is protected.
        static_cast<QObject*>(window_.data())->event(key);
        if (!key->isAccepted()) Q_EMIT BackRequested();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
        // The shell takes it where it can, so a gesture goes back once.
        event->setAccepted(false);
        static_cast<QObject*>(window_.data())->event(event);
        if (!event->isAccepted()) Q_EMIT BackRequested();
        return true;
    }
    return false;
}

} // namespace Quorvel::BrightmereApp::Services
