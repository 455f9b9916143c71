// Copies of a picture in the user's folders, and the descriptive properties
// written into them.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/Http/HttpDownloadException.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "core/Storage/WindowsStorageProvider.h"
#include "data/Settings.h"
#include "imaging/ImagingLog.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/pictures/PictureBase.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Core::Helpers::StorageHelper;
using Data::Pictures::IPicture;
using Data::Pictures::PictureType;
using Platform::Storage::BitmapPropertySet;
using Platform::Storage::BitmapTypedValue;
using Platform::Storage::PropertyType;
using Platform::Storage::StorageFilePtr;
using Platform::Storage::StorageFolderPtr;
using Settings = Data::Settings;

namespace {

// Saves copies of a picture in the user's folders, remembers where they are and builds the
// metadata written into downloaded ones. An export first settles its target, either the file it
// was given or a name searched for in the auto-save folder, and then copies the cached file or,
// without one, downloads the picture. The path of the copy goes into localFilePath_ and from there
// into each stored picture in the settings that matches this one. The same name search lets a
// picture find a copy saved earlier, so both must agree on how names are formed.
constexpr int MissesBeforeChoosing = 3;

// A description ending in a parenthesised credit: the text before it, and it.
const QRegularExpression& CreditPattern() {
    // The first group is greedy, so only the last parenthesis counts: "Lake (north) (© Studio)"
    // gives "Lake (north) " and, as the third group, "© Studio".
    static const QRegularExpression pattern(QStringLiteral("(.*)(\\((.*)\\))$"));
    return pattern;
}

// An empty text becomes a value without content that still carries the string type.
BitmapTypedValue Text(const QString& value) {
    return value.isEmpty() ? BitmapTypedValue{QVariant(), PropertyType::String}
                           : BitmapTypedValue{QVariant(value), PropertyType::String};
}

bool IsSamePicture(const IPicture& stored, const IPicture& picture) {
    // Stored pictures are separate objects, so they are matched by kind, address and file name,
    // not by identity.
    return stored.PictureType() == picture.PictureType() && stored.PictureUri() == picture.PictureUri() &&
           stored.FileName() == picture.FileName();
}

// "{stem}.{i}{ext}" of the picture's file name.
QString Candidate(const QString& fileName, int i) {
    // Only the last suffix is split off: "lake.v2.jpg" with 1 gives "lake.v2.1.jpg", and "lake"
    // gives "lake.1".
    const QString suffix = QFileInfo(fileName).suffix();
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return QStringLiteral("%1.%2%3").arg(stem).arg(i).arg(suffix.isEmpty() ? QString() : u'.' + suffix);
}

} // namespace

QCoro::Task<bool> PictureBase::ExportAsync() { return ExportInternalAsync(StorageFilePtr()); }

QCoro::Task<bool> PictureBase::ExportAsync(StorageFilePtr file) {
    // A null file must stop here, since ExportInternalAsync takes a null target as a request to
    // use the auto-save folder.
    if (!file) return []() -> QCoro::Task<bool> { co_return false; }();
    return ExportInternalAsync(std::move(file));
}

