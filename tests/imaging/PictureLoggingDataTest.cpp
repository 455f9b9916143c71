/*
 * Checks the key and text pairs that archive and Spotlight pictures give for logging, and that a
 * fit option stored in the wrong form does not stop a picture's files from being made. The logging
 * tests run on a manual clock standing at 09:30 on 15 March 2024, UTC+1, which makes the Spotlight
 * dates predictable. The cache test works with real files and settings: it places an image, shows
 * the picture on the background, spoils the setting, updates the cache and then looks at the
 * files, the reports and the stored value.
 */
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "ImagingTestPictures.h"
#include "PictureKindsSupport.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Imaging::Pictures::BingPicture;
using Imaging::Pictures::WinSpotlightPicture;

namespace {

// Keeps the order of the pairs, so comparing with a list checks the order of the keys as well as
// their presence.
QStringList Keys(const Core::StringProperties& data) {
    QStringList keys;
    for (const auto& [key, value] : data) keys << key;
    return keys;
}

// The marker tells an absent key from one with empty text, which the Spotlight test without a link
// relies on.
QString Value(const Core::StringProperties& data, const QString& key) {
    const auto it = data.find(key);
    return it == data.end() ? QStringLiteral("<missing>") : it->second;
}

class PictureLoggingDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDefaultArchiveHost();
        Platform::Clock::Set(
            std::make_shared<Platform::ManualClock>(QDateTime(QDate(2024, 3, 15), QTime(9, 30), QTimeZone(3600))));
    }
    // The clock is shared by the whole process, so the manual one must not outlive the test.
    void TearDown() override { Platform::Clock::Set(nullptr); }
};

} // namespace

TEST_F(PictureLoggingDataTest, ArchivePicture) {
    const BingPicture picture(Fixture("bing_image.json"), QSizeF(1366, 768));
    const auto data = picture.GetLoggingData();
    EXPECT_EQ(Keys(data), QStringList({"OptimalPictureSize", "DefaultPictureUri", "Description", "CopyrightLink",
                                       "StartDate", "ExpireDate", "HasNotificationHint"}));
    // Width comes first, and this is the size passed in, not the 1920 x 1080 found in the address.
    EXPECT_EQ(Value(data, "OptimalPictureSize"), "1366,768");
    // The address as the archive gave it, not the download address.
    EXPECT_EQ(Value(data, "DefaultPictureUri"),
              "https://www.bing.com/th?id=OHR.Name_EN-US123_1920x1080.jpg&rf=LaDigue_1920x1080.jpg&pid=hp");
    EXPECT_EQ(Value(data, "Description"), "Harbour lights at dusk (© Someone/Agency)");
    EXPECT_TRUE(Value(data, "CopyrightLink").startsWith("https://www.bing.com/search?q=harbour"));
    // This time is in UTC and does not follow the manual clock's +01:00 offset.
    EXPECT_EQ(Value(data, "StartDate"), "2024-03-15T07:00:00.000+00:00");
    EXPECT_EQ(Value(data, "ExpireDate"), "2024-03-16T07:00:00.000+00:00");
    EXPECT_EQ(Value(data, "HasNotificationHint"), "False");
}

TEST_F(PictureLoggingDataTest, SpotlightPicture) {
    const WinSpotlightPicture portrait(Fixture("spotlight_item.json"), QSizeF(1080, 1920));
    auto data = portrait.GetLoggingData();
    EXPECT_EQ(Keys(data), QStringList({"OptimalPictureSize", "DefaultPictureUri", "Description", "DescriptionLink",
                                       "StartDate", "ExpireDate", "HasNotificationHint"}));
    // The address of the asset in use: the portrait one here.
    EXPECT_EQ(Value(data, "DefaultPictureUri"), portrait.PictureUri().toString());
    EXPECT_TRUE(Value(data, "DefaultPictureUri").contains("RE4p5q6"));
    // The start is the manual clock's time with its offset; the end is 86,399 seconds later, one
    // second short of a day.
    EXPECT_EQ(Value(data, "StartDate"), "2024-03-15T09:30:00.000+01:00");
    EXPECT_EQ(Value(data, "ExpireDate"), "2024-03-16T09:29:59.000+01:00");

    WinSpotlightPicture noLink(SpotlightItem([](Json& p) {
                                   p["ad"].erase("title_destination_url");
                                   p["ad"].erase("title_text");
                                   p["ad"].erase("copyright_text");
                               }),
                               QSizeF(1920, 1080));
    noLink.SetHasNotificationHint(true);
    data = noLink.GetLoggingData();
    // The key stays in the data with empty text when the picture has no link; a dropped key would
    // give the marker text.
    EXPECT_EQ(Value(data, "DescriptionLink"), "");
    EXPECT_EQ(Value(data, "Description"), noLink.Description());
    EXPECT_EQ(Value(data, "HasNotificationHint"), "True");
}

// A setting that cannot be read while the files are derived.
using PictureCacheReportTest = PictureFilesTest;

TEST_F(PictureCacheReportTest, AFitThatCannotBeReadFitsAsTheDefaultAndFailsNothing) {
    auto picture = std::make_shared<BingPicture>(Fixture("bing_image.json"), QSizeF(1920, 1080));
    const QString bing = QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("Bing"));
    QDir().mkpath(bing);
    // Stored under the picture's own name, so the update has a source image to derive the
    // background file from.
    Write(Solid(300, 200, {0, 200, 0}), QDir(bing).filePath(picture->FileName()), Format::Jpeg);
    ShowOn(PersonalizationTarget::Background, PictureSourceOption::Bing, picture);
    // A fit option stored as text cannot be read as one: it reads as Fill, and stays stored.
    // (Written where the container reads it, whichever part that is.)
    auto& store = Platform::AppData::ApplicationData::Current();
    for (auto container : {store.LocalContainer(QStringLiteral("BackgroundSettings")),
                           store.RoamingContainer(QStringLiteral("BackgroundSettings"))})
        container.Set(QStringLiteral("PictureFitOption"), Platform::SettingsValue(QStringLiteral("wide")));

    EXPECT_TRUE(Platform::WaitFor(picture->UpdateCacheIfNeededAsync()));
    EXPECT_TRUE(SentReports().empty());
    EXPECT_TRUE(QFileInfo::exists(QDir(bing).filePath(picture->BackgroundFileName())));
    // Falling back to the default must not write it: the text still has to be there in both
    // containers.
    for (auto container : {store.LocalContainer(QStringLiteral("BackgroundSettings")),
                           store.RoamingContainer(QStringLiteral("BackgroundSettings"))})
        EXPECT_EQ(container.Lookup(QStringLiteral("PictureFitOption")),
                  Platform::SettingsValue(QStringLiteral("wide")));
}
