#include <QCryptographicHash>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include "OnlinePictureSupport.h"
#include "platform/WaitFor.h"
#include "tests/support/NetworkManagerMock.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Settings;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Imaging::Pictures::BingPicture;
using Imaging::Pictures::WinSpotlightPicture;
using vips::VImage;

namespace {

const QString kUhd = QStringLiteral("OHR.Name_EN-US123_UHD.jpg");
const QString k1200 = QStringLiteral("OHR.Name_EN-US123_1920x1200.jpg");
const QString k1080 = QStringLiteral("OHR.Name_EN-US123_1920x1080.jpg");
const QString kToast = QStringLiteral("OHR.Name_EN-US123_800x480.jpg");
const QString kTile = QStringLiteral("OHR.Name_EN-US123_1024x768.jpg");

class PictureDownloadTest : public OnlinePictureTest {
protected:
    std::shared_ptr<BingPicture> Archived(QSizeF optimal) {
        return std::make_shared<BingPicture>(Fixture("bing_image.json"), optimal);
    }
    static Platform::Storage::StorageFilePtr Refresh(const std::shared_ptr<Data::Pictures::IPicture>& picture,
                                                     bool force = false) {
        return Platform::WaitFor(picture->UpdateCacheIfNeededAsync(false, false, force));
    }
    static QSize SizeOf(const QString& path) {
        const auto image = Read(path);
        return QSize(image.width(), image.height());
    }
};

} // namespace

// The archive answers a size it lacks with a smaller picture: a "UHD" picture
// that is not larger than 1920 both ways counts as missing, and the next size
// is fetched; the record then names the size really held.
TEST_F(PictureDownloadTest, AnUndersizedUhdPictureFallsBackTo1920x1200) {
    Archive(kUhd, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
    Archive(k1200, FixtureResponse::Bytes(Jpeg(1920, 1200), "image/jpeg"));
    const auto picture = Archived(QSizeF(3840, 2160));
    ASSERT_EQ(picture->Format()->Key(), "UHD");

    const auto file = Refresh(picture);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Name(), "Name_EN-US123_1920x1200.jpg");
    EXPECT_EQ(picture->Format()->Key(), "1920x1200");
    EXPECT_EQ(picture->FileName(), "Name_EN-US123_1920x1200.jpg");
    EXPECT_EQ(SizeOf(file->Path()), QSize(1920, 1200));
    EXPECT_EQ(ArchiveRequests(), (std::vector<QString>{kUhd, k1200}));
    // Nothing of the refused download is left.
    EXPECT_FALSE(FilesIn("Bing").join(u',').contains("UHD")) << FilesIn("Bing").join(u',').toStdString();
    EXPECT_TRUE(FilesIn("Bing").filter(QStringLiteral(".download")).isEmpty());
    EXPECT_EQ(Count(Reports(), "Exception_BPI003"), 0);
}

