/*
 * Makes thumbnails and fitted files from one gradient JPEG and reads them back to check size,
 * format, colours and what else is in the folder. Most tests go through the asynchronous helper
 * and block until it is done; one calls the internal file maker directly while no file descriptor
 * is free. The gradient tells where a pixel came from, which separates cutting from squeezing. The
 * failure cases first save a known file and then compare its bytes and the folder's listing, so
 * both a damaged old file and a leftover new one would be noticed.
 */
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "imaging/helpers/ImagingHelper.h"
#include "imaging/helpers/internal/ImagingPictureFiles.h"
#include "platform/WaitFor.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/support/NoFreeDescriptors.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Pictures::PictureFitOption;
using Imaging::PictureOptimizeOptions;
using Imaging::Helpers::ImagingHelper;

namespace {

class ImagingThumbnailTest : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        source_ = PathOf(QStringLiteral("source.jpg"));
        Write(Gradient(400, 300), source_, Format::Jpeg);
        tiles_ = Home().MakeDir(QStringLiteral("tiles"));
    }
    bool Thumbnail(const QString& folder, const QString& name, QSizeF size) {
        return Platform::WaitFor(ImagingHelper::CreateThumbnailAsync(folder, source_, name, size));
    }
    // Hidden files are listed too, so a temporary file left behind under a dot name would show.
    // The names come sorted, as the comparisons need.
    QStringList Files(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString source_;
    QString tiles_;
};

// Hands the bytes back so that a test can later compare the file with them.
QByteArray Saved(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    WriteBytes(path, bytes);
    return bytes;
}

} // namespace

// The tile, notification and preview sizes: Fill-fitted to exactly the size,
// replacing an older file of the name.
TEST_F(ImagingThumbnailTest, ThumbnailsAreFillFittedToTheirSize) {
    struct Case {
        const char* name;
        QSizeF size;
        int width, height;
    };
    // The preview size isn't whole: 400 * 0.277 = 110.8 and 300 * 0.277 = 83.1. The expected 111
    // and 83 show that sizes are rounded here and not cut off.
    const Case cases[] = {{"square.jpg", {61, 61}, 61, 61},
                          {"wide.jpg", {62, 30}, 62, 30},
                          {"toast.jpg", {72, 36}, 72, 36},
                          {"preview.jpg", {400 * double(0.277f), 300 * double(0.277f)}, 111, 83}};
    // Not a picture at all, so the square read back below can only be the new one.
    Saved(tiles_, QStringLiteral("square.jpg"), "an older square tile");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Thumbnail(tiles_, QString::fromLatin1(c.name), c.size));
        const QString path = QDir(tiles_).filePath(QString::fromLatin1(c.name));
        EXPECT_EQ(FormatOf(path), "JPEG");
        const vips::VImage out = Read(path);
        EXPECT_EQ(out.width(), c.width);
        EXPECT_EQ(out.height(), c.height);
    }
    EXPECT_EQ(Files(tiles_), (QStringList{"preview.jpg", "square.jpg", "toast.jpg", "wide.jpg"}));
    // The square is the middle of the picture: cut left and right, not squeezed.
    const vips::VImage square = Read(QDir(tiles_).filePath(QStringLiteral("square.jpg")));
    // Filling a square from 400 x 300 keeps the middle 300 columns, 50 to 349. The edges therefore
    // show red of about 32 and 223; a squeezed picture would show about 0 and 255.
    EXPECT_NEAR(Pixel(square, 0, 30)[0], 255.0 * 50 / 399, 8);
    EXPECT_NEAR(Pixel(square, 60, 30)[0], 255.0 * 349 / 399, 8);
}

