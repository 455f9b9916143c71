/*
 * Wraps the platform's storage calls in static operations that turn most failures into a null,
 * empty or false answer, often with a telemetry report under an SRH code. The helpers at the top
 * classify a caught error, and the two Report overloads send it off with a few named properties.
 * Removing a token relies on the shared UsedStorageItemTokens callback, which has to be set first.
 * Metadata is written in one chain: AddImageMetadataAsync opens an editor, WriteImageMetadataAsync
 * sets the properties on it, and a flush then ends the work. The pickers and GetImageMetadataAsync
 * let failures through to the caller.
 */
#include "core/Storage/StorageHelper.h"

#include <chrono>

#include "core/Extensions.h"
#include "core/Storage/FolderMap.h"
#include "core/Telemetry.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Storage/FilePickers.h"
#include "platform/Storage/FutureAccessList.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/Storage/Launcher.h"
#include "platform/Storage/StorageErrors.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Core::Helpers {

namespace S = Platform::Storage;
using Enums::ExceptionCode;

// Starts as an empty std::function, which tests false; RemoveFromFutureAccessList uses that to
// tell "not known yet" from "no token in use".
GetUsedStorageItemTokens StorageHelper::UsedStorageItemTokens;

namespace {

// A missing file and a missing directory both count, so the operations that ask can treat an item
// that is gone as an expected outcome.
bool IsNotFound(const std::exception_ptr& error) {
    return Extensions::IsFailureOf<Platform::FileNotFoundException, S::DirectoryNotFoundException>(error);
}

bool IsAccessDenied(const std::exception_ptr& error) {
    return Extensions::IsFailureOf<Platform::UnauthorizedAccessException>(error);
}

// 0 when the error converts to no platform exception.
qint32 HResultOf(const std::exception_ptr& error) {
    auto e = Platform::ToException(error);
    return e ? e->HResult() : 0;
}

// The properties are taken by value because Telemetry wants a pointer: the copy lives until the
// call returns, so callers can pass a braced list directly.
void Report(const Platform::Exception& e, ExceptionCode code, StringProperties properties) {
    Telemetry::TrackException(e, code, &properties);
}

void Report(const std::exception_ptr& error, ExceptionCode code, StringProperties properties) {
    Telemetry::TrackException(error, code, QString(), &properties);
}

// The text a metadata value is reported with.
QString ValueText(const QVariant& v) {
    // isNull also covers a valid QVariant that holds a null value, so both kinds of "nothing"
    // become an empty text.
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(Qt::ISODate);
    // QVariant::toString gives text for a list only when it holds exactly one string, so lists are
    // joined here: "a" and "b" become "a;b".
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(';'));
    return v.toString();
}

// Keeps each entry, also those WriteImageMetadataAsync leaves out, so the report shows what was
// asked for and not just what was written.
StringProperties MetadataProperties(const S::BitmapPropertySet& metadata) {
    StringProperties props;
    for (const auto& [key, value] : metadata) props.set(key, ValueText(value.Value));
    return props;
}

// A file that exists but cannot be opened now (busy, locked, mapped by a
// running program): worth more tries than other failures.
bool IsFileLoadFailure(qint32 hresult) {
    return hresult == S::HResults::SharingViolation || hresult == S::HResults::LockViolation ||
           hresult == S::HResults::MappedSectionOpen;
}

// The extension of a file name with its dot: the text from the name's last
// dot on; empty when there is none or it ends the name.
QString ExtensionOf(const QString& name) {
    // "photo.jpg" gives ".jpg" and ".png" is returned whole, while "photo." gives nothing. In
    // "a.b/photo" the last dot belongs to a folder, which the search for a "/" after it detects.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1 || name.indexOf(QLatin1Char('/'), dot) >= 0) return QString();
    return name.mid(dot);
}

} // namespace

// ---- files and folders

QCoro::Task<S::StorageFolderPtr> StorageHelper::TryGetFolderAsync(StorageFolderPtr folder, QString name) {
    if (name.trimmed().isEmpty()) co_return {};
    try {
        if (!folder) co_return {};
        // Awaited inside the try, because a coroutine's failure surfaces at the co_await; the
        // empty catch then lets it fall through to the null below.
        co_return co_await folder->GetFolderAsync(name);
    } catch (...) {}
    co_return {};
}

