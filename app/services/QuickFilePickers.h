#pragma once
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>

#include "platform/Storage/FilePickers.h"

namespace Quorvel::BrightmereApp::Services {

// The window's pickers: the desktop's own chooser through the portal where it
// answers, else QtQuick.Dialogs' FileDialog and FolderDialog over the window
// (the platform theme's native dialogs where there are, Qt's own last), made
// in its engine for each pick. The chosen file of a save pick
// exists (empty when it is new), as the caller writes over it.
class QuickFilePickers final : public Platform::Storage::IFilePickerHost {
public:
    QuickFilePickers(QQmlEngine* engine, QQuickWindow* window) : engine_(engine), window_(window) {}

    QCoro::Task<Platform::Storage::StorageFilePtr> PickSingleFileAsync(
        const Platform::Storage::FileOpenPickerOptions& options) override;
    QCoro::Task<Platform::Storage::StorageFilePtr> PickSaveFileAsync(
        const Platform::Storage::FileSavePickerOptions& options) override;
    QCoro::Task<Platform::Storage::StorageFolderPtr> PickSingleFolderAsync(const QString& suggestedStartFolder) override;

    // "Label (*.jpg *.jpeg)" for each choice, in order.
    static QStringList NameFilters(const Platform::Storage::FileSavePickerOptions& options);

private:
    QPointer<QQmlEngine> engine_;
    QPointer<QQuickWindow> window_;
};

} // namespace Quorvel::BrightmereApp::Services
