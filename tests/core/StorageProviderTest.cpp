#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include "core/Storage/NaturalStringComparer.h"
#include "core/Storage/StorageHelper.h"
#include "core/Storage/WindowsStorageProvider.h"
#include "platform/Exception.h"
#include "platform/Storage/StorageItems.h"
#include "platform/WaitFor.h"
#include "tests/core/StorageTestSupport.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestChild.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::WriteFile;
using Core::Storage::FolderMap;
using Core::Storage::IFilePtr;
using Core::Storage::NaturalStringComparer;
using Core::Storage::WindowsStorageProvider;
namespace S = Platform::Storage;

namespace {

const QStringList kPictureTypes{".jpg", ".jpeg", ".png"};
constexpr uid_t kNobody = 65534;

// The id the storage layer gives the file at a path.
QString IdOf(const QString& path) { return S::StorageFile(path).FolderRelativeId(); }
QString FolderIdOf(const QString& path) { return S::StorageFolder(path).FolderRelativeId(); }

class StorageProviderTest : public Brightmere::Test::TempHomeTest {
protected:
    // A folder under the temporary home holding the named files.
    QString Folder(const QString& relative, const QStringList& files = {}) {
        const QString path = Home().MakeDir(relative);
        for (const QString& f : files) WriteFile(path + "/" + f);
        return path;
    }
    static FolderMap MapOf(const QStringList& paths) {
        FolderMap map;
        for (const QString& p : paths) map.insert("$v1-" + p, p);
        return map;
    }
    static QString Rel(const IFilePtr& file, const QString& base) {
        return file ? QDir(base).relativeFilePath(file->Path()) : QString("<none>");
    }
    IFilePtr Next(WindowsStorageProvider& p, const FolderMap& map, const QString& folderId, const QString& fileId) {
        return Platform::WaitFor(p.GetNextFileByOrderAsync(&map, folderId, fileId, kPictureTypes));
    }
    IFilePtr Random(WindowsStorageProvider& p, FolderMap* map, const QString& current) {
        return Platform::WaitFor(p.GetNextRandomFileAsync(map, current, kPictureTypes));
    }
};

} // namespace