// Both large sizes missing while online: the third attempt is 1920x1080. Its
// failure ends the series with one report and the format of the entry.
TEST_F(PictureDownloadTest, BothLargeSizesMissingFallBackTo1920x1080) {
    const struct {
        const char* why;
        bool answered;
    } cases[] = {{"1920x1080 answers", true}, {"1920x1080 fails too", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        server_.ClearRequests();
        {
            std::lock_guard lock(mutex_);
            archive_.clear();
        }
        for (const QString& name : FilesIn("Bing")) QFile::remove(QDir(Folder("Bing")).filePath(name));
        if (c.answered) Archive(k1080, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
        const int reportsBefore = Count(Reports(), "Exception_BPI003");

        const auto picture = Archived(QSizeF(3840, 2160));
        const auto file = Refresh(picture);
        // The two largest fail at the first refusal; 1920x1080 has two attempts.
        if (c.answered) EXPECT_EQ(ArchiveRequests(), (std::vector<QString>{kUhd, k1200, k1080}));
        else EXPECT_EQ(ArchiveRequests(), (std::vector<QString>{kUhd, k1200, k1080, k1080}));
        if (c.answered) {
            ASSERT_TRUE(file);
            EXPECT_EQ(file->Name(), "Name_EN-US123_1920x1080.jpg");
            EXPECT_EQ(picture->Format()->Key(), "1920x1080");
            EXPECT_EQ(Count(Reports(), "Exception_BPI003"), reportsBefore);
        } else {
            EXPECT_FALSE(file);
            EXPECT_EQ(picture->Format()->Key(), "UHD");
            EXPECT_EQ(Count(Reports(), "Exception_BPI003"), reportsBefore + 1);
            EXPECT_TRUE(FilesIn("Bing").isEmpty()) << FilesIn("Bing").join(u',').toStdString();
        }
    }
}

// With the picture file present and the network off, nothing is asked of the
// network for the picture: the missing derived files are made from the file,
// the present ones stay, and a notification variant that needs its own
// download is not made.
TEST_F(PictureDownloadTest, APresentFileNeedsNoNetworkAndOnlyMissingFilesAreMade) {
    NetworkManagerMock network(*bus_); // starts offline
    const auto picture = Archived(QSizeF(1920, 1080));
    ShowOn(PersonalizationTarget::Background, PictureSourceOption::Bing, picture);
    Write(Solid(1920, 1080, {0, 200, 0}), QDir(Folder("Bing")).filePath(picture->FileName()), Format::Jpeg);
    const QString preview = QDir(Folder("Bing")).filePath(picture->PreviewFileName());
    WriteBytes(preview, Jpeg(40, 30));
    const QByteArray previewBefore = ReadBytes(preview);
    Settings::BingSettingsContainer()->SetIsThrowAlertWhenNewImageAvailableEnabled(true);

    const auto file = Refresh(picture);
    ASSERT_TRUE(file);
    EXPECT_TRUE(server_.RequestsTo("/th").empty());
    EXPECT_TRUE(QFileInfo::exists(QDir(Folder("Bing")).filePath(picture->BackgroundFileName())));
    EXPECT_EQ(ReadBytes(preview), previewBefore) << "a present preview stays";
    EXPECT_FALSE(QFileInfo::exists(QDir(Folder("Bing")).filePath(picture->ToastPreviewFileName())));
    // An offline download failure is counted, not reported.
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(FilesIn("Bing").filter(QStringLiteral(".download")).isEmpty());
}

// A picture older than the archive's eight days is never fetched again: not
// when it is missing, and not under force, where its file is used unchanged.
TEST_F(PictureDownloadTest, AnEightDayOldPictureIsNotDownloaded) {
    Archive(k1080, FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
    clock_->Set(QDateTime(QDate(2024, 3, 24), QTime(8, 0), Qt::UTC));
    const auto picture = Archived(QSizeF(1920, 1080));
    ASSERT_TRUE(picture->IsExpiredAndNotAvailable());
    EXPECT_FALSE(Refresh(picture));
    EXPECT_TRUE(server_.RequestsTo("/th").empty());

    const QString path = QDir(Folder("Bing")).filePath(picture->FileName());
    Write(Solid(1600, 900, {200, 0, 0}), path, Format::Jpeg);
    const QByteArray before = ReadBytes(path);
    ASSERT_TRUE(Refresh(picture, true));
    EXPECT_TRUE(server_.RequestsTo("/th").empty());
    EXPECT_EQ(ReadBytes(path), before);
}

// A forced refresh whose download breaks keeps the good file as it was, and
// leaves nothing else in the folder.
// Within one change (a download scope), the download is decoded at the
// scale its fits need and those pixels are kept: a cut one fails there all
// the same.
TEST_F(PictureDownloadTest, ABrokenDownloadKeepsTheGoodFile) {
    Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1280, 720));
    const QByteArray good = Jpeg(1920, 1080, {0, 200, 0});
    FixtureResponse cut = FixtureResponse::Bytes(Jpeg(1920, 1080, {200, 0, 0}), "image/jpeg");
    cut.cutAfterBytes = cut.body.size() / 2;
    const struct {
        const char* why;
        FixtureResponse answer;
        bool inAChange;
    } cases[] = {
        {"a body cut mid-way", cut, false},
        {"a body that is no picture", FixtureResponse::Bytes("<html>not a picture</html>", "image/jpeg"), false},
        {"a body cut mid-way, in a change", cut, true},
        {"a body that is no picture, in a change", FixtureResponse::Bytes("<html>not a picture</html>", "image/jpeg"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::optional<Imaging::Pictures::PictureBase::DownloadScope> change;
        if (c.inAChange) change.emplace();
        Archive(k1080, c.answer);
        const auto picture = Archived(QSizeF(1920, 1080));
        const QString path = QDir(Folder("Bing")).filePath(picture->FileName());
        WriteBytes(path, good);

        EXPECT_FALSE(Refresh(picture, true));
        EXPECT_EQ(ReadBytes(path), good);
        EXPECT_EQ(FilesIn("Bing"), QStringList{picture->FileName()});
    }
    EXPECT_EQ(Count(Reports(), "Exception_BPI003"), 4);
}

// A change keeps the pixels its download was checked with and fits them:
// the files it makes are those a refresh without it makes (turned upright
// from a tagged picture), and a picture file that changes afterwards is
// decoded anew, not shown with the pixels kept of the one before.
TEST_F(PictureDownloadTest, AChangeFitsThePixelsItCheckedItsDownloadWith) {
    Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1280, 720));
    const QString source = PathOf(QStringLiteral("photo.jpg"));
    const VImage grain = VImage::gaussnoise(1080, 1920, VImage::option()->set("sigma", 6.0)) - 128;
    Write((Gradient(1080, 1920) + grain)
              .cast(VIPS_FORMAT_UCHAR)
              .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)),
          source, Format::Jpeg, 6); // stored on its side, shown upright
    Archive(k1080, FixtureResponse::Bytes(ReadBytes(source), "image/jpeg"));
    Settings::BackgroundSettingsContainer()->SetHasOverlayDescription(true);
    const auto picture = Archived(QSizeF(1920, 1080));
    ShowOn(PersonalizationTarget::Background, PictureSourceOption::Bing, picture);
    const QStringList made = {picture->BackgroundFileName(), picture->PreviewFileName(),
                              picture->PreviewBackgroundFileName()};
    const auto filesMade = [&] {
        std::vector<VImage> files;
        for (const QString& name : made) files.push_back(Read(QDir(Folder("Bing")).filePath(name)).copy_memory());
        return files;
    };
    const auto forget = [&] {
        for (const QString& name : FilesIn("Bing")) QFile::remove(QDir(Folder("Bing")).filePath(name));
    };

    ASSERT_TRUE(Refresh(picture, true));
    const std::vector<VImage> alone = filesMade();
    forget();
    {
        const Imaging::Pictures::PictureBase::DownloadScope change;
        ASSERT_TRUE(Refresh(picture, true));
        const std::vector<VImage> inAChange = filesMade();
        for (qsizetype i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(made[i].toStdString());
            ASSERT_EQ(inAChange[i].width(), alone[i].width());
            ASSERT_EQ(inAChange[i].height(), alone[i].height());
            EXPECT_GE(Psnr(inAChange[i], alone[i]), 40.0);
        }
        EXPECT_EQ(alone[0].width(), 1280);
        EXPECT_EQ(alone[0].height(), 720);

        // The same name, another picture, in the same change.
        const QString path = QDir(Folder("Bing")).filePath(picture->FileName());
        QFile::remove(path);
        Write(Solid(1920, 1080, {0, 0, 200}), path, Format::Jpeg);
        for (const QString& name : made) QFile::remove(QDir(Folder("Bing")).filePath(name));
        ASSERT_TRUE(Refresh(picture));
        for (const VImage& file : filesMade())
            EXPECT_TRUE(Near(Pixel(file, file.width() / 4, file.height() / 4), {0, 0, 200}, 12));
    }
    EXPECT_TRUE(Reports().empty());
}

