/*
 * Sweeps one picture type's cache folder: KeepList gathers the file names that the settings'
 * current pictures still refer to, and CleanCacheAsync deletes the other files there, apart from
 * temporary ones. Matching is by name alone, so a new kind of picture file must be added to the
 * list or the next sweep removes it. A caller that has just made files for a new picture must
 * store that picture in the settings before cleaning, as the refresh after a size change does.
 */
#include <QFileInfo>

#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "data/Pictures/IPicture.h"
#include "data/Settings.h"
#include "imaging/providers/PictureProviderBase.h"
#include "platform/Storage/AtomicFile.h"
#include "platform/Storage/KnownFolders.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Core::Helpers::StorageHelper;
using Data::Pictures::IPicture;
using Type = Data::Pictures::PictureType;

namespace {

// Adds the names belonging to one target's picture, which must not be null. The toast and tile
// previews are added only when withVariants is set.
void AddTargetPicture(QStringList& keep, const std::shared_ptr<IPicture>& picture, bool withVariants) {
    if (keep.contains(picture->FileName())) return;
    keep << picture->FileName() << picture->PreviewFileName();
    if (withVariants)
        keep << picture->ToastPreviewFileName() << picture->TileSquarePreviewFileName()
             << picture->TileWidePreviewFileName();
    // An empty name means there is no fitted file for the desktop, and then its preview is not
    // looked at either. The lock screen's pair below follows the same rule.
    if (const QString fitted = picture->BackgroundFileName(); !fitted.isEmpty()) {
        keep << fitted;
        if (const QString preview = picture->PreviewBackgroundFileName(); !preview.isNull() && !keep.contains(preview))
            keep << preview;
    }
    if (const QString fitted = picture->LockscreenFileName(); !fitted.isEmpty()) {
        keep << fitted;
        if (const QString preview = picture->PreviewLockscreenFileName(); !preview.isNull() && !keep.contains(preview))
            keep << preview;
    }
}

// Local pictures have no source container with a picture of its own, so they give null and only
// the targets' pictures count.
std::shared_ptr<IPicture> SourcePicture(Type type) {
    if (type == Type::Bing) return Data::Settings::BingSettingsContainer()->CurrentImage();
    if (type == Type::WindowsSpotlight) return Data::Settings::WinSpotlightSettingsContainer()->CurrentImage();
    return nullptr;
}

} // namespace

QStringList PictureProviderBase::KeepList(Type pictureType) {
    QStringList keep;
    auto* background = Data::Settings::BackgroundSettingsContainer();
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    const std::pair<std::shared_ptr<IPicture>, bool> targets[] = {
        {background->CurrentImage(), true},
        {background->CurrentLocalImage(), false},
        {lockscreen->CurrentImage(), true},
        {lockscreen->CurrentLocalImage(), false},
    };
    // The type filter keeps names of other sources out: a desktop showing a Bing picture adds
    // nothing to the list for Local.
    for (const auto& [picture, withVariants] : targets)
        if (picture && picture->PictureType() == pictureType) AddTargetPicture(keep, picture, withVariants);

    // This name comes from no picture, so it has to be listed by hand to survive the sweep.
    if (pictureType == Type::WindowsSpotlight) keep << QStringLiteral("Settings.dat");
    // Keeps the source's current picture even when neither target shows it, as when both targets
    // have moved on to local files.
    if (const auto source = SourcePicture(pictureType); source && !keep.contains(source->FileName()))
        keep << source->FileName() << source->PreviewFileName() << source->ToastPreviewFileName()
             << source->TileSquarePreviewFileName() << source->TileWidePreviewFileName();
    return keep;
}

QCoro::Task<> PictureProviderBase::CleanCacheAsync(Type pictureType) {
    try {
        auto* general = Data::Settings::GeneralSettingsContainer();
        QString name;
        switch (pictureType) {
        case Type::Bing: name = general->BingPicturesRootDirectoryPath(); break;
        case Type::WindowsSpotlight: name = general->WinSpotlightPicturesRootDirectoryPath(); break;
        case Type::Local: name = general->LocalPicturesRootDirectoryPath(); break;
        // Without a folder name there is nothing to open, so any other type ends here.
        default: co_return;
        }
        // Read once, before the first wait; the whole sweep works from this list.
        const QStringList keep = KeepList(pictureType);
        auto open = StorageHelper::TryGetFolderAsync(Platform::Storage::ApplicationFolders::LocalFolder(), name);
        const auto folder = co_await std::move(open);
        if (!folder) co_return;
        auto list = StorageHelper::TryGetFilesAsync(folder);
        const auto files = co_await std::move(list);
        for (const auto& file : files) {
            // Case counts: a listed "A.jpg" does not keep a file named "a.jpg".
            if (keep.contains(file->Name(), Qt::CaseSensitive)) continue;
            // A file another writer (this process or a background run) is
            // making right now: taken away, its writer could not put it in
            // place. Left ones are swept at start-up once they are old.
            if (Platform::Storage::IsTemporaryFileName(file->Name())) continue;
            auto remove =
                StorageHelper::TryDeleteItemAsync(file, Platform::Storage::StorageDeleteOption::PermanentDelete, false);
            co_await std::move(remove);
        }
    } catch (...) {
        // An exception ends the sweep where it stands. Files not yet reached stay for a later
        // call, and the caller sees a normal completion.
        Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::PPB001);
    }
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