// The road the picture records take: storage items of the platform.
TEST_F(ImagingThumbnailTest, StorageItemsTakeTheSameRoad) {
    using Platform::Storage::StorageFile;
    using Platform::Storage::StorageFolder;
    const auto folder = StorageFolder::GetFolderFromPath(tiles_);
    const auto source = StorageFile::GetFileFromPath(source_);
    ASSERT_TRUE(folder && source);
    ASSERT_TRUE(Platform::WaitFor(ImagingHelper::CreateThumbnailAsync(folder, source, "tile.jpg", QSizeF(61, 61))));
    EXPECT_EQ(Read(QDir(tiles_).filePath(QStringLiteral("tile.jpg"))).width(), 61);

    // Built straight from a path because the file doesn't exist yet; the call below creates it.
    const auto fitted = std::make_shared<StorageFile>(QDir(tiles_).filePath(QStringLiteral("fitted.jpg")));
    ASSERT_TRUE(Platform::WaitFor(ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(source, fitted, QSizeF(80, 40))));
    EXPECT_EQ(Read(fitted->Path()).height(), 40);

    // Missing items fail like missing files; nothing lands elsewhere.
    EXPECT_FALSE(Platform::WaitFor(ImagingHelper::CreateThumbnailAsync(nullptr, source, "tile.jpg", QSizeF(61, 61))));
    EXPECT_FALSE(Platform::WaitFor(ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(nullptr, fitted, QSizeF(8, 4))));
    // Still the 40 rows of the first fitting, so the call without a source didn't touch its
    // target.
    EXPECT_EQ(Read(fitted->Path()).height(), 40);
    // A relative path, looked up in the working directory: a missing folder must not be taken for
    // that one.
    EXPECT_FALSE(QFile::exists(QStringLiteral("tile.jpg")));
}

