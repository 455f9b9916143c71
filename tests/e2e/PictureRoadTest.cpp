// The viewer and the text editor in the running program, on the road a
// person takes: from the desktop-background page to the earlier pictures,
// one of them put on the lock screen, then the lock screen's text made
// larger with the preview drawn again. The real window and task host on a
// private session, Plasma's shell and locker settings in the test's home,
// the archive on a loopback server.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <optional>

#include "data/Settings.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/Storage/KnownFolders.h"
#include "tests/e2e/DesktopSession.h"
#include "tests/imaging/ImagingTestPictures.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureSourceOption;

class PictureRoadTest : public DesktopSessionTest {
protected:
    void TearDown() override {
        DesktopSessionTest::TearDown();
        if (savedPath_) qputenv("PATH", *savedPath_);
    }
    // A mail program of our own, first on the path of every process the test
    // starts: it writes down the link it was handed. Returns where.
    QString RecordOpenedLinks() {
        const QString bin = Home().MakeDir(QStringLiteral("bin"));
        const QString record = Home().Root() + QStringLiteral("/opened.txt");
        QFile script(bin + QStringLiteral("/xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + *savedPath_);
        return record;
    }

    // The picture the locker is handed, once it is a file; empty when it never is.
    QString HandedToTheLocker() {
        QString shown;
        WaitUntil(
            [&] {
                shown = LockscreenPicture();
                return !shown.isEmpty() && QFileInfo::exists(shown);
            },
            kSessionRunMs);
        return QFileInfo::exists(shown) ? shown : QString();
    }
    // A fitted copy of the program's own, of the day's picture: red grows to the right.
    void ExpectAFittedCopyOfTheDay(const QString& shown) {
        EXPECT_TRUE(shown.startsWith(Home().Root())) << shown.toStdString();
        const auto fitted = Read(shown);
        EXPECT_EQ(fitted.width(), 1920);
        EXPECT_EQ(fitted.height(), 1080);
        EXPECT_LT(Average(fitted, 0, 520, 40, 40)[0], 30);
        EXPECT_GT(Average(fitted, 1880, 300, 40, 40)[0], 225);
    }

private:
    std::optional<QByteArray> savedPath_;
};

QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QLatin1String(key)); }

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(PictureRoadTest, TheViewerPutsAnEarlierPictureOnTheLockScreenAndItsTextIsEditedWithThePreview) {
    UsePlasma();
    // The desktop shows the daily archive; the lock screen draws its text over its picture.
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    lockscreen->SetHasOverlayDescription(true);
    auto* overlay = Data::Settings::PictureOverlaySettingsContainer();
    const float sizeBefore = overlay->LockscreenFontSize();
    const QString opened = RecordOpenedLinks();
    StartHost();
    ASSERT_TRUE(LockscreenPicture().isEmpty()) << "the lock screen showed a picture before any choice";
    StartWindow();

    // The desktop page offers the earlier pictures of its daily source.
    ASSERT_EQ(Do(QStringLiteral("expect Earlier pictures\tpush button")), "ok") << Requests();
    ASSERT_EQ(Do(QStringLiteral("click push button\tEarlier pictures")), "ok");

    // The viewer, its commands named, puts the shown picture on the lock screen.
    ASSERT_EQ(Do(QStringLiteral("expect Use as lock screen\tpush button\tUse as desktop background\tpush button")),
              "ok");
    EXPECT_EQ(Do(QStringLiteral("named")), "ok");
    ASSERT_EQ(Do(QStringLiteral("click push button\tUse as lock screen")), "ok");
    const QString shown = HandedToTheLocker();
    ASSERT_FALSE(shown.isEmpty()) << "the locker was never handed the picture" << Requests();
    EXPECT_EQ(lockscreen->SelectedOption(), PictureSourceOption::OneBing);
    ExpectAFittedCopyOfTheDay(shown);
    const auto picture = lockscreen->CurrentImage();
    ASSERT_NE(picture, nullptr);

    // Sent by mail from the command bar's other commands: the mail program
    // is handed a mail whose body has the picture's link.
    ASSERT_EQ(Do(QStringLiteral("click push button\tMore options")), "ok");
    ASSERT_EQ(Do(QStringLiteral("click menu item\tSend the link by mail")), "ok");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(opened); }, 30000)) << "no mail program was started";
    const QUrl mail(QString::fromUtf8(Bytes(opened)));
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto")) << mail.toString().toStdString();
    const QString body = QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    // (Each side may spell its reserved characters encoded or not.)
    const auto decoded = [](const QString& link) { return QUrl::fromPercentEncoding(link.toUtf8()); };
    EXPECT_EQ(decoded(body.section(u'\n', -1)), decoded(picture->DescriptionLink().toString())) << body.toStdString();

    // Back on the desktop page, then the lock-screen page and its text settings.
    ASSERT_EQ(Do(QStringLiteral("click push button\tBack")), "ok");
    ASSERT_EQ(Do(QStringLiteral("click list item\tLock screen")), "ok");
    ASSERT_EQ(Do(QStringLiteral("click push button\tText settings")), "ok");
    ASSERT_EQ(Do(QStringLiteral("expect Size\tslider\tFont family\tcombo box")), "ok");
    EXPECT_EQ(Do(QStringLiteral("named")), "ok");

    const QString preview = QDir(QDir(Platform::Paths::LocalFolder()).filePath(picture->RootDirectoryPath()))
                                .filePath(picture->PreviewLockscreenFileName());
    const QByteArray previewBefore = Bytes(preview);
    ASSERT_FALSE(previewBefore.isEmpty()) << preview.toStdString();
    const QByteArray shownBefore = Bytes(LockscreenPicture());

    // A click in the middle of the size's track makes the text larger; the
    // preview and what the locker shows are drawn again with it.
    ASSERT_EQ(Do(QStringLiteral("click slider\tSize")), "ok");
    ASSERT_TRUE(WaitUntil([&] { return overlay->LockscreenFontSize() > sizeBefore; }, kSessionRunMs))
        << "the size stayed " << overlay->LockscreenFontSize();
    EXPECT_TRUE(WaitUntil([&] { return Bytes(preview) != previewBefore; }, kSessionRunMs))
        << "the preview was not drawn again";
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QByteArray now = Bytes(LockscreenPicture());
            return !now.isEmpty() && now != shownBefore;
        },
        kSessionRunMs))
        << "the lock screen still shows the text as it was";
}

