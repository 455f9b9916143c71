#pragma once
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <memory>

#include "app/services/AppWindow.h"
#include "platform/Storage/FilePickers.h"

namespace Quorvel::BrightmereApp::Services {

// The window of the QML module: Main.qml, made hidden and shown on activation.
class QmlAppWindow : public IAppWindow {
    Q_OBJECT
public:
    explicit QmlAppWindow(QObject* parent = nullptr);
    ~QmlAppWindow() override;

    IRootFrame* CreateRootFrame() override;
    void Activate() override;
    QSizeF ScreenPixelSize() const override;
    QQuickWindow* Window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnVisibility(QWindow::Visibility visibility);
    void Suspend();

    QQmlApplicationEngine engine_;
    QPointer<QQuickWindow> window_;
    std::shared_ptr<Platform::Storage::IFilePickerHost> pickers_;
    bool visible_ = false;
    bool suspended_ = true; // nothing to suspend before the first show
};

} // namespace Quorvel::BrightmereApp::Services