TEST_F(ImagingThumbnailTest, NoFileIsMadeWhereTheFolderOrNameIsUnusable) {
    const QString missing = QDir(Home().Root()).filePath(QStringLiteral("no-such-folder"));
    EXPECT_FALSE(Thumbnail(missing, QStringLiteral("tile.jpg"), QSizeF(61, 61)));
    // A missing folder is not created along the way.
    EXPECT_FALSE(QDir(missing).exists());
    // Names that climb out of the folder, go below it, stand for a folder, are empty or blank, or
    // are absolute.
    for (const char* name : {"../escaped.jpg", "sub/tile.jpg", "..", ".", "", "  ", "/tmp/absolute.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Thumbnail(tiles_, QString::fromLatin1(name), QSizeF(61, 61)));
    }
    EXPECT_TRUE(Files(tiles_).isEmpty());
    // One level up from the tiles is where "../escaped.jpg" would have landed.
    EXPECT_FALSE(QFile::exists(QDir(Home().Root()).filePath(QStringLiteral("escaped.jpg"))));
}

// A fitting that fails leaves what was there: the older file, or no file.
// Where no new file can be made in the folder, the thumbnail already there stays.
TEST_F(ImagingThumbnailTest, AThumbnailThatCannotBeMadeLeavesTheOldOne) {
    const QByteArray old = Saved(tiles_, QStringLiteral("tile.jpg"), "the tile shown so far");
    const PictureOptimizeOptions options(QSizeF(61, 61));
    for (const bool thumbnail : {true, false}) {
        SCOPED_TRACE(thumbnail ? "thumbnail" : "fitted file");
        // Starts as true, so the check below can only pass through the answer of the call.
        bool made = true;
        {
            // The shortage ends with this block. Reading the file and listing the folder
            // afterwards need descriptors themselves.
            NoFreeDescriptors none;
            made = Imaging::Helpers::Internal::CreateFittedFile(tiles_, source_, QStringLiteral("tile.jpg"), options,
                                                                thumbnail);
        }
        EXPECT_FALSE(made);
        EXPECT_EQ(ReadBytes(QDir(tiles_).filePath(QStringLiteral("tile.jpg"))), old);
        // The listing also shows that no half-made file was left beside the old one.
        EXPECT_EQ(Files(tiles_), QStringList{QStringLiteral("tile.jpg")});
    }
}

TEST_F(ImagingThumbnailTest, AFailedFittingLeavesTheFolderAsItWas) {
    PictureOptimizeOptions tile(QSizeF(61, 61));
    // The fit that makes these calls fail: with it no file is made, and each of the two calls
    // reports IHP001.
    tile.Fit = PictureFitOption::Tile;
    const QByteArray older = Saved(tiles_, QStringLiteral("kept.jpg"), "the file made before");
    EXPECT_FALSE(Platform::WaitFor(
        ImagingHelper::CreateThumbnailAsync(tiles_, source_, QStringLiteral("kept.jpg"), tile, false)));
    EXPECT_EQ(ReadBytes(QDir(tiles_).filePath(QStringLiteral("kept.jpg"))), older);
    EXPECT_FALSE(Platform::WaitFor(
        ImagingHelper::CreateThumbnailAsync(tiles_, source_, QStringLiteral("new.jpg"), tile, false)));
    EXPECT_EQ(Files(tiles_), QStringList{"kept.jpg"});
    EXPECT_EQ(Reports(), (std::vector<QString>{"Exception_IHP001", "Exception_IHP001"}));
}

// The fitted file of a target goes through the same road, caption included.
TEST_F(ImagingThumbnailTest, AFittedFileWithItsCaption) {
    PictureOptimizeOptions options(QSizeF(192, 108));
    // Fitting 400 x 300 into 192 x 108 gives a picture of 144 x 108, which leaves 24 columns of
    // fill colour on either side.
    options.Fit = PictureFitOption::Fit;
    options.FillColor = QColor(0, 0, 255);
    options.TextOverlay.emplace(QStringLiteral("A caption"));
    ASSERT_TRUE(Platform::WaitFor(
        ImagingHelper::CreateThumbnailAsync(tiles_, source_, QStringLiteral("background.png"), options, false)));
    const QString path = QDir(tiles_).filePath(QStringLiteral("background.png"));
    // The content is JPEG although the name ends in .png.
    EXPECT_EQ(FormatOf(path), "JPEG");
    const vips::VImage out = Read(path);
    EXPECT_EQ(out.width(), 192);
    // The padding above the caption, which now stays on so small a picture.
    EXPECT_TRUE(Near(Average(out, 0, 0, 20, 40), {0, 0, 255}, 4));
}

// A shown bitmap to JPEG: at its own size, or squeezed to 100 x 100, at the
// highest quality; its alpha channel is ignored.
TEST_F(ImagingThumbnailTest, BitmapsBecomeJpegStreams) {
    // The format must not be premultiplied: there a pixel of alpha 0 would lose its colour, and
    // the check on the right half would have nothing to find.
    QImage bitmap(1920, 1080, QImage::Format_ARGB32);
    bitmap.fill(QColor(200, 30, 60));
    for (int y = 0; y < 1080; ++y) // the right half fully transparent, its colour kept
        for (int x = 960; x < 1920; ++x) bitmap.setPixel(x, y, qRgba(20, 220, 90, 0));
    struct Case {
        bool thumbnail;
        int width, height;
    };
    for (const Case c : {Case{false, 1920, 1080}, Case{true, 100, 100}}) {
        SCOPED_TRACE(c.thumbnail);
        // The overload that takes just a bitmap always gives 100 x 100, so 1920 x 1080 is squeezed
        // out of its proportions.
        const QByteArray jpeg = Platform::WaitFor(c.thumbnail ? ImagingHelper::CreateThumbnailAsync(bitmap)
                                                              : ImagingHelper::GetStreamOfWriteableImageAsync(bitmap));
        const QString path = PathOf(QStringLiteral("bitmap.jpg"));
        WriteBytes(path, jpeg);
        ASSERT_EQ(FormatOf(path), "JPEG");
        const vips::VImage out = Read(path);
        EXPECT_EQ(out.width(), c.width);
        EXPECT_EQ(out.height(), c.height);
        const vips::VImage header = vips::VImage::new_from_file(QFile::encodeName(path).constData());
        EXPECT_STREQ(header.get_string("jpeg-chroma-subsample"), "4:4:4") << "no chroma subsampling at the top quality";
        // A quarter and three quarters of the width, 480 and 1440 or 25 and 75, lie far from the
        // border between the halves, where scaling and JPEG would mix the colours.
        EXPECT_TRUE(Near(Pixel(out, c.width / 4, c.height / 2), {200, 30, 60}, 2));
        // The right half is fully transparent, yet its own colour comes out, neither black nor
        // blended with a background.
        EXPECT_TRUE(Near(Pixel(out, 3 * c.width / 4, c.height / 2), {20, 220, 90}, 2));
    }
    // An empty bitmap is an error of the caller and is thrown through the wait, unlike the file
    // failures above, which answer false.
    EXPECT_THROW(Platform::WaitFor(ImagingHelper::CreateThumbnailAsync(QImage())), Platform::ArgumentNullException);
    EXPECT_THROW(Platform::WaitFor(ImagingHelper::GetStreamOfWriteableImageAsync(QImage())),
                 Platform::ArgumentNullException);
}
