/*
 * Prepares picture files and the background's stored folder lists, then steps a real
 * LocalPictureProvider to see which folders its pictures come from. The helpers keep no state of
 * their own: what one call leaves for the next lies on disk or in the settings container. Folders
 * are therefore made and stored before step() is called.
 */
#include "tests/qmltest/helpers/SlideshowProbe.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "data/Pictures/IPicture.h"
#include "data/Settings.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/WaitFor.h"
#include "tests/imaging/PictureTags.h"

namespace {
using namespace Quorvel::BrightmereApp;
} // namespace

QString SlideshowProbe::picturesFolder() const {
    const QString path = Platform::Storage::KnownFolders::PicturesLibraryPath();
    QDir().mkpath(path);
    return path;
}

QString SlideshowProbe::makePictures(const QString& folder, int count, const QString& stem) const {
    QDir().mkpath(folder);
    for (int i = 1; i <= count; ++i) {
        QImage image(64, 48, QImage::Format_RGB32);
        // Steps of 47 degrees give neighbouring files clearly different hues: the first gets 47,
        // the eighth 376 % 360 = 16. No hue repeats within 360 files, as 47 and 360 share no
        // factor.
        image.fill(QColor::fromHsv((i * 47) % 360, 200, 200));
        image.save(QDir(folder).filePath(QStringLiteral("%1%2.jpg").arg(stem).arg(i)), "JPG");
    }
    return folder;
}

QString SlideshowProbe::makeTaggedPicture(const QString& folder, const QString& name, const QString& title) const {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    // The file has to exist before the title can be written into it; if saving fails, the caller
    // gets an empty path.
    if (!image.save(path, "JPG")) return {};
    Brightmere::Test::Tag(path, title, QString(), QString());
    return path;
}

void SlideshowProbe::makeUndecodable(const QString& folder) const {
    QDir().mkpath(folder);
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    };
    // The length is given because the data holds zero bytes, and without it QByteArray would stop
    // at the first one.
    QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0", 29);
    png += QByteArray(4, '\0'); // a checksum, then nothing
    write("b-bomb60k.png", png);
    // The literal is split after the hex escape because the next letter, f, is itself a hex digit
    // and would be read as part of it.
    write("c-heic-named.jpg", QByteArray("\0\0\0\x18"
                                         "ftypheic\0\0\0\0mif1heic",
                                         24));
}

void SlideshowProbe::storeFolders(const QStringList& paths, const QStringList& disabled) const {
    Core::Storage::FolderMap map;
    // Keys count from 1: paths A and B are stored as "$v1-1" and "$v1-2". The disabled list names
    // these keys, not paths, so switching off B takes "$v1-2".
    for (int i = 0; i < paths.size(); ++i) map.append(QStringLiteral("$v1-%1").arg(i + 1), paths[i]);
    auto* settings = Data::Settings::BackgroundSettingsContainer();
    settings->SetSlideshowDirectories(map);
    settings->SetSlideshowDisabledDirectories(disabled);
}

QStringList SlideshowProbe::storedFolders() const {
    QStringList paths;
    for (const auto& [key, path] : Data::Settings::BackgroundSettingsContainer()->SlideshowDirectories())
        paths << path.value_or(key);
    return paths;
}

QStringList SlideshowProbe::disabledFolders() const {
    return Data::Settings::BackgroundSettingsContainer()->SlideshowDisabledDirectories();
}

QStringList SlideshowProbe::step(int times) const {
    // One provider serves all steps of a call: step(3) asks the same one three times, while three
    // calls of step(1) make three providers.
    Imaging::Providers::LocalPictureProvider provider(Data::Enums::PersonalizationTarget::Background);
    QStringList folders;
    for (int i = 0; i < times; ++i) {
        const auto picture =
            Platform::WaitFor(provider.GetPictureAsync(Data::Pictures::PictureProviderDirection::Next, false, {}));
        // A step without a picture still adds an empty string, so the list has one entry per step
        // and indexes match.
        folders << (picture ? QFileInfo(picture->LocalFilePath().toLocalFile()).absolutePath() : QString());
    }
    return folders;
}
