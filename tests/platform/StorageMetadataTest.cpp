// exiv2 0.27 spells its owning pointers std::auto_ptr (deprecated in C++20).
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimeZone>
#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/Storage/ImageMetadata.h"
#include "platform/Storage/StorageErrors.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Storage;

namespace {

// An unreadable file gives an empty array, so a comparison of two results proves something only if
// one is known to hold data.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The entropy-coded picture data of a JPEG: everything from the first
// start-of-scan marker on. Metadata lives before it.
QByteArray ScanData(const QByteArray& jpeg) {
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // A missing marker gives an empty array. Two of those would compare equal, which is why the
    // test below also checks that the data is not empty.
    return at < 0 ? QByteArray() : jpeg.mid(at);
}

// Colours change from pixel to pixel, so a changed or shifted picture would differ. Red and green
// stay in range by size, at most 95 * 2 = 190 and 63 * 3 = 189, while blue is wrapped at 256.
QImage TestPicture() {
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) % 256));
    return image;
}

// What exiv2 itself reads from the file under a key.
std::string Exiv2Text(const QString& path, const std::string& key) {
    // Opens the file anew on each call, so the answer comes from the disk and not from an object
    // of the code under test.
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (key.rfind("Xmp.", 0) == 0) {
        auto it = image->xmpData().findKey(Exiv2::XmpKey(key));
        if (it == image->xmpData().end()) return "<absent>";
        // The plain text form of such a value would carry its language mark as well; asking for
        // x-default gives the bare text.
        if (auto lang = dynamic_cast<const Exiv2::LangAltValue*>(&it->value())) return lang->toString("x-default");
        // List items are joined with a bar, as in "lake|mountains|dawn". A single item, such as
        // one author, comes out without a bar.
        if (it->typeId() == Exiv2::xmpBag || it->typeId() == Exiv2::xmpSeq) {
            std::string joined;
            for (long i = 0; i < it->count(); ++i) joined += (i ? "|" : "") + it->toString(i);
            return joined;
        }
        return it->toString();
    }
    auto it = image->exifData().findKey(Exiv2::ExifKey(key));
    if (it == image->exifData().end()) return "<absent>";
    // comment() leaves out the character set that the stored value carries in front of its text.
    if (auto comment = dynamic_cast<const Exiv2::CommentValue*>(&it->value())) return comment->comment();
    return it->toString();
}

class StorageMetadataTest : public Brightmere::Test::TempHomeTest {
protected:
    // The format is passed explicitly, so the contents do not depend on the file name. The path is
    // returned even if saving failed, which is recorded as a test failure.
    QString Save(const char* name, const char* format) {
        const QString path = Home().Root() + "/" + name;
        EXPECT_TRUE(TestPicture().save(path, format));
        return path;
    }
    // Uses a new editor for each call, so a second call starts from the file as the first one left
    // it.
    static void Write(const QString& path, const BitmapPropertySet& properties) {
        ImageMetadataEditor editor(path);
        editor.SetProperties(properties);
        editor.Flush();
    }
};

// Covers text in several scripts, a list, a number and two kinds of date, with values that a
// reader can return unchanged.
BitmapPropertySet FullSet() {
    BitmapPropertySet set;
    set.set("System.ApplicationName", {QString("Exported by Brightmere"), PropertyType::String});
    set.set("System.Title", {QString("Lac de Moraine, Canada"), PropertyType::String});
    set.set("System.Subject", {QString("Ein See im Morgenlicht — 朝の湖"), PropertyType::String});
    set.set("System.Copyright", {QString("Jane Doe/Getty Images"), PropertyType::String});
    set.set("System.Author", {QString("Jane Doe/Getty Images"), PropertyType::String});
    set.set("System.Comment", {QString("https://www.bing.com/search?q=Moraine+Lake"), PropertyType::String});
    set.set("System.Keywords", {QStringList{"lake", "mountains", "dawn"}, PropertyType::StringArray});
    // The offset is in seconds: 7200 is two hours, which the XMP date below shows as +02:00. The
    // date taken has no offset, and its EXIF form has no place for one.
    set.set("System.DateAcquired",
            {QDateTime(QDate(2024, 5, 1), QTime(6, 30, 15), Qt::OffsetFromUTC, 7200), PropertyType::DateTime});
    set.set("System.Photo.DateTaken", {QDateTime(QDate(2023, 9, 2), QTime(18, 4, 5)), PropertyType::DateTime});
    set.set("System.Photo.Orientation", {1, PropertyType::UInt16});
    return set;
}

} // namespace

