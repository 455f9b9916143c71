/*
 * Checks that a picture record survives real storage: a picture is filled in, saved to the
 * settings store, and the store is closed and opened again before a second picture is built from
 * what was read. The parts of both pictures are then compared, and at the end the whole records.
 * The table mixes null, empty and filled values over three picture types, since these must not be
 * confused on the way.
 */
#include <QTimeZone>
#include <gtest/gtest.h>

#include "TestPictureKind.h"
#include "platform/AppData/ApplicationData.h"
#include "tests/support/AppDataHome.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::TestPictureKind;
using Data::Pictures::PictureType;
using Imaging::Pictures::PictureBase;
using Platform::AppData::ApplicationData;

namespace {

class PictureRecordStoreTest : public Brightmere::Test::AppDataHomeTest {};

} // namespace

// A record written into the real settings store, the store closed and opened
// again, reads back as the same picture, for every kind and with or without
// its optional parts.
TEST_F(PictureRecordStoreTest, RoundTripForEachKind) {
    struct Case {
        PictureType type;
        QString title;
        QString link;
        QString localFile;
        bool hint;
    };
    // The links and paths hold a percent escape, a space and letters outside ASCII, which would
    // show a text encoded or decoded once too often.
    const Case cases[] = {
        {PictureType::Bing, QStringLiteral("Harbour"), QStringLiteral("https://example.org/a?b=c%20d"),
         QStringLiteral("/home/u/Pictures/Harbour lights.jpg"), false},
        {PictureType::WindowsSpotlight, QString(), QStringLiteral("https://example.org/x"), QString(), true},
        {PictureType::Local, QStringLiteral(""), QString(), QStringLiteral("/home/u/Pictures/ä ö.png"), false},
    };
    // A fixed offset away from UTC, so that a record keeping just the moment would be noticed:
    // 07:00 at -05:00 is 12:00 UTC.
    const QDateTime start(QDate(2024, 3, 15), QTime(7, 0), QTimeZone(-5 * 3600));
    for (const auto& c : cases) {
        TestPictureKind picture(c.type);
        picture.SetOptimalPictureSize(QSizeF(2560, 1440));
        picture.TitleField() = c.title;
        picture.DescriptionField() = QStringLiteral("Lights over the water (© Someone)");
        if (!c.link.isNull()) picture.DescriptionLinkField() = QUrl(c.link);
        picture.StartField() = start;
        picture.EndField() = start.addSecs(86399);
        picture.SetHasNotificationHint(c.hint);
        if (!c.localFile.isNull()) picture.SetLocalFilePath(QUrl::fromLocalFile(c.localFile));
        picture.fileName = QStringLiteral("Harbour_UHD.jpg");

        ApplicationData::Current()
            .LocalContainer(QStringLiteral("BingSettings"))
            .Set(QStringLiteral("CurrentImage"), picture.Save());
        // Forces the next Current() to open the store anew, so the record is read from storage and
        // not from memory.
        ApplicationData::CloseCurrent();

        const auto stored = ApplicationData::Current()
                                .LocalContainer(QStringLiteral("BingSettings"))
                                .Lookup(QStringLiteral("CurrentImage"));
        ASSERT_TRUE(stored.has_value());
        const auto& record = stored->toComposite();
        ASSERT_EQ(PictureBase::StoredPictureType(record), c.type);
        const TestPictureKind back(record);

        const int type = int(c.type);
        EXPECT_EQ(back.PictureType(), c.type);
        EXPECT_EQ(back.OptimalPictureSize(), QSizeF(2560, 1440)) << type;
        EXPECT_EQ(back.Title(), c.title) << type;
        // QString treats null and empty as equal, so the comparison above cannot tell them apart.
        EXPECT_EQ(back.Title().isNull(), c.title.isNull()) << "none stays none, empty stays empty: " << type;
        EXPECT_EQ(back.Description(), picture.Description()) << type;
        EXPECT_EQ(back.DescriptionLink(), picture.DescriptionLink()) << type;
        EXPECT_EQ(back.CreateDate(), start) << type;
        // QDateTime compares moments, so the check above would pass even with the offset lost.
        EXPECT_EQ(back.CreateDate().offsetFromUtc(), -5 * 3600) << "the offset is kept: " << type;
        EXPECT_EQ(back.ExpireDate(), start.addSecs(86399)) << type;
        EXPECT_EQ(back.HasNotificationHint(), c.hint) << type;
        EXPECT_EQ(back.LocalFilePath(), picture.LocalFilePath()) << type;
        EXPECT_EQ(back.LocalFileName(), picture.LocalFileName()) << type;
        EXPECT_EQ(back.fileName, picture.fileName) << type;
        // Catches a difference in any stored part that has no check of its own above.
        EXPECT_EQ(back.Save(), picture.Save()) << "saving again gives the same record: " << type;
    }
}
