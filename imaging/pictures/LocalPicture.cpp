#include "imaging/pictures/LocalPicture.h"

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
    const qsizetype slash = folderRelativeId.indexOf(u'\\');
    if (folderRelativeId.trimmed().isEmpty() || slash < 0) return QStringLiteral("null");
    return folderRelativeId.left(slash);
}

QString Stem(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString Extension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

[[noreturn]] void NoVariants() { throw Platform::NotImplementedException(); }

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
    fileName_ =
        QStringLiteral("%1_%2%3").arg(FolderPart(file->FolderRelativeId())).arg(int(target)).arg(file->FileType());
    Core::Storage::ValidateItemName(fileName_, QStringLiteral("file"));
    SetOptimalPictureSize(displaySize);
    title_ = QStringLiteral("");
    description_ = QStringLiteral("");
    localFilePath_ = QUrl::fromLocalFile(file->Path());
    startDate_ = Platform::Clock::Now();
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
    endDate_ = epoch;
    hasNotificationHint_ = false;
}

LocalPicture::LocalPicture(const std::optional<CompositeValue>& data) : PictureBase(data) {
    const SettingsValue& name = RequiredValue(*data, QStringLiteral("FileName"));
    if (name.type() == Platform::SettingsValueType::String) fileName_ = name.toString();
    if (!fileName_.isEmpty()) Core::Storage::ValidateItemName(fileName_, QStringLiteral("data"));
}

QString LocalPicture::RootDirectoryPath() const {
    return Data::Settings::GeneralSettingsContainer()->LocalPicturesRootDirectoryPath();
}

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

QCoro::Task<StorageFilePtr> LocalPicture::InitializeLocalCacheAsync(std::shared_ptr<Core::Storage::IFile> file,
                                                                    bool force) {
    if (!file) throw Platform::ArgumentNullException(QStringLiteral("file"));
    auto copy = file->CopyAsync(LocalPictureProvider::StorageFolder(), fileName_,
                                Platform::Storage::NameCollisionOption::ReplaceExisting);
    const bool copied = co_await std::move(copy);
    if (!copied) co_return StorageFilePtr();
    auto metadata = InitializeMetadataAsync();
    co_await std::move(metadata);
    auto cache = InitializeLocalCacheAsync(StorageFolderPtr(), force, false, false);
    StorageFilePtr cached = co_await std::move(cache);
    co_return cached;
}

QCoro::Task<StorageFilePtr> LocalPicture::InitializeLocalCacheAsync(StorageFolderPtr folder, bool force,
                                                                    bool throwByDisplaySizeChange,
                                                                    bool throwByOverlayChange) {
    if (!folder) folder = LocalPictureProvider::StorageFolder();
    if (!folder) co_return StorageFilePtr();
    Core::StringProperties properties;
    properties.set(QStringLiteral("PictureFileName"), fileName_);
    properties.set(QStringLiteral("ThrowByDisplaySizeChange"), Core::Extensions::BooleanText(throwByDisplaySizeChange));
    properties.set(QStringLiteral("Force"), Core::Extensions::BooleanText(force));
    properties.set(QStringLiteral("Folder"), folder->Name());
    auto derive = DeriveFromPictureFileAsync(folder, force, throwByDisplaySizeChange, throwByOverlayChange,
                                             Core::Enums::ExceptionCode::LPI002, std::move(properties));
    StorageFilePtr copy = co_await std::move(derive);
    co_return copy;
}

QCoro::Task<> LocalPicture::InitializeMetadataAsync() {
    const StorageFolderPtr folder = LocalPictureProvider::StorageFolder();
    if (!folder) co_return;
    auto lookup = StorageHelper::TryGetFileAsync(folder, fileName_);
    const StorageFilePtr copy = co_await std::move(lookup);
    if (!copy) co_return;
    const QStringList names{QStringLiteral("System.Copyright"), QStringLiteral("System.Title"),
                            QStringLiteral("System.Subject")};
    auto read = StorageHelper::GetImageMetadataAsync(copy, names);
    const std::optional<StorageHelper::ImageProperties> properties = co_await std::move(read);
    const QString copyright = Text(properties, names[0]);
    const QString title = Text(properties, names[1]);
    const QString subject = Text(properties, names[2]);

    const bool titleRepeatsSubject = !subject.isEmpty() && subject.compare(title, Qt::CaseInsensitive) == 0;
    title_ = title.isEmpty() || titleRepeatsSubject ? QStringLiteral("") : title;
    if (subject.isEmpty()) description_ = QStringLiteral("");
    else if (copyright.isEmpty()) description_ = subject;
    else description_ = subject + QStringLiteral(" (© ") + copyright + u')';
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