TEST(NaturalStringComparerTest, DigitsCompareAsNumbers) {
    struct Case {
        QString x, y;
        int expected;
    };
    const Case cases[] = {
        {"img9", "img10", -1},     {"img10", "img9", 1},     {"img2.jpg", "img10.jpg", -1},
        {"photo2", "photo10", -1}, {"a10.jpg", "a3.jpg", 1}, {"same", "same", 0},
        {"b", "a100", 1},          {"any", QString(), 0},    {QString(), "any", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NaturalStringComparer::Compare(c.x, c.y), c.expected)
            << c.x.toStdString() << " vs " << c.y.toStdString();
}

TEST(StorageRandomIndexTest, StaysInItsRangeAndRefusesAnEmptyOne) {
    EXPECT_EQ(WindowsStorageProvider::GetRandomIndex(3, 4), 3u);
    QSet<std::uint32_t> seen;
    for (int i = 0; i < 400; ++i) {
        const auto r = WindowsStorageProvider::GetRandomIndex(10, 15);
        ASSERT_GE(r, 10u);
        ASSERT_LT(r, 15u);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 5);
    try {
        WindowsStorageProvider::GetRandomIndex(5, 5);
        ADD_FAILURE();
    } catch (const Platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid random range! (from inclusive: 5, to exclusive: 5)");
    }
}

TEST_F(StorageProviderTest, OrderedChoiceFollowsNaturalNameOrder) {
    const QString a = Folder("pics/a", {"a2.jpg", "a10.jpg", "b.jpg", "notes.txt", ".hidden.jpg"});
    const QString b = Folder("pics/b", {"c1.png", "c2.JPG"});
    const QString only = Folder("pics/only", {"x.jpg"});
    struct Case {
        const char* name;
        QStringList folders;
        QString currentFolder, currentFile;
        QString expected;
    };
    const Case cases[] = {
        {"nothing shown yet: first file", {a, b}, {}, {}, "a/a2.jpg"},
        {"img2 before img10", {a}, FolderIdOf(a), IdOf(a + "/a2.jpg"), "a/a10.jpg"},
        {"then the rest", {a}, FolderIdOf(a), IdOf(a + "/a10.jpg"), "a/b.jpg"},
        {"deleted current: the next by natural order", {a}, FolderIdOf(a), IdOf(a + "/a3.jpg"), "a/a10.jpg"},
        {"end of a folder: the next folder", {a, b}, FolderIdOf(a), IdOf(a + "/b.jpg"), "b/c1.png"},
        {"letter case of types does not matter", {a, b}, FolderIdOf(b), IdOf(b + "/c1.png"), "b/c2.JPG"},
        {"end of the last folder: back to the first", {a, b}, FolderIdOf(b), IdOf(b + "/c2.JPG"), "a/a2.jpg"},
        {"a folder known only by name", {a, b}, "ELSEWHERE\\b", IdOf(b + "/c1.png"), "b/c2.JPG"},
        {"a file known only by name", {a}, FolderIdOf(a), "OLDID\\A10.JPG", "a/b.jpg"},
        {"unknown folder: from the first folder", {a, b}, "nowhere", {}, "a/a2.jpg"},
        {"the only file comes back", {only}, FolderIdOf(only), IdOf(only + "/x.jpg"), "only/x.jpg"},
    };
    WindowsStorageProvider provider(false);
    for (const auto& c : cases) {
        auto file = Next(provider, MapOf(c.folders), c.currentFolder, c.currentFile);
        EXPECT_EQ(Rel(file, Home().Root() + "/pics"), c.expected) << c.name;
    }
}

TEST_F(StorageProviderTest, OrderedChoiceWalksEveryFileOnceWithSubfolders) {
    const QString root = Folder("pics/root", {"r1.jpg", "r2.jpg"});
    Folder("pics/root/sub10", {"s.jpg"});
    Folder("pics/root/sub2", {"t1.jpg", "t2.jpg"});
    Folder("pics/root/.cache", {"hidden.jpg"});
    Folder("pics/root/empty");
    // The same folder twice, once directly and once through the root: visited once.
    FolderMap map = MapOf({root, root + "/sub2"});
    QFile::link(root, root + "/sub2/loop"); // a link back up must not trap the walk

    WindowsStorageProvider provider(true);
    QStringList seen;
    QString folderId, fileId;
    for (int i = 0; i < 6; ++i) {
        auto file = Next(provider, map, folderId, fileId);
        ASSERT_TRUE(file);
        seen << Rel(file, root);
        ASSERT_TRUE(file->ParentFolder());
        folderId = file->ParentFolder()->FolderRelativeId();
        fileId = file->FolderRelativeId();
    }
    // Subfolders follow their folder in name order ("sub10" before "sub2").
    EXPECT_EQ(seen, (QStringList{"r1.jpg", "r2.jpg", "sub10/s.jpg", "sub2/t1.jpg", "sub2/t2.jpg", "r1.jpg"}));
}

TEST_F(StorageProviderTest, OrderedChoiceStopsOnFoldersWithoutFiles) {
    const QString empty = Folder("pics/empty", {"readme.txt"});
    const QString file = WriteFile(Home().Root() + "/pics/not-a-folder.jpg");
    WindowsStorageProvider provider(true);
    // Folders that exist but hold no picture: no file, after one round.
    EXPECT_FALSE(Next(provider, MapOf({empty}), {}, {}));
    EXPECT_FALSE(Next(provider, MapOf({empty, empty + "/../empty"}), FolderIdOf(empty), "X\\gone.jpg"));

    // Nothing that resolves: the Pictures folder stands in; when it is missing
    // too, the request fails.
    const FolderMap unresolved = MapOf({Home().Root() + "/gone", file});
    EXPECT_ANY_THROW(Next(provider, unresolved, {}, {}));
    Folder("home/Pictures", {"p.jpg"});
    EXPECT_EQ(Rel(Next(provider, unresolved, {}, {}), Home().Home()), "Pictures/p.jpg");
    EXPECT_EQ(Rel(Next(provider, FolderMap{}, {}, {}), Home().Home()), "Pictures/p.jpg");

    EXPECT_THROW(Platform::WaitFor(provider.GetNextFileByOrderAsync(nullptr, {}, {}, kPictureTypes)),
                 Platform::ArgumentNullException);
}

TEST_F(StorageProviderTest, RandomChoiceNeverRepeatsTheFileShownLast) {
    const QString a = Folder("pics/a", {"x.jpg", "y.jpg"});
    WindowsStorageProvider provider(false);
    for (int i = 0; i < 30; ++i) {
        FolderMap map = MapOf({a});
        auto file = Random(provider, &map, IdOf(a + "/x.jpg"));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Name(), "y.jpg");
        EXPECT_FALSE(file->ParentFolder());
        EXPECT_EQ(map.size(), 1u);
    }
    // Every file gets its turn.
    Folder("pics/a", {"z.jpg"});
    QSet<QString> names;
    for (int i = 0; i < 80; ++i) {
        FolderMap map = MapOf({a});
        names.insert(Random(provider, &map, {})->Name());
    }
    EXPECT_EQ(names, (QSet<QString>{"x.jpg", "y.jpg", "z.jpg"}));
}

