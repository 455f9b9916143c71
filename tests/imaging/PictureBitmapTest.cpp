#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "OnlinePictureSupport.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Core::Enums::NetworkConstraint;
using Data::Settings;
using Data::Pictures::IPicture;
using Imaging::Pictures::BingPicture;
using Imaging::Pictures::WinSpotlightPicture;

namespace {

struct Kind {
    const char* name;
    const char* folder;
    const char* failureReport;
    std::function<std::shared_ptr<IPicture>()> make;
};

std::vector<Kind> Kinds() {
    return {
        {"archive", "Bing", "Exception_BPI001",
         [] { return std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080)); }},
        {"Spotlight", "WinSpotlight", "Exception_WPI001",
         [] { return std::make_shared<WinSpotlightPicture>(Fixture("spotlight_item.json"), QSizeF(1920, 1080)); }},
    };
}

using PictureBitmapTest = OnlinePictureTest;

} // namespace

// A cached file becomes a bitmap of its own size, pixel for pixel as another
// decoder reads it, and nothing is asked of the network.
TEST_F(PictureBitmapTest, ACachedFileGivesItsBitmapWithoutARequest) {
    for (const auto& kind : Kinds()) {
        for (auto constraint : {NetworkConstraint::Default, NetworkConstraint::None}) {
            SCOPED_TRACE(testing::Message() << kind.name << " " << int(constraint));
            const auto picture = kind.make();
            const QString path = PathOf("gradient.png");
            Write(Gradient(97, 61), path, Format::Png);
            const QByteArray png = ReadBytes(path);
            WriteBytes(QDir(Folder(kind.folder)).filePath(picture->FileName()), png);

            const QImage bitmap = Platform::WaitFor(picture->GetWriteableBitmapAsync(constraint));
            ASSERT_FALSE(bitmap.isNull());
            EXPECT_EQ(bitmap.size(), QSize(97, 61));
            const QImage independent = QImage::fromData(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied), independent);
        }
    }
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(Reports().empty());
}

// The window's bitmap is decoded at the size the display shows, never at
// more: a picture larger than the display comes shrunk to fit it, keeping its
// shape; a smaller one keeps its own size.
TEST_F(PictureBitmapTest, TheBitmapIsDecodedAtTheDisplaysSize) {
    const struct {
        QSize own;
        QSizeF display;
        QSize shown;
    } cases[] = {
        {{1600, 1200}, {800, 600}, {800, 600}},
        {{1600, 1200}, {1920, 1080}, {1440, 1080}},
        {{3000, 500}, {1280, 800}, {1280, 213}},
        {{640, 480}, {1920, 1080}, {640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own.width() << "x" << c.own.height() << " on " << c.display.width());
        Settings::GeneralSettingsContainer()->SetDisplaySize(c.display);
        const auto picture = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
        WriteBytes(QDir(Folder("Bing")).filePath(picture->FileName()), Jpeg(c.own.width(), c.own.height()));
        const QImage bitmap = Platform::WaitFor(picture->GetWriteableBitmapAsync(NetworkConstraint::None));
        EXPECT_EQ(bitmap.size(), c.shown);
    }
    EXPECT_TRUE(server_.Requests().empty());
}

// A file that is no picture, or whose header is cut, is reported once
// with the kind's code, deleted, and gives no bitmap.
TEST_F(PictureBitmapTest, AnUndecodableFileIsReportedAndDeleted) {
    const QByteArray contents[] = {QByteArray("this is not a picture at all"), QByteArray("GIF89a\x01")};
    for (const auto& kind : Kinds()) {
        for (const QByteArray& bytes : contents) {
            SCOPED_TRACE(testing::Message() << kind.name << " " << bytes.left(8).toHex().toStdString());
            const auto before = Reports();
            const auto picture = kind.make();
            const QString file = QDir(Folder(kind.folder)).filePath(picture->FileName());
            WriteBytes(file, bytes);

            EXPECT_TRUE(Platform::WaitFor(picture->GetWriteableBitmapAsync(NetworkConstraint::Default)).isNull());
            EXPECT_FALSE(QFile::exists(file));
            const auto after = Reports();
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.back(), QLatin1String(kind.failureReport));
        }
    }
    const auto sent = SentReports();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().at("Source.FileName"), Kinds()[0].make()->FileName().toStdString());
    EXPECT_EQ(sent.front().at("Target"), "None");
    EXPECT_EQ(sent.front().at("IsPreview"), "False");
}

// A file of no size (a write that never finished) is deleted and made again,
// once: the bitmap is that of the new file.
TEST_F(PictureBitmapTest, AFileOfNoSizeIsMadeAgainOnce) {
    clock_->Set(QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC)); // the picture is current
    const auto picture = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
    const QString file = QDir(Folder("Bing")).filePath(picture->FileName());
    WriteBytes(file, QByteArray());
    Archive("OHR." + picture->FileName(), FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));

    const QImage bitmap = Platform::WaitFor(picture->GetWriteableBitmapAsync(NetworkConstraint::None));
    EXPECT_EQ(bitmap.size(), QSize(1920, 1080));
    EXPECT_EQ(ArchiveRequests().size(), 1u);
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_EQ(Count(Reports(), "Exception_BPI001"), 0);
}

// An expired archive picture without a file comes from the service. A "UHD"
// address answered with a 1920 x 1080 picture is not taken, even though the
// bitmap is made at the asked size: the walk asks for the next size and the
// record names the size it holds.
TEST_F(PictureBitmapTest, ATooSmallUhdAnswerWalksDownToTheNextSize) {
    const auto picture = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(3840, 2160));
    ASSERT_TRUE(picture->IsExpired());
    ASSERT_EQ(picture->Format()->Key(), "UHD");
    Archive(QStringLiteral("OHR.Name_EN-US123_UHD.jpg"), FixtureResponse::Bytes(Jpeg(1920, 1080), "image/jpeg"));
    Archive(QStringLiteral("OHR.Name_EN-US123_1920x1200.jpg"), FixtureResponse::Bytes(Jpeg(1920, 1200), "image/jpeg"));

    const QImage bitmap = Platform::WaitFor(picture->GetWriteableBitmapAsync(NetworkConstraint::Default));
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(ArchiveRequests(),
              (std::vector<QString>{"OHR.Name_EN-US123_UHD.jpg", "OHR.Name_EN-US123_1920x1200.jpg"}));
    EXPECT_EQ(picture->Format()->Key(), "1920x1200");
    EXPECT_TRUE(picture->FileName().contains(QStringLiteral("_1920x1200."))) << picture->FileName().toStdString();
    EXPECT_EQ(Count(Reports(), "Exception_BPI008"), 0);
}