QCoro::Task<S::StorageFilePtr> StorageHelper::TryGetFileAsync(StorageFolderPtr folder, QString name) {
    if (name.trimmed().isEmpty()) co_return {};
    try {
        if (!folder) co_return {};
        co_return co_await folder->GetFileAsync(name);
    } catch (...) {}
    co_return {};
}

QCoro::Task<std::vector<S::StorageFilePtr>> StorageHelper::TryGetFilesAsync(StorageFolderPtr folder) {
    try {
        // A null folder ends in the same empty list as a failed listing, so the caller cannot tell
        // "no files" from "could not look".
        if (folder) co_return co_await folder->GetFilesAsync();
    } catch (...) {}
    co_return std::vector<S::StorageFilePtr>{};
}

QCoro::Task<S::StorageFolderPtr> StorageHelper::TryGetFolderFromPathAsync(QString path) {
    if (path.trimmed().isEmpty()) co_return {};
    try {
        co_return co_await S::StorageFolder::GetFolderFromPathAsync(path);
    } catch (...) {
        const auto error = std::current_exception();
        // The answer is null whether or not a report goes out, so the caller cannot learn from it
        // why the folder was not opened.
        if (!IsNotFound(error) && !IsAccessDenied(error)) Report(error, ExceptionCode::SRH010, {{"Path", path}});
    }
    co_return {};
}

QCoro::Task<S::StorageFilePtr> StorageHelper::TryGetFileFromPathAsync(QString path) {
    if (path.trimmed().isEmpty()) co_return {};
    try {
        co_return co_await S::StorageFile::GetFileFromPathAsync(path);
    } catch (...) {
        // Unlike the folder variant, this one does not sort out missing or forbidden items, so
        // merely probing for a file that may be absent costs a report each time.
        Report(std::current_exception(), ExceptionCode::SRH022, {{"Path", path}});
    }
    co_return {};
}

QCoro::Task<> StorageHelper::TryDeleteItemAsync(IStorageItemPtr item, S::StorageDeleteOption option,
                                                bool isTelemetryEnabled) {
    if (!item) {
        if (isTelemetryEnabled)
            Report(Platform::ArgumentNullException(QStringLiteral("item")), ExceptionCode::SRH006, {{"Item", ""}});
        // Stands outside the telemetry test: with reporting off, a null item still has to end
        // here, before it is dereferenced below.
        co_return;
    }
    try {
        co_await item->DeleteAsync(option);
    } catch (...) {
        const auto error = std::current_exception();
        // An item that is already gone counts as deleted, so a second call for the same item ends
        // quietly.
        if (!IsNotFound(error) && isTelemetryEnabled) Report(error, ExceptionCode::SRH001, {{"Item", item->Path()}});
    }
}

QCoro::Task<S::StorageFolderPtr> StorageHelper::TryCreateFolderAsync(StorageFolderPtr parent, QString desiredName,
                                                                     S::CreationCollisionOption options) {
    // The null test has to come first, since the report for an empty name reads parent->Path().
    if (!parent) {
        Report(Platform::ArgumentNullException(QStringLiteral("parent")), ExceptionCode::SRH007,
               {{"Parent", ""}, {"DesiredName", desiredName}});
        co_return {};
    }
    // Only an empty name is stopped here; a name of blanks goes on to the platform call, and a
    // refusal there is reported as SRH008 instead of SRH007.
    if (desiredName.isEmpty()) {
        Report(Platform::ArgumentNullException(QStringLiteral("desiredName")), ExceptionCode::SRH007,
               {{"Parent", parent->Path()}, {"DesiredName", desiredName}});
        co_return {};
    }
    try {
        // One attempt only; the retries belong to TryCreateFileAsync.
        co_return co_await parent->CreateFolderAsync(desiredName, options);
    } catch (...) {
        Report(std::current_exception(), ExceptionCode::SRH008,
               {{"Parent", parent->Path()}, {"DesiredName", desiredName}});
    }
    co_return {};
}

