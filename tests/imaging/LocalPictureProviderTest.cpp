/*
 * Runs LocalPictureProvider over real JPEGs in a slideshow folder and checks the file it chooses,
 * what it stores in the background settings, which copies lie in the LocalPic folder and what it
 * reports. The settings container is the shared state: SlideshowOf fills it, the provider reads it
 * and writes its choice back, and the tests read that. The two lock tests start a second process
 * that takes a named lock, says so on its output and lets go when it is sent a line. In them a
 * GatedDelay replaces the platform's delay, so a waiting provider can be seen to wait and goes on
 * only once the gate opens.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

#include "ImagingTestPictures.h"
#include "PictureKindsSupport.h"
#include "data/Settings.h"
#include "imaging/pictures/PictureBase.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Storage/StorageItems.h"
#include "platform/WaitFor.h"
#include "tests/support/GatedDelay.h"
#include "tests/support/TestChild.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Core::Storage::FolderMap;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::IPicture;
using Data::Pictures::PictureProviderDirection;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Imaging::Providers::LocalPictureProvider;
using Platform::Storage::StorageFile;

namespace {

class LocalPictureProviderTest : public PictureFilesTest {
protected:
    // A slideshow folder of real JPEGs, set as the background's only folder.
    QStringList SlideshowOf(const QStringList& names) {
        // The slides lie beside the local folder and not in it, which keeps them apart from the
        // LocalPic copies the tests look for.
        const QString folder = QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("../Slides"));
        QDir().mkpath(folder);
        QStringList paths;
        // Each file gets its own red value, 40 above the last: six names give 10, 50, 90, 130, 170
        // and 210. An eighth name would reach 290, more than the 255 a JPEG channel can hold.
        int shade = 10;
        for (const QString& name : names) {
            const QString path = QDir(folder).absoluteFilePath(name);
            Write(Solid(40, 30, {shade, 80, 120}), path, Format::Jpeg);
            shade += 40;
            paths << path;
        }
        FolderMap map;
        map.insert(QStringLiteral("$v1-") + QDir(folder).absolutePath(), QDir(folder).absolutePath());
        auto* background = Data::Settings::BackgroundSettingsContainer();
        background->SetSlideshowDirectories(map);
        background->SetSelectedOption(PictureSourceOption::Slideshow);
        return paths;
    }
    // LastLocalPicture is compared in this form: the settings hold a file's folder-relative
    // identifier, not its path.
    static QString IdOf(const QString& path) { return StorageFile::GetFileFromPath(path)->FolderRelativeId(); }
    // Blocks until the provider is done and gives null when no picture could be had. A test that
    // must look at the provider while it waits calls GetPictureAsync itself and keeps the task.
    static std::shared_ptr<IPicture> Next(LocalPictureProvider& provider) {
        return Platform::WaitFor(provider.GetPictureAsync(PictureProviderDirection::Next, false, {}));
    }
    static QString LocalPicFolder() {
        return QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("LocalPic"));
    }
    // A report is matched by its last characters, so the code has to be the end of the report's
    // text; the whole texts are returned.
    static QStringList Codes(const std::vector<QString>& reports, const QString& code) {
        QStringList out;
        for (const QString& r : reports)
            if (r.endsWith(code)) out << r;
        return out;
    }
};

} // namespace

TEST_F(LocalPictureProviderTest, FileTypesLeaveOutWhatCannotBeDecoded) {
    // The exact count pins the list, so a type added or dropped has to change this number too.
    EXPECT_EQ(LocalPictureProvider::FileTypes().size(), 10);
    EXPECT_FALSE(LocalPictureProvider::FileTypes().contains(QStringLiteral(".wdp")));
    EXPECT_TRUE(LocalPictureProvider::FileTypes().contains(QStringLiteral(".jpe")));
}

TEST_F(LocalPictureProviderTest, TheTargetNoneAndUnsupportedAsksFailClearly) {
    LocalPictureProvider none(PersonalizationTarget::None);
    EXPECT_EQ(none.PictureType(), PictureType::Local);
    EXPECT_EQ(none.CurrentPicture(), nullptr);
    EXPECT_FALSE(none.IsRecursiveDirectories());
    // Caught by hand and not with EXPECT_THROW because the message is checked as well; it carries
    // the target's name.
    try {
        Platform::WaitFor(none.GetPictureAsync(PictureProviderDirection::Next, false, {}));
        ADD_FAILURE() << "no failure";
    } catch (const Platform::NotSupportedException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unsupported target None"));
    }
    // There is no WaitFor here: the exception must leave the call itself. One kept inside a
    // returned task would go unnoticed by EXPECT_THROW.
    EXPECT_THROW(none.CheckAvailabilityAsync(), Platform::NotImplementedException);
    Platform::WaitFor(none.CleanCacheAsync(PictureType::Local));
    // Disposing twice must do no harm.
    none.Dispose();
    none.Dispose();

    LocalPictureProvider background(PersonalizationTarget::Background);
    // This test sets no slideshow, so even a forced step back finds no picture. The result is null
    // and not an exception, and the one report sent carries the arguments of the call as text.
    EXPECT_EQ(Platform::WaitFor(background.GetPictureAsync(PictureProviderDirection::Previous, true, {})), nullptr);
    const auto sent = SentReports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("Direction"), "Previous");
    EXPECT_EQ(sent[0].at("Force"), "True");
    EXPECT_FALSE(background.IsPreviousPictureAvailable());
    EXPECT_FALSE(background.IsNextPictureAvailable());
}

TEST_F(LocalPictureProviderTest, FiveFailingFilesGiveFiveAttemptsAndOneReport) {
    const QStringList paths = SlideshowOf({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"});
    // The copies have nowhere to go: a plain file stands where the folder belongs.
    QFile blocker(LocalPicFolder());
    // Opening for writing already creates the file, so nothing has to be written to it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LocalPictureProvider provider(PersonalizationTarget::Background);
    EXPECT_EQ(Next(provider), nullptr);
    EXPECT_EQ(Codes(Reports(), "WSP001").size(), 1);
    // The choice is stored at each attempt, even though its copy fails: a, b, c, d and e are
    // tried, so index 4 is the last one stored and f is not reached. No picture becomes the
    // current one.
    EXPECT_EQ(Data::Settings::BackgroundSettingsContainer()->LastLocalPicture().value_or(QString()), IdOf(paths[4]));
    EXPECT_EQ(Data::Settings::BackgroundSettingsContainer()->CurrentLocalImage(), nullptr);
    // The failing way out must give the lock back too, or the next request would wait for it.
    EXPECT_EQ(provider.Semaphore().HeldCount(), 0);
}

TEST_F(LocalPictureProviderTest, NextPicturesNeverRepeatTheLastAndCleanTheOldCopy) {
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "random" : "in order");
        const QStringList paths = SlideshowOf({"a.jpg", "b.jpg", "c.jpg"});
        auto* background = Data::Settings::BackgroundSettingsContainer();
        background->SetIsRandomSlideshow(random);
        LocalPictureProvider provider(PersonalizationTarget::Background);
        // Both start empty in each round. At step 0 the comparison with last therefore only says
        // that some identifier was stored, since value_or turns a missing one into an empty
        // string.
        QString last, lastCopy;
        for (int step = 0; step < 4; ++step) {
            const auto picture = Next(provider);
            ASSERT_NE(picture, nullptr) << step;
            const QString id = background->LastLocalPicture().value_or(QString());
            EXPECT_NE(id, last) << step;
            last = id;
            ASSERT_NE(background->CurrentLocalImage(), nullptr);
            EXPECT_EQ(background->CurrentLocalImage()->FileName(), picture->FileName());
            EXPECT_TRUE(QFileInfo::exists(QDir(LocalPicFolder()).filePath(picture->FileName())));
            // The copy it replaced is cleaned away.
            if (!lastCopy.isEmpty() && lastCopy != picture->FileName()) {
                EXPECT_FALSE(QFileInfo::exists(QDir(LocalPicFolder()).filePath(lastCopy))) << lastCopy.toStdString();
            }
            lastCopy = picture->FileName();
        }
        if (!random) {
            EXPECT_EQ(last, IdOf(paths[0])); // a, b, c, then round to a
        }
    }
}

// Run by the tests below as a second process: holds the provider's lock (or
// the lock its environment names) until told on its input to let go.
TEST(LocalProviderLockChild, DISABLED_HoldsTheLock) {
    // The DISABLED_ prefix keeps an ordinary run from entering this test, which would then sit
    // waiting for input. A variable that is unset or empty means the provider's own lock.
    QString name = qEnvironmentVariable("BRIGHTMERE_TEST_LOCK_NAME");
    if (name.isEmpty()) name = QString::fromLatin1(LocalPictureProvider::SemaphoreName);
    Core::Threading::SafeSemaphore lock(1, 1, name);
    // A wait of 0 takes the lock at once or fails, so "held" is printed only when this process
    // really has it.
    ASSERT_TRUE(Platform::WaitFor(lock.WaitOneAsync(0)));
    // endl flushes. Output to a pipe is buffered, and the parent would otherwise wait for a line
    // still inside this process.
    std::cout << "held" << std::endl;
    std::string line;
    // What the line says does not matter. End of input also ends the wait, so the child does not
    // outlive a parent that has closed the pipe.
    std::getline(std::cin, line);
    lock.Release();
    std::cout << "released" << std::endl;
}

TEST_F(LocalPictureProviderTest, ANextPictureWaitsWhileAnotherProcessHoldsTheLock) {
    const QStringList paths = SlideshowOf({"a.jpg", "b.jpg"});
    auto* background = Data::Settings::BackgroundSettingsContainer();
    auto delay = std::make_shared<GatedDelay>();
    Platform::Delay::Set(delay);
    // A failed ASSERT leaves the test early; the destructor still puts the usual delay back for
    // the tests that follow.
    struct Restore {
        ~Restore() { Platform::Delay::Set(nullptr); }
    } restore;
    TestChild child(QStringLiteral("LocalProviderLockChild.DISABLED_HoldsTheLock"));
    // The child must own the lock before the provider asks for it, or the provider could get it
    // first and nothing would wait.
    ASSERT_TRUE(child.WaitForLine("held")) << child.Output().toStdString();

    LocalPictureProvider provider(PersonalizationTarget::Background);
    auto next = provider.GetPictureAsync(PictureProviderDirection::Next, false, {});
    // A suspended delay shows that the provider has tried the lock and failed. Checked any
    // earlier, the expectations below could hold merely because it had not started.
    ASSERT_TRUE(WaitUntil([&] { return delay->Suspended() > 0; }));
    // Waiting on the lock: nothing chosen, nothing copied, nothing stored.
    EXPECT_FALSE(next.isReady());
    EXPECT_FALSE(background->LastLocalPicture().has_value());
    EXPECT_EQ(background->CurrentLocalImage(), nullptr);

    child.WriteLine("let go");
    ASSERT_TRUE(child.WaitForLine("released")) << child.Output().toStdString();
    // The provider is not woken by the release: it tries again after its delay, and the gate still
    // holds that delay.
    EXPECT_FALSE(next.isReady());
    delay->Open(); // the next try finds the lock free
    const auto picture = Platform::WaitFor(std::move(next));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(background->LastLocalPicture().value_or(QString()), IdOf(paths[0]));
    ASSERT_NE(background->CurrentLocalImage(), nullptr);
    EXPECT_EQ(background->CurrentLocalImage()->FileName(), picture->FileName());
    EXPECT_EQ(provider.Semaphore().HeldCount(), 0);
    EXPECT_TRUE(child.Passed()) << child.Output().toStdString();
}

// The window and a background run make one picture's fitted copy in turn:
// while another process writes it, this one waits, and writes it after.
TEST_F(LocalPictureProviderTest, AFittedCopyIsWrittenByOneProcessAtATime) {
    SlideshowOf({"a.jpg"});
    LocalPictureProvider provider(PersonalizationTarget::Background);
    const auto picture = Next(provider);
    ASSERT_NE(picture, nullptr);
    // The name is empty unless the background settings show this very picture, and an empty one
    // would make the path below that of the folder.
    ASSERT_FALSE(picture->BackgroundFileName().isEmpty());
    const QString fitted = QDir(LocalPicFolder()).filePath(picture->BackgroundFileName());
    // With the fitted file gone, UpdateCacheIfNeededAsync has something to write; otherwise it
    // would have no reason to ask for the lock.
    QFile::remove(fitted);
    ASSERT_FALSE(QFileInfo::exists(fitted));

    auto delay = std::make_shared<GatedDelay>();
    Platform::Delay::Set(delay);
    struct Restore {
        ~Restore() { Platform::Delay::Set(nullptr); }
    } restore;
    // The other process (a background run) writes the same fitted copy.
    TestChild child(
        QStringLiteral("LocalProviderLockChild.DISABLED_HoldsTheLock"),
        {{QStringLiteral("BRIGHTMERE_TEST_LOCK_NAME"), Imaging::Pictures::PictureBase::CacheFileLockName(fitted)}});
    // This lock is named after the fitted file's path, so it is another one than the provider's
    // own, which Next has used above.
    ASSERT_TRUE(child.WaitForLine("held")) << child.Output().toStdString();

    auto refresh = picture->UpdateCacheIfNeededAsync();
    ASSERT_TRUE(WaitUntil([&] { return delay->Suspended() > 0; }));
    EXPECT_FALSE(refresh.isReady());
    EXPECT_FALSE(QFileInfo::exists(fitted));

    child.WriteLine("let go");
    ASSERT_TRUE(child.WaitForLine("released")) << child.Output().toStdString();
    delay->Open();
    EXPECT_NE(Platform::WaitFor(std::move(refresh)), nullptr);
    EXPECT_TRUE(QFileInfo::exists(fitted));
    EXPECT_TRUE(child.Passed()) << child.Output().toStdString();
}

// A slideshow file that is named as a picture but cannot be decoded is passed
// over before it replaces anything: the picture shown and its copies stay,
// and the file is reported once however often the slideshow comes by it.
TEST_F(LocalPictureProviderTest, AnUndecodableFileIsPassedOverAndReportedOnce) {
    const QStringList paths = SlideshowOf({"a.jpg", "b.jpg"});
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end: 4 + 8 + 4 + 8 makes 24. The literal is split after \x18 because the f that follows is a
    // hex digit and would be read as part of the escape.
    WriteBytes(paths[1], QByteArray("\0\0\0\x18"
                                    "ftypheic\0\0\0\0mif1heic",
                                    24));
    auto* background = Data::Settings::BackgroundSettingsContainer();
    LocalPictureProvider provider(PersonalizationTarget::Background);
    const auto first = Next(provider);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LocalFilePath().toLocalFile(), paths[0]);
    const QString copy = QDir(LocalPicFolder()).filePath(first->FileName());
    const QByteArray copied = ReadBytes(copy);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const auto next = Next(provider);
        // With only a.jpg left to show, the provider may give it again or give nothing; what it
        // must not give is b.jpg.
        if (next) {
            EXPECT_EQ(next->LocalFilePath().toLocalFile(), paths[0]);
        }
        ASSERT_NE(background->CurrentLocalImage(), nullptr);
        EXPECT_EQ(background->CurrentLocalImage()->LocalFilePath().toLocalFile(), paths[0]);
        EXPECT_EQ(ReadBytes(copy), copied);
    }
    EXPECT_EQ(Codes(Reports(), "LPI001").size(), 1);
    int named = 0;
    for (const auto& report : SentReports()) {
        // Not each report has to carry this field, so it is looked up with find and not with at,
        // which would throw.
        const auto it = report.find("Source.FileName");
        if (it != report.end() && it->second == "b.jpg") ++named;
    }
    EXPECT_EQ(named, 1);
}