// The notification variants come from the archive's fixed sizes through a
// temporary file: a picture held at 800x480 keeps its own file.
TEST_F(PictureDownloadTest, NotificationVariantsComeFromTheirOwnSizes) {
    Archive(QStringLiteral("OHR.Name_EN-US123_800x480.jpg"), FixtureResponse::Bytes(Jpeg(800, 480), "image/jpeg"));
    Archive(kTile, FixtureResponse::Bytes(Jpeg(1024, 768), "image/jpeg"));
    Settings::BingSettingsContainer()->SetIsThrowAlertWhenNewImageAvailableEnabled(true);
    Settings::BingSettingsContainer()->SetIsAppTileUseDailyImage(true);
    const auto picture = Archived(QSizeF(800, 480));
    ASSERT_EQ(picture->FileName(), "Name_EN-US123_800x480.jpg");

    const auto file = Refresh(picture);
    ASSERT_TRUE(file);
    EXPECT_EQ(SizeOf(file->Path()), QSize(800, 480));
    const QDir bing(Folder("Bing"));
    EXPECT_EQ(SizeOf(bing.filePath(picture->ToastPreviewFileName())), QSize(720, 360));
    EXPECT_EQ(SizeOf(bing.filePath(picture->TileSquarePreviewFileName())), QSize(610, 610));
    EXPECT_EQ(SizeOf(bing.filePath(picture->TileWidePreviewFileName())), QSize(620, 300));
    EXPECT_EQ(FilesIn("Bing"),
              QStringList({"Name_EN-US123.preview.jpg", "Name_EN-US123.tile-square.jpg", "Name_EN-US123.tile-wide.jpg",
                           "Name_EN-US123.toast.jpg", "Name_EN-US123_800x480.jpg"}));
    EXPECT_TRUE(Reports().empty());
}