TEST_F(PictureRoadTest, SaveAsWritesThePictureUnderTheTypedNameAndEscapeWritesNothing) {
    // The desktop shows the daily archive.
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    StartHost();
    StartWindow();
    ASSERT_EQ(Do(QStringLiteral("click push button\tEarlier pictures")), "ok") << Requests();
    const QString saveAs = Text("PicturePage_Save");
    ASSERT_EQ(Do(QStringLiteral("expect %1\tpush button").arg(saveAs)), "ok");
    // The viewer shows the archive's picture of the day, as its cache holds it.
    const auto picture = Data::Settings::BingSettingsContainer()->CurrentImage();
    ASSERT_NE(picture, nullptr);
    const QString cached =
        QDir(QDir(Platform::Paths::LocalFolder()).filePath(picture->RootDirectoryPath())).filePath(picture->FileName());
    const QSize pictureSize = QImageReader(cached).size();
    ASSERT_TRUE(pictureSize.isValid()) << cached.toStdString();
    const QDir pictures(Platform::Storage::KnownFolders::PicturesLibraryPath());

    struct Case {
        const char* what;
        const char* typed;   // nullptr: the person leaves the dialog with Escape
        const char* written; // what lands in the pictures folder, nullptr for nothing
        const char* message; // what the viewer tells the person
    } cases[] = {
        {"closed with Escape", nullptr, nullptr, "CancelPictureSave"},
        {"a name typed without its type", "Evening hills", "Evening hills.jpg", "SuccessPictureSave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = pictures.entryList(QDir::Files);
        ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(saveAs)), "ok");
        // Qt's own dialog, in the window: its name field holds the picture's name.
        ASSERT_EQ(Do(QStringLiteral("expect %1\tdialog\t%2\ttext\t%3\tpush button")
                         .arg(Text("FileDialog_SaveTitle"), Text("FileDialog_FileName"), Text("FileDialog_Save"))),
                  "ok")
            << Do(QStringLiteral("tree"));
        if (!c.typed) {
            ASSERT_EQ(Do(QStringLiteral("key Escape")), "ok");
        } else {
            ASSERT_EQ(Do(QStringLiteral("click text\t%1").arg(Text("FileDialog_FileName"))), "ok");
            ASSERT_EQ(Do(QStringLiteral("key ctrl+a")), "ok");
            ASSERT_EQ(Do(QStringLiteral("type %1").arg(QLatin1String(c.typed))), "ok");
            ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(Text("FileDialog_Save"))), "ok");
        }
        // The viewer says how it ended.
        ASSERT_EQ(Do(QStringLiteral("expect %1\talert").arg(Text(c.message))), "ok") << Do(QStringLiteral("tree"));
        if (!c.written) {
            EXPECT_EQ(pictures.entryList(QDir::Files), before) << "a cancelled save left a file behind";
            continue;
        }
        // The picture itself, a JPEG of its own size, under the typed name and nothing else.
        const QString written = pictures.filePath(QLatin1String(c.written));
        ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(written); }, 30000))
            << "nothing at " << written.toStdString() << "; the folder holds "
            << pictures.entryList(QDir::Files).join(u' ').toStdString();
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), pictureSize);
        const auto saved = Read(written);
        // Red grows to the right, as in the archive's picture.
        EXPECT_LT(Average(saved, 0, saved.height() / 2, 40, 40)[0], 30);
        EXPECT_GT(Average(saved, saved.width() - 40, saved.height() / 4, 40, 40)[0], 225);
        QStringList expected = before;
        expected << QLatin1String(c.written);
        expected.sort();
        EXPECT_EQ(pictures.entryList(QDir::Files, QDir::Name), expected);
    }
}

