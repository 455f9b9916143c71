/*
 * Checks files, folders, text access, deletion and named locks on a real directory tree in a
 * temporary home. Put and Get prepare and inspect files with plain Qt calls, so the storage
 * classes are judged from outside rather than by their own reading. Most asynchronous calls go
 * through WaitFor, which hands back the result or lets the failure through, and Outcome turns such
 * a failure into a string that tables can compare. The fixture gives its tests a folder on disk,
 * root_, and the storage object for it, folder_.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Exception.h"
#include "platform/Storage/NamedLock.h"
#include "platform/Storage/StorageErrors.h"
#include "platform/Storage/StorageItems.h"
#include "platform/WaitFor.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Storage;

namespace {

// Makes missing parent folders and cuts an existing file to the new content. The local QFile
// closes on return, so the content is written out before a caller uses the path. A failed open is
// recorded but does not end the test.
QString Put(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

// The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
// array.
QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Keeps the order of the listing, so comparing the result checks the sorting as well as the
// selection.
QStringList Names(const std::vector<StorageFilePtr>& files) {
    QStringList out;
    for (const auto& f : files) out << f->Name();
    return out;
}

// Hidden entries are included so that a leftover temporary file with a leading dot shows up too.
QStringList Everything(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The failure a call ends with: its type name and code, or "ok".
template <typename F>
QString Outcome(F&& call) {
    try {
        call();
        return "ok";
    } catch (const Exception& e) {
        // The cast to unsigned makes a negative code print as its eight hex digits, such as
        // 80070002, and a zero code as 00000000. Exceptions of other types are not caught here and
        // fail the test.
        return QStringLiteral("%1 %2").arg(e.TypeName()).arg(static_cast<quint32>(e.HResult()), 8, 16, QChar('0'));
    }
}

class StorageItemsTest : public Brightmere::Test::TempHomeTest {
protected:
    void SetUp() override {
        // The base must be set up first, because Home() is used in the next line.
        TempHomeTest::SetUp();
        root_ = Home().MakeDir("items");
        folder_ = StorageFolder::GetFolderFromPath(root_);
    }
    QString root_;
    StorageFolderPtr folder_;
};

} // namespace

TEST_F(StorageItemsTest, ItemsByPathAreCheckedAndTyped) {
    Put(root_ + "/file.jpg");
    // A pipe carries a picture's name but is neither a folder nor a regular file, so both lookups
    // must refuse it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root_ + "/pipe.jpg").constData(), 0600), 0);
    struct Case {
        QString path;
        QString asFolder, asFile;
    };
    const QString argument = "ArgumentException 00000000";
    const QString fileNotFound = "FileNotFoundException 80070002";
    // Both lookups run on the same path, which shows how the failure depends on what was asked
    // for. For a file asked for as a folder it is DirectoryNotFoundException, for a folder asked
    // for as a file FileNotFoundException. Relative and empty paths are refused as arguments,
    // before it matters whether something exists there.
    const Case cases[] = {
        {root_, "ok", fileNotFound},
        {root_ + "/./sub/..//", "ok", fileNotFound},
        {root_ + "/file.jpg", "DirectoryNotFoundException 80070003", "ok"},
        {root_ + "/pipe.jpg", "DirectoryNotFoundException 80070003", fileNotFound}, // never opened: it would block
        {root_ + "/missing", fileNotFound, fileNotFound},
        {root_ + "/file.jpg/below", "DirectoryNotFoundException 80070003", "DirectoryNotFoundException 80070003"},
        {"items/file.jpg", argument, argument},
        {"", argument, argument},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Outcome([&] { WaitFor(StorageFolder::GetFolderFromPathAsync(c.path)); }), c.asFolder)
            << c.path.toStdString();
        EXPECT_EQ(Outcome([&] { WaitFor(StorageFile::GetFileFromPathAsync(c.path)); }), c.asFile)
            << c.path.toStdString();
    }
    // The path is cleaned as text: "sub" does not exist, yet "/./sub/..//" after root_ comes down
    // to root_ itself.
    EXPECT_EQ(StorageFolder::GetFolderFromPath(root_ + "/./sub/..//")->Path(), root_);

    auto file = StorageFile::GetFileFromPath(root_ + "/file.jpg");
    EXPECT_EQ(file->Name(), "file.jpg");
    EXPECT_EQ(file->DisplayName(), "file");
    EXPECT_EQ(file->FileType(), ".jpg");
    // The constructor does not look at the disk, so neither this file nor the next has to exist. A
    // leading dot starts a name and not a type, which leaves ".hidden" with an empty one.
    // Otherwise the last dot counts and the case is kept: "archive.tar.GZ" gives ".GZ".
    EXPECT_EQ(StorageFile(root_ + "/.hidden").FileType(), "");
    EXPECT_EQ(StorageFile(root_ + "/archive.tar.GZ").FileType(), ".GZ");
    EXPECT_TRUE(folder_->Attributes() & FileAttributes::Directory);
    EXPECT_FALSE(file->Attributes() & FileAttributes::Directory);
    EXPECT_EQ(WaitFor(file->GetParentAsync())->Path(), root_);
}

TEST_F(StorageItemsTest, NamesFromOutsideCannotLeaveTheFolder) {
    // The bait lies one level above root_, where "../secret.txt" would lead if it were followed.
    Put(root_ + "/../secret.txt", "secret");
    for (const QString& name :
         {QString("../secret.txt"), QString(".."), QString("a/b"), QString(root_ + "/x"), QString("  "), QString("")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(WaitFor(folder_->GetFileAsync(name)), ArgumentException);
        EXPECT_THROW(WaitFor(folder_->GetFolderAsync(name)), ArgumentException);
        // Replacing and opening are the options that would succeed on a name that slipped through,
        // so a refusal here cannot come from a collision.
        EXPECT_THROW(WaitFor(folder_->CreateFileAsync(name, CreationCollisionOption::ReplaceExisting)),
                     ArgumentException);
        EXPECT_THROW(WaitFor(folder_->CreateFolderAsync(name, CreationCollisionOption::OpenIfExists)),
                     ArgumentException);
    }
    // The bait still has its content, and none of the refused calls left anything in the folder.
    EXPECT_EQ(Get(Home().Root() + "/secret.txt"), "secret");
    EXPECT_TRUE(Everything(root_).isEmpty());
}

TEST_F(StorageItemsTest, FileCreationOptions) {
    struct Case {
        const char* what;
        QString existing; // "file", "folder" or empty
        CreationCollisionOption option;
        QString outcome; // "ok" or the failure
        QString name;    // of the file handed back
        QByteArray content;
    };
    // The taken name is tried with each option, and a folder of that name with two of them.
    // Opening keeps "old", replacing leaves an empty file, and a folder in the way is never turned
    // into a file. The counter for unique names starts at 2, in front of the type.
    const Case cases[] = {
        {"new, fail if exists", "", CreationCollisionOption::FailIfExists, "ok", "a.jpg", ""},
        {"taken, fail if exists", "file", CreationCollisionOption::FailIfExists, "IOException 800700b7", "", ""},
        {"taken, open", "file", CreationCollisionOption::OpenIfExists, "ok", "a.jpg", "old"},
        {"new, open", "", CreationCollisionOption::OpenIfExists, "ok", "a.jpg", ""},
        {"a folder, open", "folder", CreationCollisionOption::OpenIfExists, "FileNotFoundException 80070002", "", ""},
        {"taken, replace", "file", CreationCollisionOption::ReplaceExisting, "ok", "a.jpg", ""},
        {"a folder, replace", "folder", CreationCollisionOption::ReplaceExisting, "IOException 8007010b", "", ""},
        {"taken, unique", "file", CreationCollisionOption::GenerateUniqueName, "ok", "a (2).jpg", ""},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty folder. folder_ stays usable after its directory was
        // removed and made again.
        QDir(root_).removeRecursively();
        QDir().mkpath(root_);
        if (c.existing == "file") Put(root_ + "/a.jpg", "old");
        if (c.existing == "folder") QDir().mkpath(root_ + "/a.jpg");
        StorageFilePtr made;
        EXPECT_EQ(Outcome([&] { made = WaitFor(folder_->CreateFileAsync("a.jpg", c.option)); }), c.outcome) << c.what;
        // A refused creation leaves the pointer null, and there is nothing more to compare.
        if (!made) continue;
        EXPECT_EQ(made->Name(), c.name) << c.what;
        EXPECT_EQ(Get(made->Path()), c.content) << c.what;
        // Holds for the unique-name case alone: the file that already had the name must keep its
        // content.
        if (c.existing == "file" && c.name != "a.jpg") {
            EXPECT_EQ(Get(root_ + "/a.jpg"), "old") << c.what;
        }
        EXPECT_FALSE(Everything(root_).join(",").contains(".tmp")) << c.what;
    }
    // Unique names count up and keep the type.
    for (int i = 0; i < 2; ++i) WaitFor(folder_->CreateFileAsync("noext", CreationCollisionOption::GenerateUniqueName));
    // The first call takes "noext" itself. The second puts the counter at the end, as there is no
    // type to put it before.
    EXPECT_TRUE(QFile::exists(root_ + "/noext (2)"));
}

// A name is taken as it stands, whatever it holds: "%1" and the like are no placeholders.
TEST_F(StorageItemsTest, UniqueNamesKeepPercentSigns) {
    struct Case {
        QString name;
        QString second; // the name the second one of that name gets
    };
    // Filling a pattern in several steps could take the digits after a percent sign in the name
    // for a place to fill. "%1 %2.%3" splits at its last dot into "%1 %2" and ".%3", so the
    // counter lands between them: "%1 %2 (2).%3".
    const Case cases[] = {
        {"100%1.jpg", "100%1 (2).jpg"},
        {"%1 %2.%3", "%1 %2 (2).%3"},
        {"50%", "50% (2)"},
        {"a%2b.jpg", "a%2b (2).jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QDir(root_).removeRecursively();
        QDir().mkpath(root_ + "/copies");
        // This first file takes the name as it is, and it is also the source of the copies below.
        WaitFor(folder_->CreateFileAsync(c.name, CreationCollisionOption::GenerateUniqueName));
        EXPECT_EQ(WaitFor(folder_->CreateFileAsync(c.name, CreationCollisionOption::GenerateUniqueName))
                      ->Name()
                      .toStdString(),
                  c.second.toStdString());

        const auto copies = StorageFolder::GetFolderFromPath(root_ + "/copies");
        const auto original = StorageFile::GetFileFromPath(root_ + "/" + c.name);
        // Copies go into a folder of their own, so the first one finds the name free and the
        // second has to count.
        WaitFor(original->CopyAsync(*copies, c.name, NameCollisionOption::GenerateUniqueName));
        EXPECT_EQ(WaitFor(original->CopyAsync(*copies, c.name, NameCollisionOption::GenerateUniqueName))
                      ->Name()
                      .toStdString(),
                  c.second.toStdString());

        // The suffix keeps the folder clear of the files already made from the name. A folder name
        // is not split at a dot: "100%1.jpg_dir" becomes "100%1.jpg_dir (2)".
        const QString folderName = c.name + "_dir";
        WaitFor(folder_->CreateFolderAsync(folderName, CreationCollisionOption::GenerateUniqueName));
        EXPECT_EQ(WaitFor(folder_->CreateFolderAsync(folderName, CreationCollisionOption::GenerateUniqueName))
                      ->Name()
                      .toStdString(),
                  (folderName + " (2)").toStdString());
    }
}

TEST_F(StorageItemsTest, FolderCreationOptions) {
    // The file inside tells opening from replacing: it must outlive OpenIfExists and be gone after
    // ReplaceExisting.
    Put(root_ + "/Bing/old.jpg");
    EXPECT_EQ(WaitFor(folder_->CreateFolderAsync("Bing", CreationCollisionOption::OpenIfExists))->Path(),
              root_ + "/Bing");
    EXPECT_TRUE(QFile::exists(root_ + "/Bing/old.jpg"));
    EXPECT_EQ(Outcome([&] { WaitFor(folder_->CreateFolderAsync("Bing", CreationCollisionOption::FailIfExists)); }),
              "IOException 800700b7");
    EXPECT_EQ(WaitFor(folder_->CreateFolderAsync("Bing", CreationCollisionOption::GenerateUniqueName))->Name(),
              "Bing (2)");
    WaitFor(folder_->CreateFolderAsync("Bing", CreationCollisionOption::ReplaceExisting));
    EXPECT_TRUE(Everything(root_ + "/Bing").isEmpty());
    Put(root_ + "/plain");
    // A plain file of that name is no folder to open, so the call fails and does not replace it.
    EXPECT_EQ(Outcome([&] { WaitFor(folder_->CreateFolderAsync("plain", CreationCollisionOption::OpenIfExists)); }),
              "DirectoryNotFoundException 80070003");
}

TEST_F(StorageItemsTest, ListingsAndQueries) {
    for (const char* n : {"img10.jpg", "img2.JPG", "img1.jpg", "Img3.jpeg", "notes.txt", ".hidden.jpg", "jpg"})
        Put(root_ + "/" + n);
    // A folder whose name ends like a picture's must stay out of the file listings.
    QDir().mkpath(root_ + "/folder.jpg");
    // Digits compare as numbers, so img2 comes before img10, and case is ignored both in the order
    // and in the type filter. The file "jpg" has no type and does not match.
    EXPECT_EQ(Names(WaitFor(folder_->QueryFilesAsync({".jpg", ".jpeg"}))),
              (QStringList{"img1.jpg", "img2.JPG", "Img3.jpeg", "img10.jpg"}));
    EXPECT_EQ(Names(WaitFor(folder_->QueryFilesAsync({"*"}))),
              (QStringList{"img1.jpg", "img2.JPG", "Img3.jpeg", "img10.jpg", "jpg", "notes.txt"}));
    // An empty filter matches nothing, whereas "*" matches any file that is not hidden.
    EXPECT_TRUE(WaitFor(folder_->QueryFilesAsync({})).empty());
    // The plain listing holds every file, hidden ones too, and no folder.
    EXPECT_EQ(Names(WaitFor(folder_->GetFilesAsync())),
              (QStringList{".hidden.jpg", "img1.jpg", "img2.JPG", "Img3.jpeg", "img10.jpg", "jpg", "notes.txt"}));

    // Folders below: by name at any depth, hidden ones and links left out.
    for (const char* d : {"deep/b2", "deep/b10/c", "deep/a", "deep/.git/objects", "deep/b10/.cache"})
        QDir().mkpath(root_ + "/" + d);
    // The link points back to an ancestor of its own folder. Following it would list the same
    // folders again below "a/loop".
    QFile::link(root_ + "/deep", root_ + "/deep/a/loop");
    auto query = StorageFolder::GetFolderFromPath(root_ + "/deep")->CreateDeepFolderQuery();
    // Counted are a, b2, b10 and b10/c, without .git, .cache and whatever lies below .git.
    EXPECT_EQ(WaitFor(query->GetItemCountAsync()), 4u);
    QStringList names;
    for (const auto& f : WaitFor(query->GetFoldersAsync())) names << QDir(root_ + "/deep").relativeFilePath(f->Path());
    EXPECT_EQ(names, (QStringList{"a", "b2", "b10", "b10/c"}));
    // The arguments are the start index and the largest count: index 2 of a, b2, b10, b10/c is
    // b10. A start beyond the end gives an empty list and no failure.
    auto one = WaitFor(query->GetFoldersAsync(2, 1));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->Name(), "b10");
    EXPECT_TRUE(WaitFor(query->GetFoldersAsync(9, 1)).empty());
    // The listing is kept: a folder made later is not in this query, but in a new one.
    QDir().mkpath(root_ + "/deep/later");
    EXPECT_EQ(WaitFor(query->GetItemCountAsync()), 4u);
    EXPECT_EQ(WaitFor(StorageFolder(root_ + "/deep").CreateDeepFolderQuery()->GetItemCountAsync()), 5u);

    // Making a query for a missing folder succeeds; the failure comes when its result is asked
    // for.
    auto gone = StorageFolder(root_ + "/gone").CreateDeepFolderQuery();
    EXPECT_THROW(WaitFor(gone->GetItemCountAsync()), FileNotFoundException);
    EXPECT_THROW(WaitFor(StorageFolder(root_ + "/gone").QueryFilesAsync({"*"})), FileNotFoundException);
}

TEST_F(StorageItemsTest, IdsNameAFileWithinItsFolder) {
    const QString a = Put(root_ + "/one/pic.jpg"), b = Put(root_ + "/two/pic.jpg");
    const QString idA = StorageFile(a).FolderRelativeId();
    // The id ends in a backslash and the file name. The part before it must tell folders apart,
    // since the two files here have the same name.
    EXPECT_TRUE(idA.endsWith("\\pic.jpg"));
    EXPECT_EQ(idA, WaitFor(StorageFile::GetFileFromPathAsync(a))->FolderRelativeId()); // the same every time
    EXPECT_NE(idA, StorageFile(b).FolderRelativeId());
    EXPECT_EQ(
        StorageFolder(root_ + "/one").FolderRelativeId().section('\\', 0, 0),
        StorageFolder(root_ + "/two").FolderRelativeId().section('\\', 0, 0)); // siblings share their folder's key
}

TEST_F(StorageItemsTest, TextAndWholeFileWrites) {
    const QString path = Put(root_ + "/Settings.dat", "");
    auto file = StorageFile::GetFileFromPath(path);
    WaitFor(FileIO::AppendTextAsync(*file, ";a"));
    WaitFor(FileIO::AppendTextAsync(*file, ";é"));
    EXPECT_EQ(Get(path), QByteArray(";a;\xC3\xA9"));
    EXPECT_EQ(WaitFor(FileIO::ReadTextAsync(*file)), ";a;é");
    // Appending does not create a missing file.
    EXPECT_THROW(WaitFor(FileIO::AppendTextAsync(StorageFile(root_ + "/missing.dat"), "x")), FileNotFoundException);

    struct Case {
        QByteArray bytes;
        UnicodeEncoding asked;
        QString text;
    };
    // A byte order mark wins over the encoding asked for and is not part of the text: FF FE makes
    // the second case UTF-16LE although UTF-8 was asked for. Without a mark the argument decides,
    // as in the third case. The explicit lengths are needed because the literals contain zero
    // bytes.
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBFhi"), UnicodeEncoding::Utf8, "hi"},
        {QByteArray("\xFF\xFEh\0i\0", 6), UnicodeEncoding::Utf8, "hi"}, // the mark decides
        {QByteArray("\0h\0i", 4), UnicodeEncoding::Utf16BE, "hi"},
        {QByteArray(), UnicodeEncoding::Utf8, ""},
    };
    for (const auto& c : cases) {
        // The same file object is read after each rewrite, so the text has to come from the disk
        // every time.
        Put(path, c.bytes);
        EXPECT_EQ(WaitFor(FileIO::ReadTextAsync(*file, c.asked)), c.text);
    }
    Put(path, "");
    WaitFor(FileIO::AppendTextAsync(*file, "hi", UnicodeEncoding::Utf16LE));
    // Four bytes for two letters: appending to an empty file adds no byte order mark.
    EXPECT_EQ(Get(path), QByteArray("h\0i\0", 4));

    // A whole-file write swaps the new content in and keeps the permissions.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    WaitFor(FileIO::WriteBufferAsync(*file, "replaced"));
    EXPECT_EQ(Get(path), "replaced");
    // Qt also reports the rights of the current user in bits of their own. The mask leaves owner,
    // group and other, so the comparison can be exact.
    const auto modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & modeBits, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Everything(root_), QStringList{"Settings.dat"});
    EXPECT_EQ(WaitFor(StreamReference(path).ReadAllAsync()), "replaced");
}

// Every descriptor a failed read or copy opened is closed again, and a copy's
// temporary file goes. The process's memory file is a regular file whose
// reading fails once it is open.
TEST_F(StorageItemsTest, FailuresLeaveNoDescriptorOpen) {
    // Descriptors of the files these calls open (threads of the pool may open
    // descriptors of their own meanwhile).
    const QString memory = QFileInfo("/proc/self/mem").canonicalFilePath();
    // The links under /proc/self/fd show the real path, which is why the memory file was resolved
    // to its canonical form for the comparison. The prefix test also catches a file that was
    // removed while open, because its link target only gets a suffix.
    const auto openDescriptors = [&] {
        int count = 0;
        for (const QFileInfo& fd :
             QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = fd.symLinkTarget();
            if (target == memory || target.startsWith(root_ + "/")) ++count;
        }
        return count;
    };
    const StorageFile unreadable("/proc/self/mem");
    const QString warm = Put(root_ + "/warm.txt");
    WaitFor(StorageFile(warm).CopyAsync(*folder_, "warm copy.txt", NameCollisionOption::ReplaceExisting));
    // A successful copy must have closed its files too, so the count starts from zero.
    ASSERT_EQ(openDescriptors(), 0);
    // Repeating makes a leak add up: one descriptor lost per call would leave 15 open after the
    // five rounds.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Outcome([&] { WaitFor(FileIO::ReadBufferAsync(unreadable)); }), "IOException 8007045d");
        EXPECT_EQ(Outcome([&] { WaitFor(FileIO::ReadTextAsync(unreadable)); }), "IOException 8007045d");
        EXPECT_EQ(
            Outcome([&] { WaitFor(unreadable.CopyAsync(*folder_, "copy.bin", NameCollisionOption::ReplaceExisting)); }),
            "IOException 8007045d");
    }
    EXPECT_EQ(openDescriptors(), 0);
    // Neither the target "copy.bin" nor a temporary file is left, just the two files from the
    // successful copy.
    EXPECT_EQ(Everything(root_), (QStringList{"warm copy.txt", "warm.txt"}));
}

TEST_F(StorageItemsTest, DeletionGoesToTheTrashUnlessPermanent) {
    const QString a = Put(root_ + "/a.jpg", "a"), b = Put(root_ + "/sub/b.jpg", "b");
    // Without an argument the file moves to the trash below the data folder, and its content stays
    // readable there.
    WaitFor(StorageFile(a).DeleteAsync());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(Get(Home().DataHome() + "/Trash/files/a.jpg"), "a");
    WaitFor(StorageFolder(root_ + "/sub").DeleteAsync(StorageDeleteOption::PermanentDelete));
    EXPECT_FALSE(QFileInfo::exists(root_ + "/sub"));
    EXPECT_FALSE(QFileInfo::exists(Home().DataHome() + "/Trash/files/sub"));
    // The file went with its folder, so a second deletion finds nothing and says so.
    EXPECT_THROW(WaitFor(StorageFile(b).DeleteAsync(StorageDeleteOption::PermanentDelete)), FileNotFoundException);
    // A link is deleted, not what it points to.
    const QString target = Put(Home().Root() + "/kept.jpg", "kept");
    QFile::link(target, root_ + "/link.jpg");
    WaitFor(StorageFile(root_ + "/link.jpg").DeleteAsync(StorageDeleteOption::PermanentDelete));
    EXPECT_EQ(Get(target), "kept");
}

TEST_F(StorageItemsTest, NamedLocksKeepTheirSlotsAndAreNotInherited) {
    {
        NamedLock first("QUORVEL-pool", 2), later("QUORVEL-pool", 5);
        // The lock that came first under the name sets the number of slots; the 5 asked for later
        // has no effect.
        EXPECT_EQ(later.Slots(), 2);
        EXPECT_TRUE(first.TryAcquire());
        EXPECT_TRUE(later.TryAcquire());
        // Both slots are taken, one by each object, so a third attempt fails at once and does not
        // wait.
        EXPECT_FALSE(first.TryAcquire());
        EXPECT_TRUE(first.Release());
        // With nothing held any more, Release returns false.
        EXPECT_FALSE(first.Release());
        EXPECT_TRUE(first.TryAcquire());
        EXPECT_EQ(first.Held(), 1);
        // Closing gives back the slot still held, so the other object can take its second one.
        // After that a call on the closed object throws, which keeps it apart from a lock that is
        // merely busy.
        first.Close();
        EXPECT_TRUE(later.TryAcquire());
        EXPECT_THROW(first.TryAcquire(), ObjectDisposedException);
        EXPECT_THROW(first.Release(), ObjectDisposedException);
    }
    NamedLock none("QUORVEL-none", 0);
    EXPECT_FALSE(none.TryAcquire());

    // The runtime folder removed under a lock in use (a clean-up of a long
    // session): the lock still works, in a folder made again for the user only.
    {
        NamedLock kept("QUORVEL-kept", 1), rival("QUORVEL-kept", 1);
        const QString runtime = Home().RuntimeDir() + QStringLiteral("/brightmere");
        // Both objects exist before the folder goes, so the first acquisition has to make it again
        // and the rival must find the same one.
        ASSERT_TRUE(QDir(runtime).removeRecursively());
        ASSERT_TRUE(kept.TryAcquire());
        EXPECT_FALSE(rival.TryAcquire()) << "both holders meet in the new folder";
        EXPECT_EQ(QFileInfo(runtime).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        EXPECT_TRUE(kept.Release());
        EXPECT_TRUE(rival.TryAcquire());
    }

    // A program started while the lock is held does not keep it after its release.
    NamedLock mine("QUORVEL-img-local-provider", 1), other("QUORVEL-img-local-provider", 1);
    ASSERT_TRUE(mine.TryAcquire());
    QProcess child;
    // The child outlives the release below. A lock descriptor inherited by it would keep the slot
    // taken, and the other object could not get it.
    child.start("sleep", {"60"});
    ASSERT_TRUE(child.waitForStarted(30000));
    EXPECT_TRUE(mine.Release());
    EXPECT_TRUE(other.TryAcquire());
    child.kill();
    child.waitForFinished(30000);
}
