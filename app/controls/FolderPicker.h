#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <memory>

#include "platform/Storage/StorageItems.h"

class QQmlEngine;
class QQuickWindow;

namespace Quorvel::BrightmereApp::Controls {

namespace Detail {
// Turns a dialog's answer into one signal to await: accepted, rejected, or
// its window closed without either (Escape closes Qt's own dialogs so).
class DialogOutcome : public QObject {
    Q_OBJECT
public:
    bool accepted = false;
public Q_SLOTS:
    void onAccepted() {
        accepted = true;
        End();
    }
    void onRejected() { End(); }
    void onClosed() { End(); }
Q_SIGNALS:
    void finished();

private:
    void End() {
        if (ended_) return;
        ended_ = true;
        Q_EMIT finished();
    }
    bool ended_ = false;
};
} // namespace Detail

// Makes the QtQuick.Dialogs dialog `type` (FolderDialog, FileDialog {…}) in
// `engine` over `window` with `properties`, opens it and waits for the
// answer: the dialog once accepted, null when rejected, closed or not made.
// It is deleted later, outside its own signals.
QCoro::Task<std::shared_ptr<QObject>> OpenQuickDialogAsync(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window,
                                                           QByteArray type, QVariantMap properties);

// The window as the desktop portal names a dialog's parent ("x11:<hex id>"
// on X11; empty elsewhere, where the portal needs a handle we do not hold).
QString PortalParentOf(QQuickWindow* window);

// Asks the user for one folder. The window shows the desktop's own chooser
// through the portal, else QtQuick.Dialogs' FolderDialog (the platform
// theme's native one where there is one, Qt's own last); tests put a picker
// of their own in its place.
class IFolderPicker {
public:
    virtual ~IFolderPicker() = default;
    // The chosen folder, or null when the user cancelled.
    virtual QCoro::Task<Platform::Storage::StorageFolderPtr> PickSingleFolderAsync(QString startFolder,
                                                                                   QString commitButtonText) = 0;
};

class FolderPicker {
public:
    // The picker set, else a FolderDialog over the window that shows
    // `context` (a QML object or one of its children).
    static std::shared_ptr<IFolderPicker> For(QObject* context);
    // Null goes back to the dialog.
    static void Set(std::shared_ptr<IFolderPicker> picker);
};

// The desktop portal's chooser, else the FolderDialog of QtQuick.Dialogs made
// for each pick in the engine.
class FolderDialogPicker final : public IFolderPicker {
public:
    explicit FolderDialogPicker(QObject* context);
    FolderDialogPicker(QQmlEngine* engine, QQuickWindow* window);
    QCoro::Task<Platform::Storage::StorageFolderPtr> PickSingleFolderAsync(QString startFolder,
                                                                           QString commitButtonText) override;

private:
    QPointer<QQmlEngine> engine_;
    QPointer<QQuickWindow> window_;
};

} // namespace Quorvel::BrightmereApp::Controls
