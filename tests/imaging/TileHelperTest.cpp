/*
 * Checks the XML that TileHelper builds for tiles, that it leaves tiles alone where live tiles are
 * missing, and the launcher files it writes for pinned pages. Payloads are judged through Read,
 * which parses them into texts, image sources and alts, so text that alters the structure shows up
 * as a parse error or a changed list. The pinning tests look at files on disk, and one of them
 * needs the external desktop-file-validate command.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "PictureKindsSupport.h"
#include "core/Device/Device.h"
#include "imaging/helpers/TileHelper.h"
#include "platform/Exception.h"
#include "platform/Notifications/TileStore.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::Fixture;
using Brightmere::Test::Json;
using Imaging::Helpers::TileHelper;
using Imaging::Pictures::BingPicture;
using Platform::Notifications::SecondaryTiles;
using Platform::Notifications::TileUpdater;
using Platform::Notifications::XmlDocument;

namespace {

std::shared_ptr<BingPicture> Bing(const QString& description) {
    Json element = Fixture("bing_image.json");
    element["copyright"] = description.toStdString();
    return std::make_shared<BingPicture>(element, QSizeF(1920, 1080));
}

struct Payload {
    QStringList texts, sources, alts;
    int elements = 0;
};

// What a tile payload holds, read back by an XML reader.
Payload Read(const XmlDocument& document) {
    Payload p;
    QXmlStreamReader reader(document.GetXml());
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        ++p.elements;
        if (reader.name() == QStringLiteral("image")) {
            p.sources << reader.attributes().value("src").toString();
            p.alts << reader.attributes().value("alt").toString();
        } else if (reader.name() == QStringLiteral("text")) {
            // readElementText raises an error if it meets a child element, so markup let through
            // from a description is not passed over. The text element itself was already counted
            // above.
            p.texts << reader.readElementText();
        }
    }
    // atEnd also becomes true on a parse error, so without this check a payload that broke halfway
    // would pass for a short one.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return p;
}

using TileHelperTest = Brightmere::Test::PictureSettingsTest;

} // namespace

// Whatever a description holds, the tile shows it as it is written and it
// adds nothing to the payload.
TEST_F(TileHelperTest, PayloadsAreWellFormedAndShowTheTextAsItIs) {
    // The third entry already contains entities, which must come back as typed and not decoded.
    // The fourth would close its text element and add an image if inserted raw, and the empty one
    // must still give three text elements.
    const QString descriptions[] = {
        "Harbour lights",
        "Tom & Jerry",
        "Already &amp; escaped &#169; &copy;",
        "<b>bold</b></text><image src='x'/><text>",
        "Quotes \" and ' in 'Hove'",
        "",
    };
    for (const QString& description : descriptions) {
        SCOPED_TRACE(description.toStdString());
        const auto picture = Bing(description);
        const QString square = picture->TileSquarePreviewUri().toString();
        const QString wide = picture->TileWidePreviewUri().toString();

        const Payload withText = Read(TileHelper::GetTextAndImageTileContent(*picture));
        EXPECT_EQ(withText.texts, QStringList(3, description));
        EXPECT_EQ(withText.sources, (QStringList{square, wide, square}));
        EXPECT_EQ(withText.alts, QStringList(3, "ms-resource:AltBingImage"));
        // tile, visual, three bindings of an image and a text each.
        EXPECT_EQ(withText.elements, 2 + 3 * 3);

        const Payload image = Read(TileHelper::GetImageTileContent(*picture));
        EXPECT_TRUE(image.texts.isEmpty());
        EXPECT_EQ(image.sources, (QStringList{square, wide, square}));
        // Two outer elements and three bindings with one image each make 8, against 11 with the
        // texts.
        EXPECT_EQ(image.elements, 2 + 3 * 2);
    }
}

// This platform is of the feature level without live tiles: a forced
// rebuild does not even clear what a tile holds.
TEST_F(TileHelperTest, WithoutLiveTilesNothingIsTouched) {
    ASSERT_TRUE(Core::Device::Is21H1OrHigher());
    // Gives the rebuild a daily picture to show, so that an unchanged tile is not merely the
    // result of having nothing to display.
    Data::Settings::BingSettingsContainer()->SetIsAppTileUseDailyImage(true);
    Data::Settings::BingSettingsContainer()->SetCurrentImage(Bing("Harbour lights"));
    TileUpdater app;
    app.EnableNotificationQueue(true);
    XmlDocument kept;
    kept.LoadXml("<tile><visual><binding template='TileWide'><text>kept</text></binding></visual></tile>");
    app.Update(Platform::Notifications::TileNotification(kept));

    TileHelper::ForceUpdateAppTiles();
    TileHelper::UpdateAppTileWithTextAndImage(QString(), Bing("new"), "m_bing");

    const auto stored = app.Read();
    // Stops the test before the index below could run past the end. The count catches an added or
    // cleared notification, the XML a replaced one.
    ASSERT_EQ(stored.Notifications.size(), 1u);
    EXPECT_EQ(stored.Notifications[0].Xml, kept.GetXml());
}

// A pinned page is a launcher the desktop accepts, starting the window with
// the tile id; unpinning removes it.
TEST_F(TileHelperTest, PinningWritesAValidLauncherAndUnpinningRemovesIt) {
    const QString path = SecondaryTiles::LauncherPath("m_bing");
    EXPECT_TRUE(
        path.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications/"));
    EXPECT_FALSE(Platform::WaitFor(TileHelper::UnpinSecondaryTileAsync("m_bing")));

    // The id is padded to show that it is trimmed: the file is still expected at the path for
    // m_bing. The title carries a backslash, a newline, quotes and a percent sign; a raw newline,
    // for one, would end the entry's line.
    EXPECT_TRUE(
        Platform::WaitFor(TileHelper::PinSecondaryTileAsync("  m_bing \t", "Bing \\ daily\nof \"today\" 100%")));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(Core::Services::TileUpdaterService::SecondaryTileExists("m_bing"));

    QProcess validate;
    validate.start("desktop-file-validate", {path});
    ASSERT_TRUE(validate.waitForFinished(30000));
    // The streamed reads run only if the check fails. That matters because reading drains the
    // buffer, and the next check needs the output to find warnings given alongside exit code 0.
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString()
                                      << validate.readAllStandardError().toStdString();
    EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty());

    QSettings entry(path, QSettings::IniFormat);
    entry.beginGroup("Desktop Entry");
    EXPECT_TRUE(entry.value("Exec").toString().endsWith(" m_bing"));
    EXPECT_EQ(entry.value("Type").toString(), "Application");

    EXPECT_TRUE(Platform::WaitFor(TileHelper::UnpinSecondaryTileAsync(" m_bing ")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(Platform::WaitFor(TileHelper::UnpinSecondaryTileAsync("m_bing")));
}

TEST_F(TileHelperTest, ABlankOrForeignTileIdIsRefused) {
    for (const char* id : {"", "  ", "../m_bing", "m bing"}) {
        SCOPED_TRACE(id);
        for (bool pin : {true, false}) {
            try {
                if (pin) Platform::WaitFor(TileHelper::PinSecondaryTileAsync(id, "Bing"));
                else Platform::WaitFor(TileHelper::UnpinSecondaryTileAsync(id));
                // Pinning must refuse all four ids, unpinning only the blank ones: for "m bing"
                // with pin false, returning without an exception is accepted.
                if (pin || QString(id).trimmed().isEmpty()) ADD_FAILURE() << "accepted";
            } catch (const Platform::ArgumentException& e) {
                EXPECT_EQ(e.ParamName(), "tileId");
            }
        }
    }
    // A folder that does not exist lists as empty too, so this holds whether or not one was
    // created.
    EXPECT_TRUE(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications")
                    .entryList(QDir::Files)
                    .isEmpty());
}