TEST_F(StorageMetadataTest, WrittenMetadataIsWhatExiv2ReadsBack) {
    for (const char* format : {"JPEG", "PNG"}) {
        SCOPED_TRACE(format);
        const QString path = Save(format == std::string("JPEG") ? "picture.jpg" : "picture.png", format);
        Write(path, FullSet());
        const std::pair<const char*, std::string> expected[] = {
            {"Xmp.dc.title", "Lac de Moraine, Canada"},
            {"Exif.Image.ImageDescription", "Lac de Moraine, Canada"},
            {"Xmp.dc.description", "Ein See im Morgenlicht — 朝の湖"},
            {"Xmp.dc.rights", "Jane Doe/Getty Images"},
            {"Exif.Image.Copyright", "Jane Doe/Getty Images"},
            {"Xmp.dc.creator", "Jane Doe/Getty Images"},
            {"Exif.Image.Artist", "Jane Doe/Getty Images"},
            {"Xmp.exif.UserComment", "https://www.bing.com/search?q=Moraine+Lake"},
            {"Exif.Photo.UserComment", "https://www.bing.com/search?q=Moraine+Lake"},
            {"Xmp.dc.subject", "lake|mountains|dawn"},
            {"Xmp.xmp.CreatorTool", "Exported by Brightmere"},
            {"Exif.Image.Software", "Exported by Brightmere"},
            {"Xmp.MicrosoftPhoto.DateAcquired", "2024-05-01T06:30:15+02:00"},
            {"Exif.Photo.DateTimeOriginal", "2023:09:02 18:04:05"},
            {"Exif.Image.Orientation", "1"},
        };
        for (const auto& [key, value] : expected) EXPECT_EQ(Exiv2Text(path, key), value) << key;

        // And the program reads the same values back.
        const auto read = ReadImageProperties(path, SupportedImageProperties());
        const auto set = FullSet();
        // Compares value by value with the set that was written, so the zone offset and the list
        // have to survive the way through the file as well.
        for (const auto& [name, typed] : set) {
            ASSERT_TRUE(read.contains(name)) << name.toStdString();
            EXPECT_EQ(read.at(name), typed.Value) << name.toStdString();
        }
    }
}

