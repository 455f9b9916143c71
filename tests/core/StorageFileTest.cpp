/*
 * Checks how a wrapped file is copied, read, extended and deleted on a real disk, and how storage
 * failures are sorted. The fixture puts one source picture and an empty cache folder in a
 * temporary home, and the copy tests send the first into the second, waiting for the asynchronous
 * call to end. Results are judged by the names and contents found on disk as well as by the
 * returned value. A last test without the fixture follows errno values through to the decision
 * whether a failure is tracked.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/Storage/CloudFileProviderException.h"
#include "core/Storage/WindowsFile.h"
#include "core/Storage/WindowsStorageProvider.h"
#include "platform/Exception.h"
#include "platform/Storage/StorageErrors.h"
#include "platform/Storage/StorageItems.h"
#include "platform/WaitFor.h"
#include "tests/core/StorageTestSupport.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::NamesIn;
using Brightmere::Test::ReadFile;
using Brightmere::Test::WriteFile;
using Core::Storage::WindowsFile;
using Core::Storage::WindowsFolder;
using Core::Storage::WindowsStorageProvider;
namespace S = Platform::Storage;

namespace {

// The source holds "new picture", while files planted in the destination hold other text, so
// reading a file back shows whether a copy reached it.
class StorageFileTest : public Brightmere::Test::TempHomeTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the paths below are built from Home().
        TempHomeTest::SetUp();
        source_ = WriteFile(Home().Root() + "/album/a.jpg", "new picture");
        cachePath_ = Home().MakeDir("data/brightmere/LocalPic");
        cache_ = S::StorageFolder::GetFolderFromPath(cachePath_);
    }
    // Builds a new wrapper on each call, so a test that removes or rewrites the source gets one
    // that matches the disk at that moment.
    std::shared_ptr<WindowsFile> Source() {
        return std::make_shared<WindowsFile>(S::StorageFile::GetFileFromPath(source_),
                                             S::StorageFolder::GetFolderFromPath(QFileInfo(source_).path()));
    }
    // Blocks until the copy ends; a failure inside the task comes out here as an exception, which
    // the callers catch or expect.
    bool Copy(const QString& name, S::NameCollisionOption option) {
        return Platform::WaitFor(Source()->CopyAsync(cache_, name, option));
    }
    QString source_, cachePath_;
    S::StorageFolderPtr cache_;
};

} // namespace

TEST_F(StorageFileTest, WrappersNeedTheirItemsAndReadThrough) {
    EXPECT_THROW(WindowsFile(nullptr), Platform::ArgumentNullException);
    EXPECT_THROW(WindowsFolder(nullptr), Platform::ArgumentNullException);
    // EXPECT_THROW checks only the type, so the parameter name needs a catch of its own.
    try {
        WindowsFile f(nullptr);
    } catch (const Platform::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "file");
    }
    // The one-argument constructor leaves the parent folder null; Source() passes the folder as
    // well.
    WindowsFile alone(S::StorageFile::GetFileFromPath(source_));
    EXPECT_FALSE(alone.ParentFolder());
    auto file = Source();
    ASSERT_TRUE(file->ParentFolder());
    EXPECT_EQ(file->ParentFolder()->Path(), Home().Root() + "/album");
    EXPECT_EQ(file->Name(), "a.jpg");
    EXPECT_EQ(file->DisplayName(), "a");
    EXPECT_EQ(file->FileType(), ".jpg");
    // The id names the file by its folder: the same name elsewhere is another file.
    const QString twin = WriteFile(Home().Root() + "/other/a.jpg");
    EXPECT_NE(S::StorageFile(twin).FolderRelativeId(), file->FolderRelativeId());
    EXPECT_TRUE(file->FolderRelativeId().endsWith("\\a.jpg"));
    EXPECT_FALSE(file->IsLocallyIncomplete());

    // With nothing else going on, the deferred update completes at once with the status Complete.
    file->DeferUpdates();
    EXPECT_EQ(Platform::WaitFor(file->CompleteUpdatesAsync()), S::FileUpdateStatus::Complete);
    // Appending keeps the old text: "new picture" plus ";id1" gives "new picture;id1", and both
    // ways of reading must see it.
    Platform::WaitFor(file->AppendTextAsync(";id1", S::UnicodeEncoding::Utf8));
    EXPECT_EQ(Platform::WaitFor(file->ReadTextAsync(S::UnicodeEncoding::Utf8)), "new picture;id1");
    EXPECT_EQ(Platform::WaitFor(file->GetRandomAccessStream().ReadAllAsync()), "new picture;id1");
    Platform::WaitFor(file->TryDeleteAsync(S::StorageDeleteOption::PermanentDelete));
    EXPECT_FALSE(QFile::exists(source_));
    Platform::WaitFor(file->TryDeleteAsync(S::StorageDeleteOption::PermanentDelete)); // already gone: quiet
}

TEST_F(StorageFileTest, ReplacingCopyTouchesOnlyTheFileItReplaces) {
    // The folder already holds a file of the source's own name and one of the
    // desired name: only the second is replaced.
    WriteFile(cachePath_ + "/a.jpg", "unrelated file");
    WriteFile(cachePath_ + "/x.jpg", "old copy");
    EXPECT_TRUE(Copy("x.jpg", S::NameCollisionOption::ReplaceExisting));
    EXPECT_EQ(ReadFile(cachePath_ + "/x.jpg"), "new picture");
    EXPECT_EQ(ReadFile(cachePath_ + "/a.jpg"), "unrelated file");
    EXPECT_EQ(NamesIn(cachePath_), (QStringList{"a.jpg", "x.jpg"})); // no temporary file left
    EXPECT_EQ(ReadFile(source_), "new picture");
}

TEST_F(StorageFileTest, CollisionOptionsDecideAboutTheDesiredNameOnly) {
    // One row describes the folder before the copy, the request, and the folder afterwards.
    struct Case {
        const char* what;
        QStringList existing; // files already in the folder
        QString desired;
        S::NameCollisionOption option;
        // The expected result of Copy(); false also stands for a copy that threw.
        bool ok;
        // Compared as a list, so order counts: "x (2).jpg" comes before "x.jpg" because a space
        // sorts before a dot.
        QStringList after;
        QString copyName; // the file holding the copy
    };
    const Case cases[] = {
        {"fresh name", {}, "x.jpg", S::NameCollisionOption::FailIfExists, true, {"x.jpg"}, "x.jpg"},
        {"own name present, another desired",
         {"a.jpg"},
         "x.jpg",
         S::NameCollisionOption::FailIfExists,
         true,
         {"a.jpg", "x.jpg"},
         "x.jpg"},
        {"desired name taken", {"x.jpg"}, "x.jpg", S::NameCollisionOption::FailIfExists, false, {"x.jpg"}, ""},
        {"unique name",
         {"x.jpg", "x (2).jpg"},
         "x.jpg",
         S::NameCollisionOption::GenerateUniqueName,
         true,
         {"x (2).jpg", "x (3).jpg", "x.jpg"},
         "x (3).jpg"},
        {"replace", {"x.jpg"}, "x.jpg", S::NameCollisionOption::ReplaceExisting, true, {"x.jpg"}, "x.jpg"},
    };
    for (const auto& c : cases) {
        // Rows must not see each other's files. The folder is made again at the same path, so
        // cache_ still names it.
        QDir(cachePath_).removeRecursively();
        QDir().mkpath(cachePath_);
        for (const QString& f : c.existing) WriteFile(cachePath_ + "/" + f, "old");
        // Stays false when Copy() throws, which is how the "desired name taken" row reaches its
        // expected value.
        bool ok = false;
        try {
            ok = Copy(c.desired, c.option);
        } catch (const Platform::IOException& e) {
            // A collision is the only I/O failure accepted here; another code fails the row.
            EXPECT_EQ(e.HResult(), S::HResults::AlreadyExists) << c.what;
        }
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(NamesIn(cachePath_), c.after) << c.what;
        // An empty name marks a row in which no copy is made.
        if (!c.copyName.isEmpty()) {
            EXPECT_EQ(ReadFile(cachePath_ + "/" + c.copyName), "new picture") << c.what;
        }
        // Files that were there before must keep their content, except the one replaced. For
        // "unique name", x.jpg and x (2).jpg still hold "old" and x (3).jpg holds the new picture.
        for (const QString& f : c.existing) {
            if (f == c.copyName) continue;
            EXPECT_EQ(ReadFile(cachePath_ + "/" + f), "old") << c.what << " " << f.toStdString();
        }
    }
}

TEST_F(StorageFileTest, CopyRefusesBadArgumentsBeforeCopying) {
    struct Case {
        // False passes a null folder in place of cache_.
        bool destination;
        QString name;
        const char* param;
    };
    // An empty and a null QString are both tried as the name, and both must be refused under the
    // same parameter name.
    const Case cases[] = {
        {false, "x.jpg", "destination"}, {true, "", "desiredFileName"}, {true, QString(), "desiredFileName"}};
    for (const auto& c : cases) {
        try {
            Platform::WaitFor(
                Source()->CopyAsync(c.destination ? cache_ : nullptr, c.name, S::NameCollisionOption::ReplaceExisting));
            // Reached only if the call accepted the bad argument.
            ADD_FAILURE() << c.param;
        } catch (const Platform::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
    // A desired name that would leave the folder is refused too, and nothing is written.
    for (const QString& name : {QString("../escaped.jpg"), QString("/tmp/escaped.jpg"), QString("..")}) {
        EXPECT_THROW(Copy(name, S::NameCollisionOption::ReplaceExisting), Platform::ArgumentException)
            << name.toStdString();
    }
    EXPECT_TRUE(NamesIn(cachePath_).isEmpty());
    // From LocalPic, "../escaped.jpg" would land one level up, in the brightmere data folder.
    EXPECT_FALSE(QFile::exists(Home().DataHome() + "/brightmere/escaped.jpg"));
}

TEST_F(StorageFileTest, AFileThatVanishedIsTheProvidersFailure) {
    // The wrapper is made while the file still exists, so it is the copy that fails and not the
    // wrapping.
    auto file = Source();
    QFile::remove(source_);
    try {
        Platform::WaitFor(file->CopyAsync(cache_, "x.jpg", S::NameCollisionOption::ReplaceExisting));
        ADD_FAILURE();
    } catch (const Core::Exceptions::CloudFileProviderException& e) {
        EXPECT_EQ(e.Message(), "An error occured with the Cloud file provider, see inner exception.");
        // The cause travels as an exception_ptr and is turned into a platform exception so that
        // its code can be read.
        auto inner = Platform::ToException(e.InnerException());
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->HResult(), S::HResults::FileNotFound);
    }
    EXPECT_TRUE(NamesIn(cachePath_).isEmpty());
    // A missing destination carries the same code, so it is answered the same way.
    auto goneFolder = std::make_shared<S::StorageFolder>(Home().Root() + "/gone");
    // With the source back in place, the missing destination is the only thing left to fail.
    WriteFile(source_, "back");
    EXPECT_THROW(Platform::WaitFor(Source()->CopyAsync(goneFolder, "x.jpg", S::NameCollisionOption::ReplaceExisting)),
                 Core::Exceptions::CloudFileProviderException);
}

// Needs no temporary home: no file is touched, and the path given to ThrowErrno serves only the
// error.
TEST(StorageFailureTest, OnlyAFullDiskNeedsNoReport) {
    struct Case {
        int error;
        qint32 code;
        // Whether the failure should be tracked; false for the two errors that map to DiskFull.
        bool track;
    };
    const Case cases[] = {
        {ENOSPC, S::HResults::DiskFull, false},
        {EDQUOT, S::HResults::DiskFull, false},
        {ENOENT, S::HResults::FileNotFound, true},
        {EACCES, S::HResults::AccessDenied, true},
        {ENOTCONN, S::HResults::CloudProviderNotRunning, true},
        {EEXIST, S::HResults::AlreadyExists, true},
    };
    for (const auto& c : cases) {
        // The mapping is checked directly first, then through a thrown exception, as a caller
        // would meet it.
        EXPECT_EQ(S::HResultFromErrno(c.error), c.code) << c.error;
        std::exception_ptr caught;
        try {
            S::ThrowErrno(c.error, "Writing", "/somewhere");
        } catch (...) {
            // Kept as an exception_ptr so that it can be examined after the catch block has ended.
            caught = std::current_exception();
        }
        EXPECT_EQ(WindowsStorageProvider::IsNeedToTrackException(caught), c.track) << c.error;
    }
    // No exception means nothing to track. The cast in the next check picks the overload that
    // takes a pointer.
    EXPECT_FALSE(WindowsStorageProvider::IsNeedToTrackException(std::exception_ptr()));
    EXPECT_FALSE(WindowsStorageProvider::IsNeedToTrackException(static_cast<const Platform::Exception*>(nullptr)));
    // An exception from outside the platform types carries no known code and is tracked.
    EXPECT_TRUE(WindowsStorageProvider::IsNeedToTrackException(std::make_exception_ptr(std::runtime_error("x"))));
}
