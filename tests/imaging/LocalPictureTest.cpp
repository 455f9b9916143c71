/*
 * Checks LocalPicture, the picture made from a user's file for one target: the names it derives,
 * its stored record, its title and description, and its copy in the LocalPic folder. Where only
 * the identifier and the type matter, FileWithId supplies them without a file on disk; where
 * content matters, UserFile writes a real JPEG. A picture's own name is settled when it is
 * constructed, its fitted name is worked out from the target's settings at the time of asking, and
 * its title is there only after InitializeLocalCacheAsync has copied the file.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "PictureKindsSupport.h"
#include "PictureTags.h"
#include "core/Storage/WindowsFile.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "tests/support/AppDataHome.h"

using namespace Quorvel::BrightmereApp;
using Core::Storage::IFile;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Imaging::Pictures::LocalPicture;
using Platform::Storage::StorageFile;

using Brightmere::Test::Tag;

namespace {

// A user's file as the storage layer would hand it out, with the
// folder-relative identifier a test chooses.
class FileWithId final : public IFile {
public:
    FileWithId(QString id, QString type) : id_(std::move(id)), type_(std::move(type)) {}
    // The name is "x" plus the type whatever the identifier says, so a file name built from the
    // identifier cannot be mistaken for one built from this.
    QString Name() const override { return QStringLiteral("x") + type_; }
    QString DisplayName() const override { return QStringLiteral("x"); }
    QString Path() const override { return QStringLiteral("/home/u/Pictures/x") + type_; }
    QString FileType() const override { return type_; }
    QString FolderRelativeId() const override { return id_; }
    bool IsLocallyIncomplete() const override { return false; }
    std::shared_ptr<Core::Storage::IFolder> ParentFolder() const override { return nullptr; }
    void DeferUpdates() override {}
    QCoro::Task<Platform::Storage::FileUpdateStatus> CompleteUpdatesAsync() override {
        co_return Platform::Storage::FileUpdateStatus::Complete;
    }
    // A copy is refused by returning false, not by throwing, which is the quieter of the two ways
    // a copy can fail.
    QCoro::Task<bool> CopyAsync(Platform::Storage::StorageFolderPtr, QString,
                                Platform::Storage::NameCollisionOption) override {
        co_return false;
    }
    QCoro::Task<> AppendTextAsync(QString, Platform::Storage::UnicodeEncoding) override { co_return; }
    QCoro::Task<QString> ReadTextAsync(Platform::Storage::UnicodeEncoding) override { co_return QString(); }
    Platform::Storage::StreamReference GetRandomAccessStream() const override {
        return Platform::Storage::StreamReference(Path());
    }
    QCoro::Task<> TryDeleteAsync(Platform::Storage::StorageDeleteOption) override { co_return; }

private:
    QString id_;
    QString type_;
};

// Adds a real file in the temporary home to the settings the base fixture provides.
class LocalPictureTest : public Brightmere::Test::PictureSettingsTest {
protected:
    // A real JPEG in the user's Pictures folder.
    std::shared_ptr<IFile> UserFile(const QString& name) {
        // The JPEG is written before the file object is made, so that the identifier is asked of a
        // file that exists. Using a name twice in one test overwrites the first file.
        const QString folder = Home().MakeDir(QStringLiteral("home/Pictures"));
        const QString path = QDir(folder).filePath(name);
        Brightmere::Test::Write(Brightmere::Test::Solid(64, 48, {200, 40, 40}), path, Brightmere::Test::Format::Jpeg);
        return std::make_shared<Core::Storage::WindowsFile>(StorageFile::GetFileFromPath(path));
    }
};

} // namespace

TEST_F(LocalPictureTest, NamesCarryTheFolderKeyAndTheTarget) {
    const auto file = UserFile(QStringLiteral("Harbour lights.jpg"));
    // The key is what stands before the first backslash of the identifier; the names below are
    // built from it.
    const QString key = file->FolderRelativeId().section(u'\\', 0, 0);
    // The folder's key is no path text: it can never carry a separator.
    ASSERT_FALSE(key.isEmpty());
    EXPECT_FALSE(key.contains(u'/'));
    EXPECT_FALSE(key.contains(QStringLiteral("Pictures")));

    struct Case {
        PersonalizationTarget target;
        const char* suffix;
    };
    // The number after the key tells the targets apart, so one file can have a copy for the
    // desktop and another for the lock screen without either replacing the other.
    const Case cases[] = {
        {PersonalizationTarget::Background, "_0.jpg"},
        {PersonalizationTarget::Lockscreen, "_2.jpg"},
        {PersonalizationTarget::None, "_500.jpg"},
    };
    for (const auto& c : cases) {
        const LocalPicture picture(file, QSizeF(1920, 1080), c.target);
        // chopped(4) takes ".jpg" off: "_500.jpg" leaves "_500", and the preview is then the key
        // followed by "_500.preview.jpg".
        const QString stem = key + QLatin1String(c.suffix).chopped(4);
        EXPECT_EQ(picture.FileName(), key + QLatin1String(c.suffix));
        EXPECT_EQ(picture.PreviewFileName(), stem + ".preview.jpg");
        EXPECT_EQ(picture.PictureUri().fileName(), picture.FileName());
        EXPECT_EQ(picture.PreviewUri().fileName(), picture.PreviewFileName());
        EXPECT_EQ(picture.LocalFilePath(), QUrl::fromLocalFile(file->Path()));
        EXPECT_EQ(picture.LocalFileName(), "Harbour lights.jpg");
        EXPECT_EQ(picture.OptimalPictureSize(), QSizeF(1920, 1080));
        EXPECT_EQ(picture.RootDirectoryPath(), "LocalPic");
    }
}

TEST_F(LocalPictureTest, FolderPartOfUnusualIdentifiers) {
    struct Case {
        const char* id;
        const char* type;
        const char* expected;
    };
    // An identifier that is empty, blank or without a backslash has no folder part and gives the
    // word null. One that starts with a backslash has an empty folder part and gives "_2.jpg".
    // Only the first backslash counts, so "AB12\x\y.jpg" still gives AB12, and the type keeps its
    // letter case.
    const Case cases[] = {
        {"", ".jpg", "null_2.jpg"},
        {"   ", ".jpg", "null_2.jpg"},
        {"no-backslash", ".jpg", "null_2.jpg"},
        {"\\x.jpg", ".jpg", "_2.jpg"},
        {"AB12\\x\\y.jpg", ".jpg", "AB12_2.jpg"},
        {"AB12\\x.JPG", ".JPG", "AB12_2.JPG"},
    };
    for (const auto& c : cases) {
        const LocalPicture picture(std::make_shared<FileWithId>(c.id, c.type), QSizeF(1920, 1080),
                                   PersonalizationTarget::Lockscreen);
        EXPECT_EQ(picture.FileName(), QLatin1String(c.expected)) << c.id;
    }
    // Here the part before the backslash is "a/../b", which would lead out of the cache folder if
    // it were used as a file name. The constructor refuses it, so no such picture comes to exist.
    EXPECT_THROW(LocalPicture(std::make_shared<FileWithId>("a/../b\\x", ".jpg"), QSizeF(1920, 1080),
                              PersonalizationTarget::Background),
                 Platform::ArgumentException);
    // The parameter name is checked too, which EXPECT_THROW alone cannot do.
    try {
        LocalPicture picture(nullptr, QSizeF(1920, 1080), PersonalizationTarget::Background);
        ADD_FAILURE() << "no file accepted";
    } catch (const Platform::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "file");
    }
}

TEST_F(LocalPictureTest, AlwaysExpiredAndWithoutVariants) {
    const LocalPicture picture(UserFile("a.jpg"), QSizeF(1920, 1080), PersonalizationTarget::Background);
    EXPECT_TRUE(picture.IsExpired());
    // The expiry date lies at the start of 1970, in the past for any sensible clock.
    EXPECT_EQ(picture.ExpireDate().date(), QDate(1970, 1, 1));
    EXPECT_TRUE(picture.DescriptionLink().isEmpty());
    // Title and description are empty and not an error as long as no copy has been made.
    EXPECT_EQ(picture.Title(), "");
    EXPECT_EQ(picture.Description(), "");
    // Asking for what this kind of picture does not have throws and does not give an empty name,
    // so code that handles several kinds has to know the kind before it asks for tiles or toasts.
    EXPECT_THROW(picture.Format(), Platform::NotImplementedException);
    EXPECT_THROW(picture.TileSquarePreviewFileName(), Platform::NotImplementedException);
    EXPECT_THROW(picture.TileWidePreviewFileName(), Platform::NotImplementedException);
    EXPECT_THROW(picture.ToastPreviewFileName(), Platform::NotImplementedException);
    EXPECT_THROW(picture.TileSquarePreviewUri(), Platform::NotImplementedException);
    EXPECT_THROW(picture.TileWidePreviewUri(), Platform::NotImplementedException);
    EXPECT_THROW(picture.ToastPreviewUri(), Platform::NotImplementedException);
}

TEST_F(LocalPictureTest, StoredRecordRoundTrip) {
    const LocalPicture picture(UserFile("a.jpg"), QSizeF(2560, 1440), PersonalizationTarget::Lockscreen);
    const auto data = picture.Save();
    // The number itself is checked because it is what the stored record holds: renumbering
    // PictureType would change the meaning of records already written.
    EXPECT_EQ(data.at("PictureType").toInt32(), 2);
    const LocalPicture loaded(data);
    EXPECT_EQ(loaded.FileName(), picture.FileName());
    EXPECT_EQ(loaded.LocalFilePath(), picture.LocalFilePath());
    EXPECT_EQ(loaded.OptimalPictureSize(), QSizeF(2560, 1440));

    auto broken = data;
    // Each bad record starts from the good one and differs from it in one field, so the exception
    // can only be due to that field. A missing name is not replaced by a default.
    broken.remove("FileName");
    EXPECT_THROW(LocalPicture{broken}, Platform::KeyNotFoundException);
    auto hostile = data;
    // Names read from storage are checked as well as names built from an identifier: one that
    // climbs out of the folder is refused while the record is loaded.
    hostile.set("FileName", Platform::SettingsValue("../../.bashrc"));
    EXPECT_THROW(LocalPicture{hostile}, Platform::ArgumentException);
}

TEST_F(LocalPictureTest, TargetNamesFollowTheTargetsSettings) {
    const auto file = UserFile("a.jpg");
    auto picture = std::make_shared<LocalPicture>(file, QSizeF(1920, 1080), PersonalizationTarget::Lockscreen);
    const QString stem = picture->FileName().chopped(4);
    // The picture is made for the lock screen but the settings do not show it yet, so it has no
    // fitted name. The name is null and not merely empty.
    EXPECT_TRUE(picture->LockscreenFileName().isNull());

    Brightmere::Test::ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::Slideshow, picture);
    auto* lock = Data::Settings::LockscreenSettingsContainer();
    // The number is that of the fit option: the starting one gives 0, Stretch gives 2, and an
    // overlay description adds ".l". With the stem AB12_2 the name goes from AB12_2.0.jpg to
    // AB12_2.2.l.jpg. The same object gives both, so a fitted name must be asked for again after a
    // change of settings.
    EXPECT_EQ(picture->LockscreenFileName(), stem + ".0.jpg");
    lock->SetPictureFitOption(PictureFitOption::Stretch);
    lock->SetHasOverlayDescription(true);
    EXPECT_EQ(picture->LockscreenFileName(), stem + ".2.l.jpg");
    EXPECT_EQ(picture->PreviewLockscreenFileName(), stem + ".preview.2.l.jpg");
    EXPECT_TRUE(picture->BackgroundFileName().isNull());

    // A fitted name exists only while the target shows local pictures. Bing takes it away, and
    // Photo brings it back although the picture was shown as part of a slideshow.
    lock->SetSelectedOption(PictureSourceOption::Bing);
    EXPECT_TRUE(picture->LockscreenFileName().isNull());
    lock->SetSelectedOption(PictureSourceOption::Photo);
    EXPECT_FALSE(picture->LockscreenFileName().isNull());
    // The same file for the desktop background is another picture.
    auto background = std::make_shared<LocalPicture>(file, QSizeF(1920, 1080), PersonalizationTarget::Background);
    EXPECT_TRUE(background->LockscreenFileName().isNull());
}

TEST_F(LocalPictureTest, TitleAndDescriptionFromTheFilesProperties) {
    struct Case {
        QString title;
        QString subject;
        QString copyright;
        QString expectedTitle;
        QString expectedDescription;
    };
    const Case cases[] = {
        {"Harbour", "", "", "Harbour", ""},
        {"harbour LIGHTS", "Harbour lights", "Someone", "", "Harbour lights (© Someone)"},
        {"Harbour", "Lights over the water", "", "Harbour", "Lights over the water"},
        {"", "Lights", "Someone", "", "Lights (© Someone)"},
        // A copyright without a subject is dropped.
        {"Harbour", "", "Someone", "Harbour", ""},
        {"", "", "", "", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter gives each case its own file, tagged0.jpg to tagged5.jpg, so no case finds
        // the properties of the one before.
        const auto file = UserFile(QStringLiteral("tagged%1.jpg").arg(n++));
        // The tags must be in the file before it is copied, since they are read from the copy.
        Tag(file->Path(), c.title, c.subject, c.copyright);
        // The properties are those the copy under the target's name carries.
        auto picture = std::make_shared<LocalPicture>(file, QSizeF(1920, 1080), PersonalizationTarget::Background);
        const auto copy = Platform::WaitFor(picture->InitializeLocalCacheAsync(file, false));
        ASSERT_TRUE(copy) << c.title.toStdString();
        EXPECT_EQ(QFileInfo(copy->Path()).fileName(), picture->FileName());
        EXPECT_EQ(QFileInfo(copy->Path()).dir().dirName(), "LocalPic");
        EXPECT_EQ(picture->Title(), c.expectedTitle) << c.title.toStdString() << " | " << c.subject.toStdString();
        EXPECT_EQ(picture->Description(), c.expectedDescription)
            << c.title.toStdString() << " | " << c.subject.toStdString();
    }
}

TEST_F(LocalPictureTest, ACopyThatCannotBeMadeGivesNone) {
    const auto file = std::make_shared<FileWithId>("AB12\\x.jpg", ".jpg");
    auto picture = std::make_shared<LocalPicture>(file, QSizeF(1920, 1080), PersonalizationTarget::Background);
    // The failure shows as an empty result and not as an exception, so callers have to test what
    // they get.
    EXPECT_FALSE(Platform::WaitFor(picture->InitializeLocalCacheAsync(file, false)));
    EXPECT_EQ(picture->Title(), "");
}

// A user's file on this machine is fitted while it is copied: a copy that
// then fails gives no file and leaves the picture's title as it was, as when
// the copy came first.
TEST_F(LocalPictureTest, ACopyThatFailsBesideTheFitLeavesTheTitleAsItWas) {
    const auto first = UserFile(QStringLiteral("first.jpg"));
    Tag(first->Path(), QStringLiteral("Harbour"), QString(), QString());
    auto picture = std::make_shared<LocalPicture>(first, QSizeF(1920, 1080), PersonalizationTarget::Background);
    const auto copy = Platform::WaitFor(picture->InitializeLocalCacheAsync(first, false));
    ASSERT_TRUE(copy);
    ASSERT_EQ(picture->Title(), "Harbour");

    // A folder with something in it stands where the next copy must go.
    const QString blocked = copy->Path();
    // The file has to go first, because a directory cannot be made under a name that a file holds.
    ASSERT_TRUE(QFile::remove(blocked));
    // The inner folder keeps the outer one from being removed as an empty directory to make room
    // for the copy. The second file's copy is bound for this same path, as the picture's name was
    // settled when it was made from the first.
    ASSERT_TRUE(QDir().mkpath(QDir(blocked).filePath(QStringLiteral("inside"))));
    const auto second = UserFile(QStringLiteral("second.jpg"));
    Tag(second->Path(), QStringLiteral("Lights"), QString(), QString());
    // An empty result and an exception both count as failure; what matters here is the state the
    // picture is left in.
    bool failed = false;
    try {
        failed = !Platform::WaitFor(picture->InitializeLocalCacheAsync(second, false));
    } catch (const std::exception&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    // "Lights" would mean that the second file's properties were taken over before its copy was
    // known to be good.
    EXPECT_EQ(picture->Title(), "Harbour");
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}
