#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "OnlinePictureSupport.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Storage/ImageMetadata.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Settings;
using Imaging::Pictures::BingPicture;

namespace {

const QString kId = QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg");
const QString kName = QStringLiteral("Name_EN-US123_1920x1080.jpg");

class PictureExportTest : public OnlinePictureTest {
protected:
    void SetUp() override {
        OnlinePictureTest::SetUp();
        saved_ = Home().MakeDir(QStringLiteral("home/Saved"));
        Settings::BingSettingsContainer()->SetAutoSaveImagesDirectory({QStringLiteral("$v1-saved"), saved_});
        events_ = Core::Telemetry::CustomEventLogged().Subscribe([this](const Core::TelemetryEventArgs& e) {
            std::lock_guard lock(mutex_);
            events_seen_.push_back(e.Name);
        });
        picture_ = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
    }
    void TearDown() override {
        events_.Reset();
        OnlinePictureTest::TearDown();
    }
    QStringList Saved() const { return QDir(saved_).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    int Exports() {
        std::lock_guard lock(mutex_);
        return int(std::count(events_seen_.begin(), events_seen_.end(), QStringLiteral("PictureExport")));
    }
    bool Export() { return Platform::WaitFor(picture_->ExportAsync()); }

    QString saved_;
    std::shared_ptr<BingPicture> picture_;
    std::vector<QString> events_seen_;
    Platform::Event<const Core::TelemetryEventArgs&>::Subscription events_;
};

} // namespace

// The export name: the picture's own name when free, else numbered names; a
// file under one of the names seen before the third free one is the copy made
// earlier; a name differing only in letter case is not it.
TEST_F(PictureExportTest, TheExportNameRule) {
    const struct {
        const char* why;
        QStringList present;
        QString name;
        bool existing;
    } cases[] = {
        {"an empty folder", {}, kName, false},
        {"the name taken by a copy", {kName}, kName, true},
        {"a numbered copy", {"Name_EN-US123_1920x1080.1.jpg"}, kName, true},
        {"the name differing in case", {"name_en-us123_1920X1080.JPG"}, kName, false},
        {"a copy past three free names", {"Name_EN-US123_1920x1080.3.jpg"}, kName, false},
        {"a copy after the second free name", {"Name_EN-US123_1920x1080.2.jpg"}, kName, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const QString& name : Saved()) QFile::remove(QDir(saved_).filePath(name));
        for (const QString& name : c.present) WriteBytes(QDir(saved_).filePath(name), Jpeg(8, 8));
        const auto folder = Platform::Storage::StorageFolder::GetFolderFromPath(saved_);
        const auto found = Platform::WaitFor(picture_->GetExportUniqueSensitiveFileNameAsync(folder, nullptr));
        EXPECT_EQ(found.Name, c.existing ? c.present.value(0) : c.name);
        EXPECT_EQ(bool(found.Existing), c.existing);
    }
}

// Without a cached file the picture is downloaded into the folder with its
// descriptive properties written in place: exiv2 reads them back, and the
// pixels are those the archive sent. A second export finds that copy.
TEST_F(PictureExportTest, ADownloadedExportCarriesItsMetadataAndPixels) {
    const QByteArray served = Jpeg(1920, 1080, {40, 90, 160});
    const QString servedPath = PathOf(QStringLiteral("served.jpg"));
    WriteBytes(servedPath, served);
    Archive(kId, FixtureResponse::Bytes(served, "image/jpeg"));

    ASSERT_TRUE(Export());
    ASSERT_EQ(Saved(), QStringList{kName});
    const QString exported = QDir(saved_).filePath(kName);
    EXPECT_EQ(picture_->LocalFilePath(), QUrl::fromLocalFile(exported));

    const auto properties =
        Platform::Storage::ReadImageProperties(exported, Platform::Storage::SupportedImageProperties());
    const auto text = [&](const char* name) {
        const auto value = properties.value(QLatin1String(name));
        return value ? value->toString() : QString();
    };
    EXPECT_EQ(text("System.Title"), "Harbour lights at dusk");
    EXPECT_EQ(text("System.Subject"), "Lights on the water");
    EXPECT_EQ(text("System.Copyright"), "Someone/Agency");
    EXPECT_EQ(text("System.Author"), "Someone/Agency");
    EXPECT_EQ(text("System.ApplicationName"), "Saved by Brightmere");
    EXPECT_EQ(text("System.Comment"), picture_->DescriptionLink().toString());
    EXPECT_NE(ReadBytes(exported), served) << "the metadata went into the file";
    const auto a = Read(exported);
    const auto b = Read(servedPath);
    ASSERT_EQ(a.width(), b.width());
    EXPECT_EQ((a - b).abs().max(), 0.0) << "the pixels are untouched";

    server_.ClearRequests();
    ASSERT_TRUE(Export());
    EXPECT_EQ(Saved(), QStringList{kName});
    EXPECT_TRUE(server_.RequestsTo("/th").empty());
    EXPECT_EQ(Exports(), 2);
}

// A failed download leaves nothing in the folder, so a later export does not
// take a broken file for its earlier copy.
TEST_F(PictureExportTest, AFailedDownloadLeavesNothingBehind) {
    FixtureResponse cut = FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg");
    cut.cutAfterBytes = cut.body.size() / 3;
    for (const FixtureResponse& answer : {FixtureResponse::Status(404), cut}) {
        Archive(kId, answer);
        EXPECT_FALSE(Export());
        EXPECT_TRUE(Saved().isEmpty()) << Saved().join(u',').toStdString();
    }
    Archive(kId, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
    ASSERT_TRUE(Export());
    EXPECT_EQ(Saved(), QStringList{kName});
    EXPECT_EQ(Read(QDir(saved_).filePath(kName)).width(), 1920);
}

// A cached picture file is copied, into the folder or over a chosen file; a
// chosen file that is none gives false and no event.
TEST_F(PictureExportTest, ACachedFileIsCopied) {
    const QString cached = QDir(Folder("Bing")).filePath(kName);
    WriteBytes(cached, Jpeg(1920, 1080, {1, 2, 3}));
    ASSERT_TRUE(Export());
    EXPECT_EQ(ReadBytes(QDir(saved_).filePath(kName)), ReadBytes(cached));

    const QString chosen = Home().MakeDir(QStringLiteral("home/Chosen")) + QStringLiteral("/mine.jpg");
    WriteBytes(chosen, "old");
    ASSERT_TRUE(Platform::WaitFor(picture_->ExportAsync(Platform::Storage::StorageFile::GetFileFromPath(chosen))));
    EXPECT_EQ(ReadBytes(chosen), ReadBytes(cached));
    EXPECT_EQ(picture_->LocalFilePath(), QUrl::fromLocalFile(chosen));

    const int before = Exports();
    EXPECT_FALSE(Platform::WaitFor(picture_->ExportAsync(Platform::Storage::StorageFilePtr())));
    EXPECT_EQ(Exports(), before);
    EXPECT_TRUE(server_.RequestsTo("/th").empty());
}

// No folder can be had at all (no Pictures folder and no choice): the export
// says so in its event and makes nothing.
TEST_F(PictureExportTest, NoFolderIsNoTargetAvailable) {
    Settings::BingSettingsContainer()->SetAutoSaveImagesDirectory({QStringLiteral("$v1-default"), std::nullopt});
    QFile blocker(Home().Home() + QStringLiteral("/Pictures"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Archive(kId, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));

    EXPECT_FALSE(Export());
    EXPECT_EQ(Exports(), 1);
    EXPECT_TRUE(server_.RequestsTo("/th").empty());
    EXPECT_TRUE(Saved().isEmpty());
}

// The user's folder is out of reach (an unplugged drive): the picture goes into
// the program's own folder in Pictures, the choice stays stored for when the
// folder is back, and the stand-in is reported.
TEST_F(PictureExportTest, AnUnreachableChoiceSavesIntoTheProgramsFolder) {
    const QString own = Home().MakeDir(QStringLiteral("home/Pictures")) + QStringLiteral("/Bing daily pictures");
    const QString gone = Home().Root() + QStringLiteral("/unplugged-drive/Saved");
    Settings::BingSettingsContainer()->SetAutoSaveImagesDirectory({QStringLiteral("$v1-gone"), gone});
    Archive(kId, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));

    ASSERT_TRUE(Export());
    EXPECT_TRUE(QFileInfo::exists(QDir(own).filePath(kName)));
    EXPECT_EQ(Settings::BingSettingsContainer()->AutoSaveImagesDirectory().second, std::optional<QString>(gone));
    EXPECT_EQ(Count(Reports(), "Exception_BSC001"), 1);
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// The descriptive properties from the texts: a final parenthesised credit
// without its sign, the description as subject when there is no title, none of
// the credit properties without a credit, and nothing for an empty description.
TEST_F(PictureExportTest, MetadataFromTheTexts) {
    const struct {
        const char* copyright;
        const char* title;
        const char* wantTitle;
        const char* wantSubject;
        const char* wantCredit;
    } cases[] = {
        {"Harbour lights (© Someone)", "Lights", "Harbour lights", "Lights", "Someone"},
        {"Harbour lights (Someone)", "", "Harbour lights", "Harbour lights", "Someone"},
        {"Harbour lights, no credit", "", "Harbour lights, no credit", "Harbour lights, no credit", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copyright);
        Json answer = Fixture("bing_image.json");
        answer["copyright"] = c.copyright;
        answer["title"] = c.title;
        const BingPicture picture(answer, QSizeF(1920, 1080));
        const auto metadata = picture.GetExifMetadata();
        ASSERT_TRUE(metadata);
        const auto value = [&](const char* name) {
            const auto entry = metadata->value(QLatin1String(name));
            return entry && entry->Value.isValid() ? entry->Value.toString() : QString();
        };
        EXPECT_EQ(value("System.Title"), c.wantTitle);
        EXPECT_EQ(value("System.Subject"), c.wantSubject);
        EXPECT_EQ(value("System.Copyright"), c.wantCredit);
        EXPECT_EQ(value("System.Author"), c.wantCredit);
        EXPECT_EQ(metadata->value(QStringLiteral("System.DateAcquired"))->Value.toDateTime(), picture.CreateDate());
    }
    Json blank = Fixture("bing_image.json");
    blank["copyright"] = "   ";
    EXPECT_FALSE(BingPicture(blank, QSizeF(1920, 1080)).GetExifMetadata());
}

// Looking for a saved copy makes no folder: with nothing chosen and nothing
// saved yet, the program's own folder in Pictures stays unmade until a
// picture is saved into it; once it is there, the copy in it is found.
TEST_F(PictureExportTest, LookingForASavedCopyMakesNoFolder) {
    auto* bing = Settings::BingSettingsContainer();
    bing->SetAutoSaveImagesDirectory({QStringLiteral("$v1-default"), std::nullopt});
    bing->SetIsAutoSaveImage(false);
    const QString pictures = Platform::Storage::KnownFolders::PicturesLibraryPath();
    const QString own =
        QDir(pictures).filePath(Core::Resources::LocalizedStrings::Get(QStringLiteral("AutosaveBingImagesFolderName")));
    ASSERT_FALSE(QFileInfo::exists(own));
    EXPECT_FALSE(Platform::WaitFor(picture_->FindLocalFileCopyAsync()));
    EXPECT_FALSE(QFileInfo::exists(own));

    QDir().mkpath(own);
    WriteBytes(QDir(own).filePath(kName), Jpeg(8, 8));
    const auto again = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
    EXPECT_TRUE(Platform::WaitFor(again->FindLocalFileCopyAsync()));
    EXPECT_EQ(again->LocalFilePath().toLocalFile(), QDir(own).filePath(kName));
}