TEST_F(StorageProviderTest, RandomChoiceEndsWithNoFileWhenNothingQualifies) {
    const QString only = Folder("pics/only", {"x.jpg"});
    const QString empty = Folder("pics/empty", {"notes.txt"});
    const QString deep = Folder("pics/deep");
    Folder("pics/deep/a/b/c", {"only-here.jpg"});
    QFile::link(deep, deep + "/a/loop");
    const QString notAFolder = WriteFile(Home().Root() + "/pics/file.jpg");
    struct Case {
        const char* name;
        bool recursive;
        QStringList folders;
        QString current;
        QString expected; // relative to pics, or <none>
        std::size_t entriesLeft;
    };
    const Case cases[] = {
        {"the only file is the one shown last", false, {only}, IdOf(only + "/x.jpg"), "<none>", 0},
        {"a folder without pictures", true, {empty}, {}, "<none>", 0},
        {"missing and non-folder entries", false, {Home().Root() + "/gone", notAFolder}, {}, "<none>", 0},
        {"files only below, subfolders off", false, {deep}, {}, "<none>", 0},
        {"files only below, subfolders on (with a loop)", true, {deep}, {}, "deep/a/b/c/only-here.jpg", 1},
        {"nothing but the shown file, deep down",
         true,
         {empty, deep},
         IdOf(deep + "/a/b/c/only-here.jpg"),
         "<none>",
         0},
    };
    for (const auto& c : cases) {
        WindowsStorageProvider provider(c.recursive);
        FolderMap map = MapOf(c.folders);
        auto file = Random(provider, &map, c.current);
        EXPECT_EQ(Rel(file, Home().Root() + "/pics"), c.expected) << c.name;
        EXPECT_EQ(map.size(), c.entriesLeft) << c.name;
    }
}

TEST_F(StorageProviderTest, RandomChoiceFallsBackToThePicturesFolder) {
    WindowsStorageProvider provider(false);
    FolderMap map;
    EXPECT_ANY_THROW(Random(provider, &map, {})); // no Pictures folder at all: a clear failure

    Folder("home/Pictures", {"p.jpg"});
    map = FolderMap{};
    auto file = Random(provider, &map, {});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Name(), "p.jpg");
    EXPECT_EQ(map.keys(), (std::vector<QString>{"$v1-default"}));
    // A null map works as an empty one; a blank path also means the Pictures folder.
    EXPECT_EQ(Random(provider, nullptr, {})->Name(), "p.jpg");
    FolderMap blank{{"$v1-x", QString("  ")}};
    EXPECT_EQ(Random(provider, &blank, {})->Name(), "p.jpg");
    // When the Pictures folder has nothing else, the entry goes and the answer is none.
    map = FolderMap{};
    EXPECT_FALSE(Random(provider, &map, IdOf(Home().Home() + "/Pictures/p.jpg")));
    EXPECT_TRUE(map.empty());
}

