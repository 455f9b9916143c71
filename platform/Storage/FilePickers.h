#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/OrderedMap.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

struct FileOpenPickerOptions {
    QString suggestedStartFolder; // a path; empty for the dialog's own choice
    QStringList fileTypeFilter;   // ".jpg", … in order
};

struct FileSavePickerOptions {
    OrderedMap<QString, QStringList> fileTypeChoices; // label → its types, in order
    QString defaultFileExtension;
    QString suggestedFileName;
};

// What shows the dialogs: the window installs one; each answer is the chosen
// item, or null when the user cancelled.
class IFilePickerHost {
public:
    virtual ~IFilePickerHost() = default;
    virtual QCoro::Task<StorageFilePtr> PickSingleFileAsync(const FileOpenPickerOptions& options) = 0;
    virtual QCoro::Task<StorageFilePtr> PickSaveFileAsync(const FileSavePickerOptions& options) = 0;
    virtual QCoro::Task<StorageFolderPtr> PickSingleFolderAsync(const QString& suggestedStartFolder) = 0;
};

// The pickers of the process. Without a host (a process with no window) every
// pick answers "none chosen" (null).
class FilePickers {
public:
    static void SetHost(std::shared_ptr<IFilePickerHost> host);
    static std::shared_ptr<IFilePickerHost> Host();
    static QCoro::Task<StorageFilePtr> PickSingleFileAsync(FileOpenPickerOptions options);
    static QCoro::Task<StorageFilePtr> PickSaveFileAsync(FileSavePickerOptions options);
    static QCoro::Task<StorageFolderPtr> PickSingleFolderAsync(QString suggestedStartFolder);
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
