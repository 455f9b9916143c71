#pragma once
#include <QObject>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace Quorvel::BrightmereApp {
class App;
namespace Services {
class QmlAppWindow;
}
} // namespace Quorvel::BrightmereApp

// The program's window as `brightmere` starts it: its application object
// over the window of the QML module, launched from the program's icon, so a
// click on a page takes the program's own navigation. Gone with this object.
class LaunchedProgram : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window NOTIFY windowChanged)
public:
    explicit LaunchedProgram(QObject* parent = nullptr);
    ~LaunchedProgram() override;

    // Launches the program and shows its window at that size; true once its
    // first page is in.
    Q_INVOKABLE bool launch(int width, int height);
    // A notification's action pressed while the window runs (its argument).
    Q_INVOKABLE void activate(const QString& toastArgument);
    // Ends the program's window.
    Q_INVOKABLE void close();
    QQuickWindow* window() const;

Q_SIGNALS:
    void windowChanged();

private:
    std::unique_ptr<Quorvel::BrightmereApp::Services::QmlAppWindow> appWindow_;
    std::unique_ptr<Quorvel::BrightmereApp::App> app_;
};