// With a target, that very file is replaced; without one, the auto-save folder and a free name are
// used. The lock below yields null rather than throwing when no shared pointer owns the picture.
QCoro::Task<bool> PictureBase::ExportInternalAsync(StorageFilePtr target) {
    // Held for the whole export, whoever lets the picture go meanwhile.
    const auto keep = weak_from_this().lock();
    StorageFolderPtr folder;
    if (!target) {
        auto lookup = Helpers::PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryAsync(PictureType());
        folder = co_await std::move(lookup);
        if (!folder) {
            TrackExportStatus(QStringLiteral("NoTargetAvailable"));
            co_return false;
        }
    }
    // May give no file, which leads to the download further down.
    auto cached = GetFileAsync(0);
    const StorageFilePtr source = co_await std::move(cached);

    QString name;
    if (!target) {
        auto search = GetExportUniqueSensitiveFileNameAsync(folder, source);
        const ExportName found = co_await std::move(search);
        // A copy that is already there counts as success; only its path is recorded again.
        if (found.Existing) {
            SaveExportInSettings(found.Existing);
            TrackExportStatus(QStringLiteral("Succeed"));
            co_return true;
        }
        name = found.Name;
    }

    if (source) {
        StorageFilePtr copy;
        // Kept for after the try block, where the failure is reported and the status set.
        std::exception_ptr failure;
        try {
            if (target) {
                auto parent = target->GetParentAsync();
                const StorageFolderPtr targetFolder = co_await std::move(parent);
                auto copying = source->CopyAsync(*targetFolder, target->Name(),
                                                 Platform::Storage::NameCollisionOption::ReplaceExisting);
                copy = co_await std::move(copying);
            } else {
                // The search found no file under this name, so replacing matters only if one has
                // appeared since.
                auto copying =
                    source->CopyAsync(*folder, name, Platform::Storage::NameCollisionOption::ReplaceExisting);
                copy = co_await std::move(copying);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Some failures are not worth a report of their own, but the export status is sent for
            // them too.
            if (Core::Storage::WindowsStorageProvider::IsNeedToTrackException(failure)) {
                Core::StringProperties properties;
                properties.set(QStringLiteral("Picture"), source->Path());
                properties.set(QStringLiteral("File"), target ? target->Path() : QString());
                properties.set(QStringLiteral("TargetFileName"), name);
                Core::Telemetry::TrackException(failure, Core::Enums::ExceptionCode::PIB003, QString(), &properties);
            }
            TrackExportStatus(QStringLiteral("Failed"));
            co_return false;
        }
        // A copy can also come back null without an exception, and that counts as failed.
        if (copy) SaveExportInSettings(copy);
        TrackExportStatus(copy ? QStringLiteral("Succeed") : QStringLiteral("Failed"));
        co_return bool(copy);
    }

    // No cached file: the picture is downloaded into a temporary file beside
    // the target and takes the target's name only once it is whole, so a
    // failed download never leaves a file a later export takes for a copy.
    StorageFilePtr exported;
    std::exception_ptr failure;
    try {
        // In the auto-save case folder and name are already settled; a given target supplies both
        // from its own path.
        QString targetName = name;
        if (target) {
            auto parent = target->GetParentAsync();
            folder = co_await std::move(parent);
            targetName = target->Name();
        }
        const auto format = Format();
        // Only Bing pictures in these two formats ask for the bypass. The test of format comes
        // first because a picture may have none.
        const bool bypass = PictureType() == PictureType::Bing && format &&
                            (format->Key() == QLatin1String("UHD") || format->Key() == QLatin1String("1920x1200"));
        // The empty braces pass no extra check. The call throws rather than return a null file, so
        // exported is set whenever failure is not.
        auto download = DownloadPictureFileAsync(folder, PictureUri(), targetName, bypass, 2, {});
        exported = co_await std::move(download);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (Core::Storage::WindowsStorageProvider::IsNeedToTrackException(failure)) {
            Core::StringProperties properties;
            properties.set(QStringLiteral("File"),
                           target ? target->Path()
                                  : (folder && !name.isEmpty() ? QDir(folder->Path()).filePath(name) : QString()));
            Core::Telemetry::TrackException(failure, Core::Enums::ExceptionCode::PIB001, QString(), &properties);
        }
        TrackExportStatus(QStringLiteral("Failed"));
        co_return false;
    }
    SaveExportInSettings(exported);
    TrackExportStatus(QStringLiteral("Succeed"));
    co_return true;
}

QCoro::Task<PictureBase::ExportName> PictureBase::GetExportUniqueSensitiveFileNameAsync(StorageFolderPtr folder,
                                                                                        StorageFilePtr file) {
    // The name comes from the given file, else from the picture's cached file, else from
    // FileName().
    QString baseName;
    if (file) {
        baseName = file->Name();
    } else {
        auto cached = GetFileAsync(0);
        const StorageFilePtr own = co_await std::move(cached);
        if (own) baseName = own->Name();
    }
    const QString fileName = FileName();
    if (baseName.isEmpty()) baseName = fileName;
    // The names come from a service answer: they must stay plain names, so
    // the copy cannot land outside the folder.
    ValidateServiceName(baseName, QStringLiteral("name"));
    ValidateServiceName(fileName, QStringLiteral("name"));

    ExportName result;
    QString candidate = baseName;
    int misses = 0;
    // Three misses are needed before giving up, so a gap does not hide a copy. For "lake.jpg" the
    // names tried are "lake.jpg", "lake.1.jpg" and "lake.2.jpg"; if only "lake.1.jpg" exists, it
    // is returned as the existing copy.
    for (int i = 1; !result.Existing && misses < MissesBeforeChoosing; ++i) {
        auto lookup = StorageHelper::TryGetFileAsync(folder, candidate);
        const StorageFilePtr found = co_await std::move(lookup);
        if (!found) {
            // The first free name is kept; later misses only count towards the limit.
            if (result.Name.isEmpty()) result.Name = candidate;
            ++misses;
        } else if (found->Name() == candidate) {
            result.Existing = found;
            result.Name = found->Name();
        }
        // A name differing only in letter case is not this picture's.
        candidate = Candidate(fileName, i);
    }
    co_return result;
}

// A failure here is reported and goes no further, so an export whose file is already written still
// succeeds.
void PictureBase::SaveExportInSettings(const StorageFilePtr& file) {
    try {
        localFilePath_ = QUrl::fromLocalFile(file->Path());
        SaveExportInSettings();
    } catch (...) {
        Core::StringProperties properties;
        properties.set(QStringLiteral("Path"), file ? file->Path() : QString());
        Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::PIB002, QString(),
                                        &properties);
    }
}