QCoro::Task<S::StorageFilePtr> StorageHelper::TryCreateFileAsync(StorageFolderPtr folder, QString desiredName,
                                                                 S::CreationCollisionOption options) {
    if (!folder) {
        Report(Platform::ArgumentNullException(QStringLiteral("folder")), ExceptionCode::SRH004,
               {{"Folder", ""}, {"DesiredName", desiredName}});
        co_return {};
    }
    if (desiredName.isEmpty()) {
        Report(Platform::ArgumentNullException(QStringLiteral("desiredName")), ExceptionCode::SRH004,
               {{"Folder", folder->Path()}, {"DesiredName", desiredName}});
        co_return {};
    }
    // Counts failures by weight, not plain attempts; the loop gives up once it reaches 10.
    int counter = 0;
    StringProperties properties;
    for (;;) {
        // Carries the error out of the handler, because co_await is not allowed inside a catch
        // block and the retry has to wait.
        std::exception_ptr failure;
        try {
            co_return co_await folder->CreateFileAsync(desiredName, options);
        } catch (...) {
            failure = std::current_exception();
        }
        // A busy file adds 1 each time: nine waits of 10 to 90 ms, then the tenth failure gives
        // up. Another failure adds 1 twice and then 10, so the counter goes 1, 2, 12 and the third
        // try is the last. Both kinds share the counter: after two busy failures, one of another
        // kind ends the loop at once.
        if (IsFileLoadFailure(HResultOf(failure))) counter += 1;
        else counter += counter < 2 ? 1 : 10;
        if (counter < 10) {
            co_await Platform::Delay::Wait(std::chrono::milliseconds(counter * 10));
            continue;
        }
        Extensions::AddOrUpdate(&properties, QStringLiteral("Folder"), folder->Path(), false);
        Extensions::AddOrUpdate(&properties, QStringLiteral("DesiredName"), desiredName, false);
        // failure is declared anew in each round, so the report carries the error of the last
        // attempt; earlier ones are dropped.
        Telemetry::TrackException(failure, ExceptionCode::SRH005, QString(), &properties);
        co_return {};
    }
}

S::StorageFolderPtr StorageHelper::TryGetPicturesLibrary() {
    try {
        // A failure here is answered with null and no report. WindowsStorageProvider::ResolveAsync
        // calls KnownFolders directly instead, because there the exception has to reach its
        // caller.
        return S::KnownFolders::PicturesLibrary();
    } catch (...) {
        return nullptr;
    }
}

// ---- access tokens

QString StorageHelper::AddToFutureAccessList(IStorageItemPtr item) {
    // Thrown ahead of the try, so the catch below cannot turn a missing item into a report and a
    // null token.
    if (!item) throw Platform::ArgumentNullException(QStringLiteral("item"));
    try {
        return S::FutureAccessList::Add(*item);
    } catch (...) {
        Report(std::current_exception(), ExceptionCode::SRH018, {{"Path", item->Path()}, {"Name", item->Name()}});
    }
    return QString();
}

QCoro::Task<S::IStorageItemPtr> StorageHelper::GetItemFromFutureAccessListAsync(QString token) {
    try {
        // An unknown token is an ordinary answer and leaves without a report; only a token the
        // list does hold is looked up.
        if (!S::FutureAccessList::ContainsItem(token)) co_return {};
        co_return co_await S::FutureAccessList::GetItemAsync(token);
    } catch (...) {
        const auto error = std::current_exception();
        // A token can outlive its item: when the item has since been deleted, the lookup ends in
        // null without a report.
        if (!IsNotFound(error)) Report(error, ExceptionCode::SRH017, {{"Token", token}});
    }
    co_return {};
}

