#include "app/services/QuickFilePickers.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/controls/FolderPicker.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Storage/KnownFolders.h"

namespace Quorvel::BrightmereApp::Services {

namespace S = Platform::Storage;

namespace {

QString Glob(const QString& type) { return QLatin1Char('*') + type; }

// The folder a pick starts in: the one asked for when it exists, else Pictures.
QUrl StartFolder(const QString& asked) {
    const QString folder = !asked.isEmpty() && QFileInfo(asked).isDir() ? asked : S::KnownFolders::PicturesLibraryPath();
    return QUrl::fromLocalFile(folder);
}

// The chosen path: Qt's own dialog gives a path without a scheme.
QString LocalPath(const QUrl& chosen) {
    if (chosen.isLocalFile()) return chosen.toLocalFile();
    if (chosen.scheme().isEmpty() && QDir::isAbsolutePath(chosen.path())) return chosen.path();
    return {};
}

} // namespace

QStringList QuickFilePickers::NameFilters(const S::FileSavePickerOptions& options) {
    QStringList filters;
    for (const auto& [label, types] : options.fileTypeChoices) {
        QStringList globs;
        for (const QString& type : types) globs << Glob(type);
        filters << QStringLiteral("%1 (%2)").arg(label, globs.join(u' '));
    }
    return filters;
}

QCoro::Task<S::StorageFilePtr> QuickFilePickers::PickSingleFileAsync(const S::FileOpenPickerOptions& options) {
    QStringList globs;
    for (const QString& type : options.fileTypeFilter) globs << (type == QLatin1String("*") ? type : Glob(type));
    QVariantMap properties{{QStringLiteral("currentFolder"), StartFolder(options.suggestedStartFolder)}};
    if (!globs.isEmpty()) properties.insert(QStringLiteral("nameFilters"), QStringList{globs.join(u' ')});
    auto open = Controls::OpenQuickDialogAsync(engine_, window_, QByteArrayLiteral("FileDialog {}"), properties);
    const std::shared_ptr<QObject> dialog = co_await std::move(open);
    if (!dialog) co_return {};
    const QString chosen = LocalPath(dialog->property("selectedFile").toUrl());
    if (chosen.isEmpty()) co_return {};
    auto opening = S::StorageFile::GetFileFromPathAsync(chosen);
    co_return co_await std::move(opening);
}

QCoro::Task<S::StorageFilePtr> QuickFilePickers::PickSaveFileAsync(const S::FileSavePickerOptions& options) {
    const QUrl start = StartFolder(QString());
    QString suffix = options.defaultFileExtension;
    if (suffix.startsWith(u'.')) suffix.remove(0, 1);
    QVariantMap properties{{QStringLiteral("currentFolder"), start},
                           {QStringLiteral("nameFilters"), NameFilters(options)},
                           {QStringLiteral("defaultSuffix"), suffix},
                           // Qt's own dialog would say "Open" on its button.
                           {QStringLiteral("acceptLabel"),
                            Core::Resources::LocalizedStrings::Get(QStringLiteral("FileDialog_Save"))}};
    if (!options.suggestedFileName.isEmpty())
        properties.insert(QStringLiteral("selectedFile"),
                          QUrl::fromLocalFile(QDir(start.toLocalFile()).filePath(options.suggestedFileName)));
    auto open = Controls::OpenQuickDialogAsync(engine_, window_, QByteArrayLiteral("FileDialog { fileMode: FileDialog.SaveFile }"),
                                               properties);
    const std::shared_ptr<QObject> dialog = co_await std::move(open);
    if (!dialog) co_return {};
    const QString chosen = LocalPath(dialog->property("selectedFile").toUrl());
    if (chosen.isEmpty()) co_return {};
    QFileInfo file(chosen);
    QString name = file.fileName();
    // A name typed without its type gets the one asked for.
    if (file.suffix().isEmpty() && !suffix.isEmpty()) name += u'.' + suffix;
    auto parent = S::StorageFolder::GetFolderFromPathAsync(file.absolutePath());
    const S::StorageFolderPtr folder = co_await std::move(parent);
    auto creating = folder->CreateFileAsync(name, S::CreationCollisionOption::OpenIfExists);
    co_return co_await std::move(creating);
}

QCoro::Task<S::StorageFolderPtr> QuickFilePickers::PickSingleFolderAsync(const QString& suggestedStartFolder) {
    Controls::FolderDialogPicker picker(engine_, window_);
    auto pick = picker.PickSingleFolderAsync(StartFolder(suggestedStartFolder).toLocalFile(), QString());
    co_return co_await std::move(pick);
}

} // namespace Quorvel::BrightmereApp::Services