// ---- Windows Spotlight

namespace {

class SpotlightDownloadTest : public PictureDownloadTest {
protected:
    static constexpr const char* kLandscapePath = "/cms/api/am/imageFileData/RE1x2y3";
    static constexpr const char* kPortraitPath = "/cms/api/am/imageFileData/RE4p5q6";
    // The recorded item with the landscape asset's checksum and size set.
    std::shared_ptr<WinSpotlightPicture> Item(QSizeF optimal, const QByteArray& sha256, qint64 size) {
        const auto item = SpotlightItem([&](Json& placement) {
            auto& asset = placement["ad"]["image_fullscreen_001_landscape"];
            asset["sha256"] = sha256.toBase64().toStdString();
            asset["fileSize"] = std::to_string(size);
        });
        return std::make_shared<WinSpotlightPicture>(item, optimal);
    }
    static QByteArray Sha256(const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    }
};

} // namespace

// Downloaded at its native 1920 x 1080 and kept at the format's 1280 x 720:
// the final file only, no native file left.
TEST_F(SpotlightDownloadTest, ANativePictureIsKeptAtTheFormatSize) {
    const QByteArray native = Jpeg(1920, 1080);
    server_.Route("GET", kLandscapePath, FixtureResponse::Bytes(native, "image/jpeg"));
    const auto picture = Item(QSizeF(1280, 720), Sha256(native), native.size());
    ASSERT_EQ(picture->FileName(), "RE1x2y3_1280x720.jpg");

    const auto file = Refresh(picture);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Name(), "RE1x2y3_1280x720.jpg");
    EXPECT_EQ(SizeOf(file->Path()), QSize(1280, 720));
    EXPECT_EQ(FilesIn("WinSpotlight"), QStringList({"RE1x2y3.preview.jpg", "RE1x2y3_1280x720.jpg"}));
    EXPECT_EQ(server_.RequestsTo(kLandscapePath).size(), 1u) << "no variant is on: no second download";
    EXPECT_TRUE(Reports().empty());
}