TEST_F(StorageMetadataTest, ThePictureDataIsNeverTouched) {
    const QString path = Save("picture.jpg", "JPEG");
    const QByteArray before = Bytes(path);
    const QImage pixels(path);
    // The group's read right is set on purpose: a replacement file created with private rights
    // would lose it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    Write(path, FullSet());
    BitmapPropertySet again; // a second edit replaces, it does not pile up
    again.set("System.Title", {QString("Second title"), PropertyType::String});
    Write(path, again);

    const QByteArray after = Bytes(path);
    // Without this check an edit that wrote nothing would pass the comparison of the picture data.
    EXPECT_NE(after, before);
    EXPECT_EQ(ScanData(after), ScanData(before)); // not one byte of the coded picture changed
    EXPECT_FALSE(ScanData(before).isEmpty());
    // Decodes the file again, which also shows that the new metadata left it readable as a
    // picture.
    EXPECT_EQ(QImage(path), pixels);
    EXPECT_EQ(Exiv2Text(path, "Xmp.dc.title"), "Second title");
    EXPECT_EQ(Exiv2Text(path, "Xmp.dc.rights"), "Jane Doe/Getty Images");
    EXPECT_EQ(QFileInfo(path).permissions() &
                  (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Nothing left beside the picture.
    EXPECT_EQ(QDir(Home().Root()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.jpg"});
}

// One editor written twice: the second write works from what the first left,
// after the bytes first read from the file were let go.
TEST_F(StorageMetadataTest, AnEditorWritesAgainAfterItsFirstWrite) {
    const QString path = Save("picture.jpg", "JPEG");
    const QByteArray before = Bytes(path);
    ImageMetadataEditor editor(path);
    // Unlike two calls of Write, both rounds go through one editor, so its own state has to match
    // the file after the first Flush.
    editor.SetProperties(FullSet());
    editor.Flush();
    BitmapPropertySet again;
    again.set("System.Title", {QString("Second title"), PropertyType::String});
    editor.SetProperties(again);
    editor.Flush();

    EXPECT_EQ(ScanData(Bytes(path)), ScanData(before));
    EXPECT_EQ(Exiv2Text(path, "Xmp.dc.title"), "Second title");
    EXPECT_EQ(Exiv2Text(path, "Xmp.dc.rights"), "Jane Doe/Getty Images");
}

TEST_F(StorageMetadataTest, RefusedEditsLeaveTheFileAsItWas) {
    const QString jpeg = Save("picture.jpg", "JPEG");
    const QByteArray before = Bytes(jpeg);
    struct Case {
        const char* what;
        QString name;
        BitmapTypedValue value;
        qint32 code; // 0: FormatException
    };
    // 70000 is above 65535, the largest value 16 bits can hold, so it must be refused and not
    // wrapped to 4464.
    const Case cases[] = {
        {"unknown property", "System.Rating.Stars", {5, PropertyType::UInt32}, HResults::PropertyNotSupported},
        {"not a date", "System.DateAcquired", {QString("yesterday"), PropertyType::DateTime}, 0},
        {"orientation out of range", "System.Photo.Orientation", {70000, PropertyType::UInt16}, 0},
    };
    for (const auto& c : cases) {
        BitmapPropertySet set;
        // A valid title travels with the bad value: one refused property has to refuse the whole
        // set.
        set.set("System.Title", {QString("would be written"), PropertyType::String});
        set.set(c.name, c.value);
        ImageMetadataEditor editor(jpeg);
        try {
            editor.SetProperties(set);
            ADD_FAILURE() << c.what;
        } catch (const FormatException&) {
            // Reaching this handler is right only for table entries with code 0; for the others
            // the exception's own code is compared.
            EXPECT_EQ(c.code, 0) << c.what;
        } catch (const Exception& e) {
            EXPECT_EQ(e.HResult(), c.code) << c.what;
        }
        // Flushing after a refusal must write nothing, not even the title, so the file is compared
        // byte for byte.
        editor.Flush();
        EXPECT_EQ(Bytes(jpeg), before) << c.what;
    }
    EXPECT_EQ(ImageMetadataEditor(jpeg).Codec().FileExtensions.join(","), ".jpeg,.jpe,.jpg,.jfif");

    // A format without writable metadata blocks.
    const QString bmp = Save("picture.bmp", "BMP");
    // Opening such a picture works; the refusal comes when a property is set.
    ImageMetadataEditor editor(bmp);
    BitmapPropertySet title;
    title.set("System.Title", {QString("x"), PropertyType::String});
    try {
        editor.SetProperties(title);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.HResult(), HResults::PropertyNotSupported);
    }
    // Not a picture, or not there.
    const QString text = Home().Root() + "/notes.jpg";
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    // The braces matter: with parentheses the statement would declare a variable named text
    // instead of opening the file.
    EXPECT_THROW(ImageMetadataEditor{text}, Exception);
    // Reading is more lenient than editing: a file that is no picture gives an empty set, while a
    // missing file still throws.
    EXPECT_TRUE(ReadImageProperties(text, {"System.Title"}).empty());
    EXPECT_THROW(ReadImageProperties(Home().Root() + "/gone.jpg", {"System.Title"}), FileNotFoundException);
}

TEST_F(StorageMetadataTest, ReadingPrefersXmpAndFallsBackToExif) {
    // A picture written by a camera: EXIF only.
    const QString path = Save("camera.jpg", "JPEG");
    {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        image->readMetadata();
        image->exifData()["Exif.Image.ImageDescription"] = std::string("Camera title");
        image->exifData()["Exif.Image.Copyright"] = std::string("Someone");
        // exiv2 takes the "lang=x-default" prefix as the language of the entry, so the stored text
        // is just "Rights in XMP".
        image->xmpData()["Xmp.dc.rights"] = std::string("lang=x-default Rights in XMP");
        image->writeMetadata();
    }
    // Four names are asked for, and the result holds the two that have a value. The absent subject
    // and the unknown name are left out without a failure.
    const auto read = ReadImageProperties(path, {"System.Copyright", "System.Title", "System.Subject", "Unknown.Name"});
    EXPECT_EQ(read.keys(), (std::vector<QString>{"System.Copyright", "System.Title"}));
    EXPECT_EQ(read.at("System.Copyright").toString(), "Rights in XMP");
    EXPECT_EQ(read.at("System.Title").toString(), "Camera title");
}