TEST_F(StorageProviderTest, TokensResolveToTheirFolders) {
    const QString kept = Folder("pics/kept", {"k.jpg"});
    const QString gone = Folder("pics/gone", {"g.jpg"});
    using Core::Helpers::StorageHelper;
    const QString keptToken = StorageHelper::AddToFutureAccessList(S::StorageFolder::GetFolderFromPath(kept));
    const QString goneToken = StorageHelper::AddToFutureAccessList(S::StorageFolder::GetFolderFromPath(gone));
    const QString fileToken = StorageHelper::AddToFutureAccessList(S::StorageFile::GetFileFromPath(kept + "/k.jpg"));
    ASSERT_FALSE(keptToken.isEmpty());
    QDir(gone).removeRecursively();

    WindowsStorageProvider provider(false);
    FolderMap ordered{{goneToken, std::nullopt}, {fileToken, std::nullopt}, {keptToken, std::nullopt}};
    EXPECT_EQ(Rel(Next(provider, ordered, {}, {}), kept), "k.jpg");

    // The random choice drops the token of the folder that is gone and the
    // token of a file (not a folder) once drawn, and keeps the one that gave the file.
    FolderMap random = ordered;
    EXPECT_EQ(Rel(Random(provider, &random, {}), kept), "k.jpg");
    EXPECT_TRUE(random.contains(keptToken));
    FolderMap useless{{goneToken, std::nullopt}, {fileToken, std::nullopt}};
    EXPECT_FALSE(Random(provider, &useless, {}));
    EXPECT_TRUE(useless.empty());
}

TEST_F(StorageProviderTest, CloudFilterKeepsOrdinaryFiles) {
    // Linux has no cloud placeholders: with the filter on, local files are still chosen.
    const QString a = Folder("pics/a", {"x.jpg", "y.jpg"});
    WindowsStorageProvider provider(false);
    provider.SetIsCloudFileProviderDisabled(true);
    EXPECT_TRUE(provider.IsCloudFileProviderDisabled());
    FolderMap map = MapOf({a});
    auto file = Random(provider, &map, {});
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->IsLocallyIncomplete());
    EXPECT_EQ(Rel(Next(provider, MapOf({a}), {}, {}), a), "x.jpg");
}

// The body of the test below, in a process of its own: root reads any
// folder, so as root it acts as nobody.
TEST(StorageProviderChild, DISABLED_FoldersThatCannotBeReadCountAsEmpty) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::setgid(kNobody), 0);
        ASSERT_EQ(::setuid(kNobody), 0);
    }
    const QString locked = qEnvironmentVariable("BRIGHTMERE_TEST_LOCKED");
    const QString open = qEnvironmentVariable("BRIGHTMERE_TEST_OPEN");
    ASSERT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty()) << "the folder can be read";
    FolderMap both, map;
    for (const QString& folder : {locked, open}) both.insert("$v1-" + folder, folder);
    map.insert("$v1-" + locked, locked);
    WindowsStorageProvider provider(true);
    const IFilePtr next = Platform::WaitFor(provider.GetNextFileByOrderAsync(&both, {}, {}, kPictureTypes));
    ASSERT_TRUE(next);
    EXPECT_EQ(QDir(open).relativeFilePath(next->Path()), "o.jpg");
    EXPECT_FALSE(Platform::WaitFor(provider.GetNextRandomFileAsync(&map, {}, kPictureTypes)));
    EXPECT_TRUE(map.empty());
}

TEST_F(StorageProviderTest, FoldersThatCannotBeReadCountAsEmpty) {
    const QString locked = Folder("pics/locked", {"l.jpg"});
    const QString open = Folder("pics/open", {"o.jpg"});
    // Everything but the locked folder is open to the child's user.
    for (const QString& way : {Home().Root(), QFileInfo(open).absolutePath(), open})
        ASSERT_EQ(::chmod(QFile::encodeName(way).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(open + "/o.jpg").constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    bool passed = false;
    {
        Brightmere::Test::TestChild child(QStringLiteral("StorageProviderChild.DISABLED_FoldersThatCannotBeReadCountAsEmpty"),
                                          {{QStringLiteral("BRIGHTMERE_TEST_LOCKED"), locked},
                                           {QStringLiteral("BRIGHTMERE_TEST_OPEN"), open}});
        passed = child.Passed();
        if (!passed) ADD_FAILURE() << child.Output().toStdString();
    }
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    EXPECT_TRUE(passed);
}
