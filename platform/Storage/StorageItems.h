#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorvel::BrightmereApp::Platform::Storage {

// Files and folders as the program sees them: an item is an absolute path that
// named an existing file or folder when the item was obtained. Items keep no
// copy of what they describe; every property read goes to the file system.
// Every name handed to a folder passes ValidateItemName first, so an
// operation never reaches outside the folder it is asked on.

enum class CreationCollisionOption { GenerateUniqueName = 0, ReplaceExisting = 1, FailIfExists = 2, OpenIfExists = 3 };
enum class NameCollisionOption { GenerateUniqueName = 0, ReplaceExisting = 1, FailIfExists = 2 };
enum class StorageDeleteOption { Default = 0, PermanentDelete = 1 };
enum class StorageItemTypes { None = 0, File = 1, Folder = 2 };
enum class UnicodeEncoding { Utf8 = 0, Utf16LE = 1, Utf16BE = 2 };

namespace FileAttributes {
inline constexpr std::uint32_t Normal = 0;
inline constexpr std::uint32_t ReadOnly = 1;
inline constexpr std::uint32_t Directory = 16;
// A placeholder whose content lives with a cloud provider. Linux file systems
// have no such files, so the flag is never set here.
inline constexpr std::uint32_t LocallyIncomplete = 512;
} // namespace FileAttributes

class StorageFile;
class StorageFolder;
class IStorageItem;
class FolderQuery;
using StorageFilePtr = std::shared_ptr<StorageFile>;
using StorageFolderPtr = std::shared_ptr<StorageFolder>;
using IStorageItemPtr = std::shared_ptr<IStorageItem>;

class IStorageItem {
public:
    virtual ~IStorageItem() = default;
    const QString& Path() const { return path_; }
    QString Name() const;
    virtual QString DisplayName() const = 0;
    // Identifies the item among the items of its folder: a key of the folder's
    // path, "\" and the item's name. Stable across runs.
    QString FolderRelativeId() const;
    std::uint32_t Attributes() const;
    virtual StorageItemTypes ItemType() const = 0;
    bool IsOfType(StorageItemTypes type) const { return ItemType() == type; }
    // Default moves the item to the trash (deleting it when there is no trash
    // for it); PermanentDelete deletes it, a folder with all it holds. A missing
    // item fails with FileNotFoundException.
    QCoro::Task<> DeleteAsync(StorageDeleteOption option = StorageDeleteOption::Default) const;

protected:
    explicit IStorageItem(QString path);

private:
    QString path_;
};

class StorageFolder final : public IStorageItem {
public:
    // Over a path known to be an existing folder; the factories check it.
    explicit StorageFolder(QString absolutePath) : IStorageItem(std::move(absolutePath)) {}

    // The folder at an absolute path. Fails with ArgumentException for a path
    // that is empty or not absolute, FileNotFoundException or
    // DirectoryNotFoundException when no folder is there, and
    // UnauthorizedAccessException when it may not be listed.
    static QCoro::Task<StorageFolderPtr> GetFolderFromPathAsync(const QString& path);
    static StorageFolderPtr GetFolderFromPath(const QString& path);

    QString DisplayName() const override { return Name(); }
    StorageItemTypes ItemType() const override { return StorageItemTypes::Folder; }

    QCoro::Task<StorageFolderPtr> GetFolderAsync(const QString& name) const;
    QCoro::Task<StorageFilePtr> GetFileAsync(const QString& name) const;
    // Every file directly in the folder (hidden ones included), by name.
    QCoro::Task<std::vector<StorageFilePtr>> GetFilesAsync() const;
    QCoro::Task<StorageFolderPtr> CreateFolderAsync(const QString& desiredName, CreationCollisionOption option) const;
    // ReplaceExisting gives an empty file in place of an existing one (swapped
    // in by a rename, so a reader of the old file keeps reading it).
    QCoro::Task<StorageFilePtr> CreateFileAsync(const QString& desiredName, CreationCollisionOption option) const;