void PictureBase::SaveExportInSettings() {
    auto update = [this](std::shared_ptr<IPicture> stored,
                         const std::function<void(std::shared_ptr<IPicture>)>& store) {
        // The settings may hold no picture or a different one by now, and neither may receive this
        // path.
        if (!stored || !IsSamePicture(*stored, *this)) return;
        stored->SetLocalFilePath(localFilePath_);
        // The changed picture is handed back through its setter, not just altered in place.
        store(stored);
    };
    if (PictureType() == PictureType::Bing) {
        auto* settings = Settings::BingSettingsContainer();
        update(settings->CurrentImage(), [settings](auto p) { settings->SetCurrentImage(p); });
    } else if (PictureType() == PictureType::WindowsSpotlight) {
        auto* settings = Settings::WinSpotlightSettingsContainer();
        update(settings->CurrentImage(), [settings](auto p) { settings->SetCurrentImage(p); });
    }
    // Both containers are cast to their common interface so that one loop serves them; each holds
    // a current and a current local picture.
    for (Data::Containers::ITargetSettingsContainer* settings :
         {static_cast<Data::Containers::ITargetSettingsContainer*>(Settings::BackgroundSettingsContainer()),
          static_cast<Data::Containers::ITargetSettingsContainer*>(Settings::LockscreenSettingsContainer())}) {
        update(settings->CurrentImage(), [settings](auto p) { settings->SetCurrentImage(p); });
        update(settings->CurrentLocalImage(), [settings](auto p) { settings->SetCurrentLocalImage(p); });
    }
}

void PictureBase::ClearExportInSettings() {
    // A local picture's path is the user's own file.
    if (PictureType() == PictureType::Local) return;
    // An empty address goes through the same update as a real one and so clears the path in each
    // matching stored picture.
    localFilePath_ = QUrl();
    SaveExportInSettings();
}

