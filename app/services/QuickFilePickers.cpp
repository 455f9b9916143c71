/*
 * Lets the user choose a file to open, a file to save to or a folder, and returns it as a storage
 * object, or an empty pointer when no file was chosen. Both file pickers prepare the same choice
 * twice, as a request for the desktop's chooser and as properties for Qt's dialog, and ChooseAsync
 * uses the second only when the first gives no answer. The resulting path is then opened or
 * created through the storage classes. Saving also completes the file type and settles what
 * happens to an existing file; folder picking is left to FolderDialogPicker.
 */
#include "app/services/QuickFilePickers.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/controls/FolderPicker.h"
#include "app/dialogs/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/Storage/PortalFileChooser.h"

namespace Quorvel::BrightmereApp::Services {

namespace S = Platform::Storage;

namespace {

QString Text(const QString& key) { return Core::Resources::LocalizedStrings::Get(key); }

// The type comes with its dot: ".png" gives "*.png".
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

QStringList Globs(const QStringList& types) {
    QStringList globs;
    for (const QString& type : types) globs << Glob(type);
    return globs;
}

struct Chosen {
    QString path;            // empty: none chosen
    bool byChooser = false;  // the desktop's chooser answered, not Qt's dialog
};

// The desktop's chooser's answer where it gives one, else that of Qt's
// dialog `type` made with `properties`.
QCoro::Task<Chosen> ChooseAsync(QCoro::Task<std::optional<QStringList>> asking, QPointer<QQmlEngine> engine,
                                QPointer<QQuickWindow> window, QByteArray type, QVariantMap properties) {
    // No value means that the chooser gave no answer, and Qt's dialog is opened. An empty list is
    // an answer: value(0) turns it into an empty path, so a user who cancelled is not asked a
    // second time.
    const std::optional<QStringList> picked = co_await std::move(asking);
    if (picked) co_return Chosen{picked->value(0), true};
    auto open = Controls::OpenQuickDialogAsync(engine, window, type, properties);
    const std::shared_ptr<QObject> dialog = co_await std::move(open);
    if (!dialog) co_return Chosen{};
    co_return Chosen{LocalPath(dialog->property("selectedFile").toUrl()), false};
}

} // namespace

// A choice labelled "JPEG" with ".jpg" and ".jpeg" becomes "JPEG (*.jpg *.jpeg)", the form in
// which Qt's dialog expects its filters.
QStringList QuickFilePickers::NameFilters(const S::FileSavePickerOptions& options) {
    QStringList filters;
    for (const auto& [label, types] : options.fileTypeChoices)
        filters << QStringLiteral("%1 (%2)").arg(label, Globs(types).join(u' '));
    return filters;
}

QCoro::Task<S::StorageFilePtr> QuickFilePickers::PickSingleFileAsync(const S::FileOpenPickerOptions& options) {
    QStringList globs;
    // "*" already matches everything and is kept as it is; with Glob it would become "**".
    for (const QString& type : options.fileTypeFilter) globs << (type == QLatin1String("*") ? type : Glob(type));
    const QUrl start = StartFolder(options.suggestedStartFolder);
    // The desktop's own chooser first.
    S::PortalFileChooser::Request request;
    request.parentWindow = Controls::PortalParentOf(window_);
    request.title = Text(QStringLiteral("FileDialog_OpenTitle"));
    request.currentFolder = start.toLocalFile();
    if (!globs.isEmpty()) request.filters.push_back({Text(QStringLiteral("FileDialog_Pictures")), globs});
    QVariantMap properties{{QStringLiteral("currentFolder"), start}, {QStringLiteral("title"), request.title}};
    // All patterns are joined into one filter, so the dialog offers them together and not as
    // separate choices. Without types no filter is set at all.
    if (!globs.isEmpty()) properties.insert(QStringLiteral("nameFilters"), QStringList{globs.join(u' ')});
    auto choosing = ChooseAsync(S::PortalFileChooser::OpenFileAsync(request), engine_, window_,
                                QByteArrayLiteral("FileDialog {}"), properties);
    const QString chosen = (co_await std::move(choosing)).path;
    if (chosen.isEmpty()) co_return {};
    auto opening = S::StorageFile::GetFileFromPathAsync(chosen);
    co_return co_await std::move(opening);
}

QCoro::Task<S::StorageFilePtr> QuickFilePickers::PickSaveFileAsync(const S::FileSavePickerOptions& options) {
    const QUrl start = StartFolder(QString());
    QString suffix = options.defaultFileExtension;
    // The suffix is kept without its dot, ".jpg" as "jpg"; the dot is put back where the suffix is
    // added to a name.
    if (suffix.startsWith(u'.')) suffix.remove(0, 1);
    QVariantMap properties{{QStringLiteral("currentFolder"), start},
                           {QStringLiteral("nameFilters"), NameFilters(options)},
                           {QStringLiteral("defaultSuffix"), suffix},
                           // Qt's own dialog would say "Open" on its button.
                           {QStringLiteral("acceptLabel"), Text(QStringLiteral("FileDialog_Save"))},
                           // Its title names the dialog to a screen reader too.
                           {QStringLiteral("title"), Text(QStringLiteral("FileDialog_SaveTitle"))}};
    // Qt's dialog takes a full file address, so the suggested name is joined to the start folder;
    // the chooser's request takes folder and name separately.
    if (!options.suggestedFileName.isEmpty())
        properties.insert(QStringLiteral("selectedFile"),
                          QUrl::fromLocalFile(QDir(start.toLocalFile()).filePath(options.suggestedFileName)));
    // (What the options hold is read before the first wait: the caller's may go.)
    S::PortalFileChooser::Request request;
    request.parentWindow = Controls::PortalParentOf(window_);
    request.title = Text(QStringLiteral("FileDialog_SaveTitle"));
    request.acceptLabel = Text(QStringLiteral("FileDialog_Save"));
    request.currentFolder = start.toLocalFile();
    request.currentName = options.suggestedFileName;
    for (const auto& [label, types] : options.fileTypeChoices) request.filters.push_back({label, Globs(types)});
    // The desktop's own chooser first.
    auto choosing = ChooseAsync(
        S::PortalFileChooser::SaveFileAsync(request), engine_, window_,
        QByteArrayLiteral("FileDialog { fileMode: FileDialog.SaveFile; options: FileDialog.DontConfirmOverwrite }"),
        properties);
    const Chosen picked = co_await std::move(choosing);
    QString chosen = picked.path;
    if (chosen.isEmpty()) co_return {};
    // A name typed without its type gets the one asked for.
    if (QFileInfo(chosen).suffix().isEmpty() && !suffix.isEmpty()) chosen += u'.' + suffix;
    const QFileInfo file(chosen);
    auto collision = S::CreationCollisionOption::OpenIfExists;
    // The desktop's chooser asked already for the name it gave; Qt's own is told not to ask.
    const bool askedByChooser = picked.byChooser && file.absoluteFilePath() == QFileInfo(picked.path).absoluteFilePath();
    // The chooser's question covers only the exact path it returned. If it gave "photo" and the
    // suffix made it "photo.jpg", nobody has asked about that file yet, so an existing one is
    // asked about here.
    if (!askedByChooser && file.exists()) {
        // Ask once, here.
        auto ask = Helpers::UIHelper::ShowMessageAsync(
            Text(QStringLiteral("FileDialog_ReplaceTitle")),
            Core::Resources::LocalizedStrings::Get(QStringLiteral("FileDialog_ReplaceMessage"),
                                                   QVariantList{file.fileName()}),
            Text(QStringLiteral("FileDialog_Replace")), Text(QStringLiteral("FileDialog_KeepBoth")),
            Text(QStringLiteral("FileDialog_Cancel")), Dialogs::ContentDialogButton::Close, std::nullopt);
        const auto answer = co_await std::move(ask);
        // Keeping both lets the storage find a free name, and replacing leaves OpenIfExists in
        // force. Every other answer, including closing the question, ends the save with an empty
        // pointer before anything is created.
        if (answer == Dialogs::ContentDialogResult::Secondary) collision = S::CreationCollisionOption::GenerateUniqueName;
        else if (answer != Dialogs::ContentDialogResult::Primary) co_return {};
    }
    const QString name = file.fileName();
    auto parent = S::StorageFolder::GetFolderFromPathAsync(file.absolutePath());
    const S::StorageFolderPtr folder = co_await std::move(parent);
    auto creating = folder->CreateFileAsync(name, collision);
    co_return co_await std::move(creating);
}

QCoro::Task<S::StorageFolderPtr> QuickFilePickers::PickSingleFolderAsync(const QString& suggestedStartFolder) {
    // The picker lives in this coroutine's frame, so it lasts until the awaited pick has ended.
    Controls::FolderDialogPicker picker(engine_, window_);
    auto pick = picker.PickSingleFolderAsync(StartFolder(suggestedStartFolder).toLocalFile(), QString());
    co_return co_await std::move(pick);
}

} // namespace Quorvel::BrightmereApp::Services
