// The fitted files and previews of a change are made with as little work as
// can be (one fit shared by both targets, previews taken from the fitted
// files), and must look as those made each by its own decode and encode: the
// same size, the caption in the same place, and at least 40 dB of PSNR.
#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "PictureKindsSupport.h"
#include "data/Settings.h"
#include "imaging/helpers/ImagingHelper.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Settings;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureSourceOption;
using Imaging::Pictures::BingPicture;
using vips::VImage;

namespace {

struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << '(' << b.left << ',' << b.top << ")-(" << b.right << ',' << b.bottom << ')';
}

// Where the caption is: the pixels the captioned picture changes much
// against the same fit without one.
Box CaptionBox(const VImage& captioned, const VImage& plain) {
    const VImage mask = ((captioned.cast(VIPS_FORMAT_FLOAT) - plain.cast(VIPS_FORMAT_FLOAT)).abs() > 80.0)
                            .bandor()
                            .cast(VIPS_FORMAT_UCHAR);
    Box box;
    if (mask.max() == 0) return box;
    int top = 0, width = 0, height = 0;
    const int left = mask.find_trim(
        &top, &width, &height, VImage::option()->set("background", std::vector<double>{0.0})->set("threshold", 0.5));
    box.left = left;
    box.top = top;
    box.right = left + width;
    box.bottom = top + height;
    return box;
}

class DerivedPicturesQualityTest : public PictureFilesTest {
protected:
    void SetUp() override {
        PictureFilesTest::SetUp();
        picture_ = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
        bing_ = QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("Bing"));
        QDir().mkpath(bing_);
        Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(1920, 1080));
        for (auto* target : Targets()) {
            target->SetPictureFitOption(PictureFitOption::Fill);
            target->SetHasOverlayDescription(true);
        }
    }

    static std::vector<Data::Containers::ITargetSettingsContainer*> Targets() {
        return {Settings::BackgroundSettingsContainer(), Settings::LockscreenSettingsContainer()};
    }
    QString InBing(const QString& name) const { return QDir(bing_).filePath(name); }

    // A photo-like picture file with fine grain, written anew each time (a
    // new file that nothing was made from yet) with the same content.
    void PlacePictureFile() {
        if (photo_.isEmpty()) {
            const VImage grain = VImage::gaussnoise(3000, 2000, VImage::option()->set("sigma", 6.0)) - 128;
            const VImage photo = (Gradient(3000, 2000) + grain)
                                     .cast(VIPS_FORMAT_UCHAR)
                                     .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
            const QString path = QDir(Folder()).filePath(QStringLiteral("photo.jpg"));
            Write(photo, path, Format::Jpeg);
            photo_ = ReadBytes(path);
        }
        QFile::remove(InBing(picture_->FileName()));
        WriteBytes(InBing(picture_->FileName()), photo_);
    }
    void ForgetFiles() {
        for (const QString& name : QDir(bing_).entryList(QDir::Files))
            if (name != picture_->FileName()) QFile::remove(InBing(name));
    }
    void Refresh() { ASSERT_TRUE(Platform::WaitFor(picture_->UpdateCacheIfNeededAsync(false, false, true))); }

    // The preview as each was made before: the fitted file decoded and
    // encoded again, as a thumbnail at the display size.
    VImage PreviewOnItsOwn(const QString& fitted) {
        const QString copy = QDir(Folder()).filePath(QStringLiteral("fitted-copy.jpg"));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(fitted, copy));
        std::optional<Imaging::PictureOptimizeOptions> options(std::in_place, QSizeF(1920, 1080));
        EXPECT_TRUE(Platform::WaitFor(Imaging::Helpers::ImagingHelper::CreateThumbnailAsync(
            Folder(), copy, QStringLiteral("own.jpg"), options, true)));
        return Read(PathOf(QStringLiteral("own.jpg"))).copy_memory();
    }

    std::shared_ptr<BingPicture> picture_;
    QString bing_;
    QByteArray photo_;
};

} // namespace

TEST_F(DerivedPicturesQualityTest, FilesSharedBetweenTargetsLookAsThoseMadeEachOnItsOwn) {
    // Each file by its own decode: the lock screen alone shows the picture, so
    // its fitted file comes straight from the picture file.
    PlacePictureFile();
    ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::Bing, picture_);
    Refresh();
    const VImage ownFitted = Read(InBing(picture_->LockscreenFileName())).copy_memory();
    const VImage ownPlainPreview = Read(InBing(picture_->PreviewFileName())).copy_memory();
    Settings::LockscreenSettingsContainer()->SetHasOverlayDescription(false);
    Refresh();
    const VImage plainFit = Read(InBing(picture_->LockscreenFileName())).copy_memory();
    Settings::LockscreenSettingsContainer()->SetHasOverlayDescription(true);

    // Both targets, as a daily change makes them: the desktop background's
    // fit is made first and the lock screen's is taken from it.
    ForgetFiles();
    PlacePictureFile();
    ShowOn(PersonalizationTarget::Background, PictureSourceOption::Bing, picture_);
    Refresh();

    const struct {
        const char* what;
        QString fitted;
        QString preview;
    } targets[] = {
        {"desktop background", picture_->BackgroundFileName(), picture_->PreviewBackgroundFileName()},
        {"lock screen", picture_->LockscreenFileName(), picture_->PreviewLockscreenFileName()},
    };
    const Box ownCaption = CaptionBox(ownFitted, plainFit);
    ASSERT_GT(ownCaption.right, ownCaption.left) << "the caption is drawn";
    for (const auto& t : targets) {
        const VImage fitted = Read(InBing(t.fitted));
        ASSERT_EQ(fitted.width(), ownFitted.width()) << t.what;
        ASSERT_EQ(fitted.height(), ownFitted.height()) << t.what;
        EXPECT_GE(Psnr(fitted, ownFitted), 40.0) << t.what;
        EXPECT_EQ(CaptionBox(fitted, plainFit), ownCaption) << t.what;

        const VImage preview = Read(InBing(t.preview));
        const VImage ownPreview = PreviewOnItsOwn(InBing(t.fitted));
        ASSERT_EQ(preview.width(), ownPreview.width()) << t.what;
        ASSERT_EQ(preview.height(), ownPreview.height()) << t.what;
        EXPECT_GE(Psnr(preview, ownPreview), 40.0) << t.what;
        EXPECT_EQ(CaptionBox(preview, plainFit), ownCaption) << t.what;
    }
    const VImage plainPreview = Read(InBing(picture_->PreviewFileName()));
    ASSERT_EQ(plainPreview.width(), ownPlainPreview.width());
    ASSERT_EQ(plainPreview.height(), ownPlainPreview.height());
    EXPECT_GE(Psnr(plainPreview, ownPlainPreview), 40.0);

    // The service sends another picture under the same name: nothing made
    // from the one before stands for it.
    ShowOn(PersonalizationTarget::Lockscreen, PictureSourceOption::Bing, picture_);
    QFile::remove(InBing(picture_->FileName()));
    Write(Solid(3000, 2000, {0, 0, 200}), InBing(picture_->FileName()), Format::Jpeg);
    Refresh();
    for (const QString& name :
         {picture_->BackgroundFileName(), picture_->LockscreenFileName(), picture_->PreviewBackgroundFileName(),
          picture_->PreviewLockscreenFileName(), picture_->PreviewFileName()}) {
        const VImage made = Read(InBing(name));
        EXPECT_TRUE(Near(Pixel(made, made.width() / 4, made.height() / 4), {0, 0, 200}, 12)) << name.toStdString();
    }
}