// A download that does not match the answer's checksum or size is refused like
// a broken one: the good final file stays, and nothing else is left.
TEST_F(SpotlightDownloadTest, AMismatchedDownloadKeepsTheGoodFile) {
    const QByteArray served = Jpeg(1920, 1080, {200, 0, 0});
    const QByteArray good = Jpeg(1920, 1080, {0, 200, 0});
    server_.Route("GET", kLandscapePath, FixtureResponse::Bytes(served, "image/jpeg"));
    const struct {
        const char* why;
        QByteArray sha256;
        qint64 size;
    } cases[] = {
        {"another checksum", Sha256(good), served.size()},
        {"another size", Sha256(served), served.size() + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto picture = Item(QSizeF(1920, 1080), c.sha256, c.size);
        const QString path = QDir(Folder("WinSpotlight")).filePath(picture->FileName());
        WriteBytes(path, good);
        EXPECT_FALSE(Refresh(picture, true));
        EXPECT_EQ(ReadBytes(path), good);
        EXPECT_EQ(FilesIn("WinSpotlight"), QStringList{picture->FileName()});
    }
    EXPECT_EQ(Count(Reports(), "Exception_WPI003"), 2);
}

// A re-encode to the format size that fails is a failure: null, reported, and
// the native download stays for the next try.
TEST_F(SpotlightDownloadTest, AFailedReencodeIsAFailure) {
    const QByteArray native = Jpeg(1920, 1080);
    server_.Route("GET", kLandscapePath, FixtureResponse::Bytes(native, "image/jpeg"));
    const auto picture = Item(QSizeF(1280, 720), Sha256(native), native.size());
    // Nothing can be written under the final name.
    ASSERT_TRUE(QDir().mkpath(QDir(Folder("WinSpotlight")).filePath(picture->FileName())));

    EXPECT_FALSE(Refresh(picture));
    EXPECT_EQ(Count(Reports(), "Exception_WPI002"), 1);
    const QString nativePath = QDir(Folder("WinSpotlight")).filePath(picture->FileNameOfNativePicture());
    EXPECT_EQ(SizeOf(nativePath), QSize(1920, 1080));
    EXPECT_TRUE(FilesIn("WinSpotlight").filter(QStringLiteral(".download")).isEmpty());
}

// The toast and tile pictures come from the landscape asset, for the features
// that are on: missing ones are made at their sizes, present ones stay.
TEST_F(SpotlightDownloadTest, NotificationPicturesAreMadeWhereMissingForTheFeaturesOn) {
    const QByteArray landscape = Jpeg(1920, 1080);
    const QByteArray portrait = Jpeg(1080, 1920, {0, 120, 30});
    const QByteArray kept = Jpeg(64, 64, {200, 0, 0});
    server_.Route("GET", kLandscapePath, FixtureResponse::Bytes(landscape, "image/jpeg"));
    server_.Route("GET", kPortraitPath, FixtureResponse::Bytes(portrait, "image/jpeg"));
    enum Kind { Toast, Square, Wide };
    const struct {
        const char* why;
        QSizeF display;
        bool alerts;
        bool tiles;
        std::vector<Kind> present;
        std::vector<Kind> made;
        std::size_t portraitDownloads;
    } cases[] = {
        {"alerts only", QSizeF(1920, 1080), true, false, {}, {Toast}, 0},
        {"tiles only, the square one there", QSizeF(1920, 1080), false, true, {Square}, {Wide}, 0},
        {"everything there", QSizeF(1920, 1080), true, true, {Toast, Square, Wide}, {}, 0},
        // The landscape asset is fetched for them besides the portrait one.
        {"a portrait display", QSizeF(1080, 1920), true, true, {}, {Toast, Square, Wide}, 1},
    };
    // Both assets with their checksums and sizes, so either download passes.
    const auto item = SpotlightItem([&](Json& placement) {
        for (const auto& [asset, bytes] : {std::pair{"image_fullscreen_001_landscape", &landscape},
                                           std::pair{"image_fullscreen_001_portrait", &portrait}}) {
            placement["ad"][asset]["sha256"] = Sha256(*bytes).toBase64().toStdString();
            placement["ad"][asset]["fileSize"] = std::to_string(bytes->size());
        }
    });
    auto* settings = Settings::WinSpotlightSettingsContainer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QDir(Folder("WinSpotlight")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder("WinSpotlight")));
        settings->SetIsThrowAlertWhenNewImageAvailableEnabled(c.alerts);
        settings->SetIsAppTileUseDailyImage(c.tiles);
        const auto picture = std::make_shared<WinSpotlightPicture>(item, c.display);
        const QDir folder(Folder("WinSpotlight"));
        const auto path = [&](Kind kind) {
            switch (kind) {
            case Toast: return folder.filePath(picture->ToastPreviewFileName());
            case Square: return folder.filePath(picture->TileSquarePreviewFileName());
            case Wide: break;
            }
            return folder.filePath(picture->TileWidePreviewFileName());
        };
        for (Kind kind : c.present) WriteBytes(path(kind), kept);
        const std::size_t landscapeBefore = server_.RequestsTo(kLandscapePath).size();
        const std::size_t portraitBefore = server_.RequestsTo(kPortraitPath).size();

        ASSERT_TRUE(Refresh(picture));

        const QSize sizes[] = {QSize(720, 360), QSize(610, 610), QSize(620, 300)};
        for (Kind kind : {Toast, Square, Wide}) {
            const bool present = std::find(c.present.begin(), c.present.end(), kind) != c.present.end();
            const bool made = std::find(c.made.begin(), c.made.end(), kind) != c.made.end();
            if (present) EXPECT_EQ(ReadBytes(path(kind)), kept) << path(kind).toStdString();
            else if (made) EXPECT_EQ(SizeOf(path(kind)), sizes[kind]) << path(kind).toStdString();
            else EXPECT_FALSE(QFileInfo::exists(path(kind))) << path(kind).toStdString();
        }
        EXPECT_EQ(server_.RequestsTo(kLandscapePath).size() - landscapeBefore, 1u);
        EXPECT_EQ(server_.RequestsTo(kPortraitPath).size() - portraitBefore, c.portraitDownloads);
        EXPECT_TRUE(FilesIn("WinSpotlight").filter(QStringLiteral(".download")).isEmpty());
    }
    EXPECT_TRUE(Reports().empty());
}