    // All folders below this one, at any depth, ordered by name. Hidden folders
    // and links to folders are left out with all they hold, so every folder is
    // listed once. Listed when first asked, then kept by the query.
    std::shared_ptr<FolderQuery> CreateDeepFolderQuery() const;
    // The files directly in the folder whose type is one of fileTypes (".jpg",
    // any letter case; "*" for every type), hidden files left out, in natural
    // name order ("img2" before "img10").
    QCoro::Task<std::vector<StorageFilePtr>> QueryFilesAsync(const QStringList& fileTypes) const;
};

class FolderQuery : public std::enable_shared_from_this<FolderQuery> {
public:
    explicit FolderQuery(QString root) : root_(std::move(root)) {}
    QCoro::Task<std::uint32_t> GetItemCountAsync();
    QCoro::Task<std::vector<StorageFolderPtr>> GetFoldersAsync(std::uint32_t start, std::uint32_t count);
    QCoro::Task<std::vector<StorageFolderPtr>> GetFoldersAsync();

private:
    QCoro::Task<std::shared_ptr<const std::vector<QString>>> ListAsync();
    QString root_;
    std::shared_ptr<const std::vector<QString>> listed_;
};

class StorageFile final : public IStorageItem {
public:
    explicit StorageFile(QString absolutePath) : IStorageItem(std::move(absolutePath)) {}

    // The regular file at an absolute path; failures as for folders.
    static QCoro::Task<StorageFilePtr> GetFileFromPathAsync(const QString& path);
    static StorageFilePtr GetFileFromPath(const QString& path);

    // The name without its type.
    QString DisplayName() const override;
    // The type with its dot (".jpg"), as the name spells it; empty when none.
    QString FileType() const;
    StorageItemTypes ItemType() const override { return StorageItemTypes::File; }
    QCoro::Task<StorageFolderPtr> GetParentAsync() const;

    // Copies the file into destination under desiredName. The copy is written
    // to a temporary file there and then given its name: ReplaceExisting
    // replaces a file of that name (and nothing else), FailIfExists fails with
    // an IOException (AlreadyExists) when the name is taken, GenerateUniqueName
    // takes "name (2).type" and so on. Nothing is left behind on failure.
    QCoro::Task<StorageFilePtr> CopyAsync(const StorageFolder& destination, const QString& desiredName,
                                          NameCollisionOption option) const;
    // Gives the file another name in its folder. Never replaces a file: a
    // taken name fails with an IOException (AlreadyExists).
    QCoro::Task<StorageFilePtr> RenameAsync(const QString& desiredName) const;
};

// Whole-file reads and writes.
class FileIO {
public:
    static QCoro::Task<QByteArray> ReadBufferAsync(const StorageFile& file);
    // A byte-order mark, when there is one, decides the encoding.
    static QCoro::Task<QString> ReadTextAsync(const StorageFile& file,
                                              UnicodeEncoding encoding = UnicodeEncoding::Utf8);
    // Appends the text, without a byte-order mark; the file must exist.
    static QCoro::Task<> AppendTextAsync(const StorageFile& file, const QString& contents,
                                         UnicodeEncoding encoding = UnicodeEncoding::Utf8);
    // Replaces the content through a temporary file and a rename.
    static QCoro::Task<> WriteBufferAsync(const StorageFile& file, const QByteArray& bytes);
};

// A reference to a file's content, opened only when asked.
class StreamReference {
public:
    explicit StreamReference(QString path) : path_(std::move(path)) {}
    const QString& Path() const { return path_; }
    // The content for reading; fails as opening the file fails.
    QCoro::Task<QByteArray> ReadAllAsync() const;

private:
    QString path_;
};

// Deferred updates: files here are written directly, so there is nothing to
// defer and every update is complete at once.
enum class FileUpdateStatus {
    Incomplete = 0,
    Complete = 1,
    UserInputNeeded = 2,
    CurrentlyUnavailable = 3,
    Failed = 4,
    CompleteAndRenamed = 5
};
class CachedFileManager {
public:
    static void DeferUpdates(const StorageFile&) {}
    static QCoro::Task<FileUpdateStatus> CompleteUpdatesAsync(const StorageFile&) {
        co_return FileUpdateStatus::Complete;
    }
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