TEST_F(PictureRoadTest, ChooseOnTheLockScreenPageOpensTheViewerToChooseAndPutsThePictureThere) {
    UsePlasma();
    // The lock screen keeps one picture of the archive, none chosen yet.
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    lockscreen->SetSelectedOption(PictureSourceOption::OneBing);
    StartHost();
    ASSERT_TRUE(LockscreenPicture().isEmpty()) << "the lock screen showed a picture before any choice";
    StartWindow();
    ASSERT_EQ(Do(QStringLiteral("click list item\tLock screen")), "ok");
    ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(Text("TargetPage_Choose"))), "ok");

    // The viewer to choose with: the picture, choose and cancel, each named.
    ASSERT_EQ(Do(QStringLiteral("expect %1\tpush button\t%2\tpush button\t%3\tpush button")
                     .arg(Text("PicturePage_Choose"), Text("PicturePage_Cancel"), Text("PicturePage_Previous"))),
              "ok")
        << Requests();
    EXPECT_EQ(Do(QStringLiteral("named")), "ok");
    ASSERT_EQ(Do(QStringLiteral("click push button\t%1").arg(Text("PicturePage_Choose"))), "ok");

    // Back on the page, and the locker shows a fitted copy of the day's picture.
    EXPECT_EQ(Do(QStringLiteral("expect %1\tpush button").arg(Text("TargetPage_Choose"))), "ok");
    const QString shown = HandedToTheLocker();
    ASSERT_FALSE(shown.isEmpty()) << "the locker was never handed the picture" << Requests();
    ExpectAFittedCopyOfTheDay(shown);
    // Choosing keeps the page's source as it was.
    EXPECT_EQ(lockscreen->SelectedOption(), PictureSourceOption::OneBing);
}

// GNOME shows no lock-screen picture of its own: the viewer's "use as lock
// screen" stores the choice with its picture all the same, says once that
// this desktop will not show it, and hands the desktop nothing.
TEST_F(PictureRoadTest, UseAsLockScreenOnADesktopWithoutOneStoresTheChoiceAndSaysSo) {
    desktop_.emplace();
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    lockscreen->SetSelectedOption(PictureSourceOption::System);
    StartHost();
    const QString background = GnomeDesktop::ShownBackground();
    StartWindow();

    ASSERT_EQ(Do(QStringLiteral("click push button\tEarlier pictures")), "ok") << Requests();
    ASSERT_EQ(Do(QStringLiteral("expect Use as lock screen\tpush button")), "ok");
    ASSERT_EQ(Do(QStringLiteral("click push button\tUse as lock screen")), "ok");
    // The choice, then its picture, kept for a desktop that shows them.
    std::shared_ptr<Data::Pictures::IPicture> picture;
    ASSERT_TRUE(WaitUntil(
        [&] {
            picture = lockscreen->CurrentImage();
            return lockscreen->SelectedOption() == PictureSourceOption::OneBing && picture;
        },
        kSessionRunMs))
        << "the lock-screen choice was not stored with its picture";
    EXPECT_EQ(picture->PictureUri(), Data::Settings::BingSettingsContainer()->CurrentImage()->PictureUri());
    // One message, as a screen reader hears it.
    EXPECT_EQ(Do(QStringLiteral("expect %1\talert").arg(Text("KeptUseAsLockScreen"))), "ok") << Do(QStringLiteral("tree"));
    // The desktop background is left as it was.
    EXPECT_EQ(GnomeDesktop::ShownBackground(), background);
}
