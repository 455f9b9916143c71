/*
 * Gives a picture file of the user's a copy in the local pictures folder, under a name made from
 * its folder and its target, and derives the fitted files from it. The overload that takes a file
 * starts the copy, reads the title and description from the file's metadata and derives the rest;
 * the overload that takes a folder only derives, from a copy already there. Both report under the
 * same properties. The sized notification variants do not exist for this kind of picture, and
 * asking for them throws.
 */
#include "imaging/pictures/LocalPicture.h"

#include <QFileInfo>
#include <QTimeZone>

#include "core/Extensions.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/ItemName.h"
#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Core::Helpers::StorageHelper;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::Storage::StorageFilePtr;
using Platform::Storage::StorageFolderPtr;
using Providers::LocalPictureProvider;

namespace {

// The first part of a file's folder-relative identifier: a key of its folder.
QString FolderPart(const QString& folderRelativeId) {
    // "F1\photo.jpg" gives "F1". A blank identifier, or one without a backslash, gives the word
    // "null", so the file name built from it still has a first part.
    const qsizetype slash = folderRelativeId.indexOf(u'\\');
    if (folderRelativeId.trimmed().isEmpty() || slash < 0) return QStringLiteral("null");
    return folderRelativeId.left(slash);
}

QString Stem(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Keeps the dot, so Stem and Extension put together give the name back; a name without a dot is
// all stem.
QString Extension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// Being marked as never returning lets the methods below with a return type consist of this call
// alone.
[[noreturn]] void NoVariants() { throw Platform::NotImplementedException(); }

// No properties at all, a name not among them and a null value all come back as empty text, so the
// caller has one case to test.
QString Text(const std::optional<StorageHelper::ImageProperties>& properties, const QString& name) {
    if (!properties) return QStringLiteral("");
    const auto it = properties->find(name);
    if (it == properties->end() || it->second.isNull()) return QStringLiteral("");
    return it->second.toString();
}

} // namespace

LocalPicture::LocalPicture(std::shared_ptr<Core::Storage::IFile> file, const QSizeF& displaySize,
                           PersonalizationTarget target) {
    if (!file) throw Platform::ArgumentNullException(QStringLiteral("file"));
    // For "F1\photo.jpg", target 1 and type ".jpg" the name is "F1_1.jpg". The photo's own name is
    // not part of it: another photo of the same folder, target and type gets the same name, and
    // its copy replaces the earlier one.
    fileName_ =
        QStringLiteral("%1_%2%3").arg(FolderPart(file->FolderRelativeId())).arg(int(target)).arg(file->FileType());
    Core::Storage::ValidateItemName(fileName_, QStringLiteral("file"));
    SetOptimalPictureSize(displaySize);
    title_ = QStringLiteral("");
    description_ = QStringLiteral("");
    // This is the user's own file, whereas PictureUri leads to the copy in the cache folder.
    localFilePath_ = QUrl::fromLocalFile(file->Path());
    startDate_ = Platform::Clock::Now();
    // The end is the epoch's midnight in local time, earlier than the start, so the two dates do
    // not form a period in which the picture is valid.
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
    endDate_ = epoch;
    hasNotificationHint_ = false;
}

LocalPicture::LocalPicture(const std::optional<CompositeValue>& data) : PictureBase(data) {
    // The entry must exist but may hold no text: Save writes a null name that way, and the name
    // then stays null. A name that is there is validated again, since it comes from storage.
    const SettingsValue& name = RequiredValue(*data, QStringLiteral("FileName"));
    if (name.type() == Platform::SettingsValueType::String) fileName_ = name.toString();
    if (!fileName_.isEmpty()) Core::Storage::ValidateItemName(fileName_, QStringLiteral("data"));
}

QString LocalPicture::RootDirectoryPath() const {
    return Data::Settings::GeneralSettingsContainer()->LocalPicturesRootDirectoryPath();
}

// "F1_1.jpg" becomes "F1_1.preview.jpg"; without a file name there is no preview name either.
QString LocalPicture::PreviewFileName() const {
    return fileName_.isEmpty() ? QString() : Stem(fileName_) + QStringLiteral(".preview") + Extension(fileName_);
}

QUrl LocalPicture::PictureUri() const { return LocalFolderUri(RootDirectoryPath(), fileName_); }

bool LocalPicture::IsShownOnTarget(PersonalizationTarget target) const {
    return IsShownOn(target, PictureSourceOption::Photo, PictureSourceOption::Slideshow, true);
}

std::optional<Data::Pictures::PictureFormat> LocalPicture::Format() const { NoVariants(); }
QString LocalPicture::TileSquarePreviewFileName() const { NoVariants(); }
QString LocalPicture::TileWidePreviewFileName() const { NoVariants(); }
QString LocalPicture::ToastPreviewFileName() const { NoVariants(); }

CompositeValue LocalPicture::Save() const {
    CompositeValue data = PictureBase::Save();
    data.set(QStringLiteral("FileName"), fileName_.isNull() ? SettingsValue() : SettingsValue(fileName_));
    return data;
}

std::shared_ptr<Data::Pictures::IPicture> LocalPicture::Clone() const { return std::make_shared<LocalPicture>(*this); }

QString LocalPicture::SharingTitle() const {
    return Core::Resources::LocalizedStrings::Get(QStringLiteral("ShareLocalImage"));
}

// There are two ways through. A file that is not fully on this machine is copied first and then
// read from the copy; a local one is read in place while the copy runs. In both, the result is the
// cached copy, or null when the copy or the fitted files could not be had.
QCoro::Task<StorageFilePtr> LocalPicture::InitializeLocalCacheAsync(std::shared_ptr<Core::Storage::IFile> file,
                                                                    bool force) {
    if (!file) throw Platform::ArgumentNullException(QStringLiteral("file"));
    const StorageFolderPtr folder = LocalPictureProvider::StorageFolder();
    auto copy = file->CopyAsync(folder, fileName_, Platform::Storage::NameCollisionOption::ReplaceExisting);
    // A file whose content is all on this machine is fitted where it is, while
    // its copy (the same bytes) is made and flushed to disk beside it, instead
    // of after. A cloud provider's placeholder is fitted from its copy, which
    // brings its content.
    const QString own = file->Path();
    // A missing folder also goes this way, which keeps it from the other one, where
    // CacheProperties reads the folder's name.
    if (!folder || file->IsLocallyIncomplete() || own.isEmpty() || !QFileInfo(own).isFile()) {
        const bool copied = co_await std::move(copy);
        if (!copied) co_return StorageFilePtr();
        auto lookup = StorageHelper::TryGetFileAsync(folder, fileName_);
        const StorageFilePtr cached = co_await std::move(lookup);
        if (!cached) co_return StorageFilePtr();
        // The metadata is read before the derivation, so the title and description are already
        // those of the new file when the fitted files are made.
        auto metadata = InitializeMetadataAsync(cached);
        co_await std::move(metadata);
        auto cache = InitializeLocalCacheAsync(folder, force, false, false);
        co_return co_await std::move(cache);
    }

    // A copy that cannot be made leaves the title and description as they were.
    const QString title = title_, description = description_;
    StorageFilePtr made;
    std::exception_ptr failure;
    // An exception is held back here because the copy is still running: it has to be awaited
    // first, and its outcome decides what happens to the title and description.
    try {
        const StorageFilePtr source = Platform::Storage::StorageFile::GetFileFromPath(own);
        auto metadata = InitializeMetadataAsync(source);
        co_await std::move(metadata);
        // The source passed last is the user's own file, while the folder is still the cache
        // folder.
        auto derive = DeriveFromPictureFileAsync(folder, force, false, false, Core::Enums::ExceptionCode::LPI002,
                                                 CacheProperties(folder, force, false), source);
        made = co_await std::move(derive);
    } catch (...) {
        failure = std::current_exception();
    }
    bool copied = false;
    try {
        copied = co_await std::move(copy); // the copy's failure first, as it comes first
    } catch (...) {
        title_ = title;
        description_ = description;
        throw;
    }
    // A copy that reports false is handled like one that throws, except that the caller gets null.
    // A failure kept from the derivation is dropped in both cases.
    if (!copied) {
        title_ = title;
        description_ = description;
        co_return StorageFilePtr();
    }
    // From here the copy is in place, so the new title and description stay even if the derivation
    // failed.
    if (failure) std::rethrow_exception(failure);
    if (!made) co_return StorageFilePtr();
    // The derivation's result only tells that it succeeded; the file handed back is looked up in
    // the cache folder by name.
    auto lookup = StorageHelper::TryGetFileAsync(folder, fileName_);
    co_return co_await std::move(lookup);
}

QCoro::Task<StorageFilePtr> LocalPicture::InitializeLocalCacheAsync(StorageFolderPtr folder, bool force,
                                                                    bool throwByDisplaySizeChange,
                                                                    bool throwByOverlayChange) {
    if (!folder) folder = LocalPictureProvider::StorageFolder();
    // Must come before CacheProperties, which uses the folder without a check.
    if (!folder) co_return StorageFilePtr();
    auto derive = DeriveFromPictureFileAsync(folder, force, throwByDisplaySizeChange, throwByOverlayChange,
                                             Core::Enums::ExceptionCode::LPI002,
                                             CacheProperties(folder, force, throwByDisplaySizeChange));
    StorageFilePtr copy = co_await std::move(derive);
    co_return copy;
}

Core::StringProperties LocalPicture::CacheProperties(const StorageFolderPtr& folder, bool force,
                                                     bool throwByDisplaySizeChange) const {
    Core::StringProperties properties;
    properties.set(QStringLiteral("PictureFileName"), fileName_);
    properties.set(QStringLiteral("ThrowByDisplaySizeChange"), Core::Extensions::BooleanText(throwByDisplaySizeChange));
    properties.set(QStringLiteral("Force"), Core::Extensions::BooleanText(force));
    properties.set(QStringLiteral("Folder"), folder->Name());
    return properties;
}

QCoro::Task<> LocalPicture::InitializeMetadataAsync(StorageFilePtr from) {
    if (!from) co_return;
    // The order counts: the lines below pick the values by index.
    const QStringList names{QStringLiteral("System.Copyright"), QStringLiteral("System.Title"),
                            QStringLiteral("System.Subject")};
    auto read = StorageHelper::GetImageMetadataAsync(from, names);
    const std::optional<StorageHelper::ImageProperties> properties = co_await std::move(read);
    const QString copyright = Text(properties, names[0]);
    const QString title = Text(properties, names[1]);
    const QString subject = Text(properties, names[2]);

    // With the title "Lake" and the subject "lake" the title is cleared and the text appears once,
    // as the description.
    const bool titleRepeatsSubject = !subject.isEmpty() && subject.compare(title, Qt::CaseInsensitive) == 0;
    title_ = title.isEmpty() || titleRepeatsSubject ? QStringLiteral("") : title;
    if (subject.isEmpty()) description_ = QStringLiteral("");
    else if (copyright.isEmpty()) description_ = subject;
    else description_ = subject + QStringLiteral(" (© ") + copyright + u')';
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