void PictureBase::TrackExportStatus(const QString& status) const {
    // A save that did not happen says so in the log, not only in the reports.
    if (status == QLatin1String("NoTargetAvailable"))
        qCWarning(lcPictures).noquote()
            << QStringLiteral("%1 was not saved: there is no folder to save it into").arg(FileName());
    else if (status != QLatin1String("Succeed"))
        qCWarning(lcPictures).noquote() << QStringLiteral("%1 was not saved: %2").arg(FileName(), status);
    // The event is sent for every status, success included.
    Core::StringProperties properties;
    properties.set(QStringLiteral("PictureType"), Platform::EnumName(PictureType()));
    properties.set(QStringLiteral("Status"), status);
    Core::Telemetry::TrackEvent(QStringLiteral("PictureExport"), &properties);
}

std::optional<BitmapPropertySet> PictureBase::GetExifMetadata() const {
    const QString description = description_.trimmed();
    // Without a description no metadata is built at all, even if there is a title or a date.
    if (PictureType() == PictureType::Local || description.isEmpty()) return std::nullopt;

    // "Lake at dawn (© Studio)" gives the text "Lake at dawn" and the credit "Studio". Without a
    // closing parenthesis the whole description is the text and the credit stays empty.
    const QRegularExpressionMatch match = CreditPattern().match(description);
    const QString text = match.hasMatch() ? match.captured(1).trimmed() : description_;
    QString credit;
    if (match.hasMatch() && match.hasCaptured(3)) {
        credit = match.captured(3);
        credit.remove(QStringLiteral("©"), Qt::CaseInsensitive);
        credit = credit.trimmed();
    }
    // The title goes into the subject, while System.Title gets the description text; without a
    // title both carry that text.
    const QString subject = title_.isEmpty() ? text : title_;
    const QString application = Core::Resources::LocalizedStrings::Get(
        QStringLiteral("Resources"), QStringLiteral("ExportedByTheApp"),
        {Core::Resources::LocalizedStrings::Get(QStringLiteral("Resources"), QStringLiteral("AppStoreName"))});

    BitmapPropertySet properties;
    properties.set(QStringLiteral("System.ApplicationName"), Text(application));
    properties.set(QStringLiteral("System.Title"), Text(text));
    properties.set(QStringLiteral("System.Subject"), Text(subject));
    properties.set(QStringLiteral("System.Copyright"), Text(credit));
    properties.set(QStringLiteral("System.Author"), Text(credit));
    properties.set(QStringLiteral("System.Comment"), Text(descriptionLink_.toString()));
    // An invalid start date is written as an empty value that keeps the date type.
    properties.set(QStringLiteral("System.DateAcquired"),
                   startDate_.isValid() ? BitmapTypedValue{QVariant(startDate_), PropertyType::DateTime}
                                        : BitmapTypedValue{QVariant(), PropertyType::DateTime});
    return properties;
}

QCoro::Task<bool> PictureBase::FindLocalFileCopyAsync() {
    // The folder is searched once per object. Later calls answer from localFilePath_, which an
    // export may have filled in the meantime.
    if (localCopyLookupDone_) co_return !localFilePath_.isEmpty();
    // Set before the first co_await, so a second call made while this one is suspended does not
    // start another search.
    localCopyLookupDone_ = true;
    // Only looked into: a folder is made when a picture is saved into it.
    auto lookup = Helpers::PictureProviderSettingsHelper::FindAutoSaveImagesDirectoryAsync(PictureType());
    const StorageFolderPtr folder = co_await std::move(lookup);
    if (!folder) co_return false;
    // Only an existing copy matters here; the free name the search also offers is ignored.
    auto search = GetExportUniqueSensitiveFileNameAsync(folder, StorageFilePtr());
    const ExportName found = co_await std::move(search);
    if (!found.Existing) co_return false;
    SaveExportInSettings(found.Existing);
    co_return true;
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