void StorageHelper::RemoveFromFutureAccessList(const QString& token, int n) {
    try {
        // Tested before the callback, so a token the list does not hold needs no knowledge of the
        // settings.
        if (!S::FutureAccessList::ContainsItem(token)) return;
        // Without the callback the uses cannot be counted, and a token still needed might be
        // dropped. The exception is caught a few lines down, so the caller sees no failure: the
        // token stays and SRH016 is reported.
        if (!UsedStorageItemTokens)
            throw Platform::InvalidOperationException(QStringLiteral("The tokens in use are not known yet."));
        const QStringList used = UsedStorageItemTokens();
        // The callback lists a token once for each use, so the count is the number of uses. With a
        // token listed twice, n = 1 keeps it and n = 2 removes it.
        if (used.count(token) <= n) S::FutureAccessList::Remove(token);
    } catch (...) {
        Report(std::current_exception(), ExceptionCode::SRH016, {{"Token", token}});
    }
}

QCoro::Task<bool> StorageHelper::CheckingUserRightsAsync(QString folderPath) {
    if (folderPath.trimmed().isEmpty()) co_return false;
    try {
        // The right is tested by opening the folder: getting a folder object means yes. Nothing is
        // written, so a true answer says nothing about write access.
        co_return static_cast<bool>(co_await S::StorageFolder::GetFolderFromPathAsync(folderPath));
    } catch (...) {
        const auto error = std::current_exception();
        if (!IsNotFound(error) && !IsAccessDenied(error))
            Report(error, ExceptionCode::SRH002, {{"Parent", folderPath}});
    }
    co_return false;
}

QCoro::Task<bool> StorageHelper::CheckingUserRightsAsync(QString key, QString path) {
    if (key.trimmed().isEmpty()) co_return false;
    try {
        // For a token the path argument plays no part: the stored item must still resolve and must
        // be a folder, so a token for a file gives false.
        if (!key.startsWith(Storage::PathKeyPrefix)) {
            auto item = co_await GetItemFromFutureAccessListAsync(key);
            co_return item && item->IsOfType(S::StorageItemTypes::Folder);
        }
        co_return co_await CheckingUserRightsAsync(path);
    } catch (...) {
        Report(std::current_exception(), ExceptionCode::SRH019, {});
    }
    co_return false;
}

// ---- pickers and the file manager

QCoro::Task<S::StorageFilePtr> StorageHelper::OpenFileAsync(QStringList filterTypeChoices) {
    if (filterTypeChoices.isEmpty())
        throw Platform::ArgumentException(QStringLiteral("There is no filter type choices configured!"),
                                          QStringLiteral("filterTypeChoices"));
    S::FileOpenPickerOptions options;
    // Covers the filling in of the options only. The picker itself runs after the try, so its
    // failures reach the caller without an SRH021 report.
    try {
        options.suggestedStartFolder = S::KnownFolders::PicturesLibraryPath();
        options.fileTypeFilter = filterTypeChoices;
    } catch (...) {
        Report(std::current_exception(), ExceptionCode::SRH021,
               {{"FilterTypeChoices", filterTypeChoices.join(QLatin1Char(','))}});
        // Rethrown after the report, unlike in the Try operations, so no picker opens with
        // half-filled options.
        throw;
    }
    co_return co_await S::FilePickers::PickSingleFileAsync(std::move(options));
}

QCoro::Task<S::StorageFilePtr> StorageHelper::ChooseFileAsync(FileTypeChoices fileTypeChoices,
                                                              QString suggestedFileName) {
    if (fileTypeChoices.empty())
        throw Platform::ArgumentException(QStringLiteral("There is no filte type choices configured!"),
                                          QStringLiteral("fileTypeChoices"));
    S::FileSavePickerOptions options;
    // The parameter is empty after the move and must not be read again.
    options.fileTypeChoices = std::move(fileTypeChoices);
    // "IMG.jpg" gives ".jpg" as the default; a name without an extension leaves it empty.
    options.defaultFileExtension = ExtensionOf(suggestedFileName);
    options.suggestedFileName = suggestedFileName;
    co_return co_await S::FilePickers::PickSaveFileAsync(std::move(options));
}

QCoro::Task<bool> StorageHelper::OpenInFileExplorerAsync(StorageFolderPtr folder) {
    if (!folder) co_return false;
    co_return co_await S::Launcher::LaunchFolderAsync(*folder);
}

QCoro::Task<bool> StorageHelper::OpenInFileExplorerAsync(StorageFilePtr file) {
    if (!file) co_return false;
    const QString path = file->Path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b.png" gives "/a" and "/b.png" gives "/", which a plain left(0) would turn into an empty
    // text. "b.png" has no directory part and ends in the SRH023 report.
    const QString directory = slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    if (directory.trimmed().isEmpty()) {
        Report(Platform::InvalidOperationException(QStringLiteral("Unable to find the local file directory name")),
               ExceptionCode::SRH023, {{"Name", file->Name()}, {"Path", path}});
        co_return false;
    }
    // The raw pointer stays valid because file is this coroutine's own parameter and lives until
    // the await has ended.
    co_return co_await S::Launcher::LaunchFolderPathAsync(directory, file.get());
}

// ---- picture metadata

QCoro::Task<std::optional<StorageHelper::ImageProperties>>
StorageHelper::GetImageMetadataAsync(StorageFilePtr file, QStringList properties) {
    if (!file) co_return std::nullopt;
    // The lambda owns copies of the path and the names, so it does not depend on the file object
    // while it reads.
    auto reading = Platform::Threading::RunBlocking(
        [path = file->Path(), properties] { return S::ReadImageProperties(path, properties); });
    co_return co_await std::move(reading);
}

QCoro::Task<> StorageHelper::AddImageMetadataAsync(StorageFilePtr file, std::optional<S::BitmapPropertySet> metadata) {
    // Returns before the file is opened, so with nothing to write the file is not touched.
    if (!file || !metadata || metadata->empty()) co_return;
    try {
        // The editor is held by a shared_ptr so that the flushing lambda below can own it too.
        auto opening = Platform::Threading::RunBlocking(
            [path = file->Path()] { return std::make_shared<S::ImageMetadataEditor>(path); });
        auto editor = co_await std::move(opening);
        // WriteImageMetadataAsync handles a failure of SetProperties itself and returns normally,
        // so the flush still runs after one. SRH015 is therefore for trouble with opening or
        // flushing the file.
        co_await WriteImageMetadataAsync(*editor, metadata);
        auto flushing = Platform::Threading::RunBlocking([editor] { editor->Flush(); });
        co_await std::move(flushing);
    } catch (...) {
        Report(std::current_exception(), ExceptionCode::SRH015, MetadataProperties(*metadata));
    }
}

// The encoder is taken by reference and must outlive the returned task; AddImageMetadataAsync
// ensures that by awaiting the task while it holds the editor.
QCoro::Task<> StorageHelper::WriteImageMetadataAsync(S::ImageMetadataEditor& encoder,
                                                     std::optional<S::BitmapPropertySet> metadata) {
    if (!metadata || metadata->empty()) co_return;
    S::BitmapPropertySet properties;
    // An entry with a blank name or a null value is skipped, so passing a null does not clear a
    // property. When nothing is left, SetProperties still gets an empty set.
    for (const auto& [key, value] : *metadata)
        if (!key.trimmed().isEmpty() && value.Value.isValid() && !value.Value.isNull()) properties.set(key, value);
    try {
        encoder.SetProperties(properties);
    } catch (...) {
        const auto error = std::current_exception();
        const S::CodecInformation& codec = encoder.Codec();
        StringProperties props{{"Encoder.CodecId", codec.CodecId},
                               {"Encoder.FriendlyName", codec.FriendlyName},
                               {"Encoder.FileExtensions", codec.FileExtensions.join(QLatin1Char(','))},
                               {"Encoder.MimeTypes", codec.MimeTypes.join(QLatin1Char(','))}};
        // Goes over the unfiltered metadata, so an entry skipped for want of a value still appears
        // in the report, with an empty text.
        for (const auto& [key, value] : *metadata) props.set(key, ValueText(value.Value));
        Report(error,
               HResultOf(error) == S::HResults::PropertyNotSupported ? ExceptionCode::SRH013 : ExceptionCode::SRH014,
               std::move(props));
    }
}

} // namespace Quorvel::BrightmereApp::Core::Helpers
