#include "imaging/providers/LocalPictureProvider.h"

#include <QSet>
#include <mutex>

#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/CloudFileProviderException.h"
#include "core/Storage/StorageHelper.h"
#include "core/Storage/WindowsFile.h"
#include "core/Storage/WindowsStorageProvider.h"
#include "core/Telemetry.h"
#include "data/Pictures/IPicture.h"
#include "data/Settings.h"
#include "imaging/helpers/ImagingHelper.h"
#include "imaging/pictures/LocalPicture.h"
#include "imaging/providers/PictureFolder.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Core::Enums::ExceptionCode;
using Core::Storage::IFilePtr;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::IPicture;
using Data::Pictures::PictureProviderDirection;

namespace {

// The code of an unavailable remote procedure call server: not worth a report.
constexpr qint32 RpcServerUnavailable = static_cast<qint32>(0x800706BAu);

Platform::NotSupportedException UnsupportedTarget(PersonalizationTarget target) {
    return Platform::NotSupportedException(QStringLiteral("Unsupported target %1").arg(Platform::EnumName(target)));
}

Data::Containers::ITargetSettingsContainer* ContainerOf(PersonalizationTarget target) {
    if (target == PersonalizationTarget::Background) return Data::Settings::BackgroundSettingsContainer();
    if (target == PersonalizationTarget::Lockscreen) return Data::Settings::LockscreenSettingsContainer();
    return nullptr;
}

QCoro::Task<> ShowError(const char* key) {
    auto show = Core::Helpers::UIHelper::ShowMessageAsync(
        QString(), Core::Resources::LocalizedStrings::Get(QStringLiteral("Errors"), QString::fromLatin1(key)));
    co_await std::move(show);
}

bool IsRpcUnavailable(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::Exception& e) {
        return e.HResult() == RpcServerUnavailable;
    } catch (...) {
        return false;
    }
}

// Whether the file's header is one of a picture we decode; one that is not
// is reported, once per file for the process.
QCoro::Task<bool> RequireDecodableAsync(IFilePtr file) {
    std::exception_ptr failure;
    try {
        auto measure = Helpers::ImagingHelper::GetPixelSizeAsync(file->Path());
        const QSize size = co_await std::move(measure);
        if (!size.isEmpty()) co_return true;
        throw Platform::FormatException(QStringLiteral("The picture '%1' is empty.").arg(file->Path()));
    } catch (const Core::Exceptions::CloudFileProviderException&) {
        throw; // the caller turns the cloud provider off
    } catch (...) {
        failure = std::current_exception();
    }
    static std::mutex mutex;
    static QSet<QString> reported;
    bool first = false;
    {
        std::lock_guard lock(mutex);
        if (reported.size() > 1000) reported.clear();
        first = !reported.contains(file->Path());
        reported.insert(file->Path());
    }
    if (first) {
        Core::StringProperties properties;
        properties[QStringLiteral("Source.FileName")] = file->Name();
        properties[QStringLiteral("Source.Path")] = file->Path();
        Core::Telemetry::TrackException(failure, ExceptionCode::LPI001, QString(), &properties);
    }
    co_return false;
}

// The file the user picks; none when cancelled or when the picker failed
// (the user has been told).
QCoro::Task<IFilePtr> PickFile() {
    Platform::Storage::StorageFilePtr chosen;
    bool failed = false;
    try {
        auto open = Core::Helpers::StorageHelper::OpenFileAsync(LocalPictureProvider::FileTypes());
        chosen = co_await std::move(open);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        auto show = ShowError("ErrorOccurred");
        co_await std::move(show);
        co_return IFilePtr();
    }
    if (!chosen) co_return IFilePtr();
    IFilePtr file = std::make_shared<Core::Storage::WindowsFile>(chosen);
    co_return file;
}

} // namespace

LocalPictureProvider::LocalPictureProvider(PersonalizationTarget target)
    : semaphore_(1, 1, QString::fromLatin1(SemaphoreName)), target_(target) {}

LocalPictureProvider::~LocalPictureProvider() { Dispose(); }

void LocalPictureProvider::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    semaphore_.Dispose();
}

const QStringList& LocalPictureProvider::FileTypes() {
    static const QStringList types{QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                   QStringLiteral(".bmp"), QStringLiteral(".dib"), QStringLiteral(".jfif"),
                                   QStringLiteral(".jpe"), QStringLiteral(".gif"), QStringLiteral(".tif"),
                                   QStringLiteral(".tiff")};
    return types;
}

std::shared_ptr<IPicture> LocalPictureProvider::CurrentPicture() const {
    auto* container = ContainerOf(target_);
    return container ? container->CurrentLocalImage() : nullptr;
}

void LocalPictureProvider::SetCurrentPicture(const std::shared_ptr<IPicture>& picture) {
    auto* container = ContainerOf(target_);
    if (!container) throw UnsupportedTarget(target_);
    container->SetCurrentLocalImage(picture);
}

void LocalPictureProvider::SetLastPicture(const IFilePtr& file) {
    if (!file) return;
    auto* container = ContainerOf(target_);
    if (!container) throw UnsupportedTarget(target_);
    container->SetLastLocalPicture(file->FolderRelativeId());
    if (const auto parent = file->ParentFolder()) container->SetLastLocalFolder(parent->FolderRelativeId());
}

bool LocalPictureProvider::IsRecursiveDirectories() const {
    auto* container = ContainerOf(target_);
    return container && container->IsRecursiveSlideshow();
}

QCoro::Task<IFilePtr>
LocalPictureProvider::GetNextPictureAsync(Core::Storage::WindowsStorageProvider& storageProvider) {
    if (target_ == PersonalizationTarget::None) throw UnsupportedTarget(target_);
    auto* container = target_ == PersonalizationTarget::Lockscreen ? ContainerOf(PersonalizationTarget::Lockscreen)
                                                                   : ContainerOf(PersonalizationTarget::Background);
    Core::Storage::FolderMap folders = container->SlideshowActiveDirectories();
    const QString last = container->LastLocalPicture().value_or(QString());
    if (container->IsRandomSlideshow()) {
        auto next = storageProvider.GetNextRandomFileAsync(&folders, last, FileTypes());
        IFilePtr file = co_await std::move(next);
        co_return file;
    }
    auto next = storageProvider.GetNextFileByOrderAsync(&folders, container->LastLocalFolder().value_or(QString()),
                                                        last, FileTypes());
    IFilePtr file = co_await std::move(next);
    co_return file;
}

QCoro::Task<std::shared_ptr<IPicture>> LocalPictureProvider::GetCurrentPictureAsync() {
    return GetPictureAsync(PictureProviderDirection::Current, false, Core::Enums::NetworkConstraint{});
}

QCoro::Task<std::shared_ptr<IPicture>> LocalPictureProvider::GetCurrentPictureAsync(bool force) {
    return GetPictureAsync(PictureProviderDirection::Current, force, Core::Enums::NetworkConstraint{});
}

QCoro::Task<bool> LocalPictureProvider::CheckAvailabilityAsync() {
    throw Platform::NotImplementedException(QStringLiteral("Not supported for the local picture provider."));
}

QCoro::Task<std::shared_ptr<IPicture>>
LocalPictureProvider::GetPictureAsync(PictureProviderDirection direction, bool force, Core::Enums::NetworkConstraint) {
    if (target_ == PersonalizationTarget::None) throw UnsupportedTarget(target_);
    std::shared_ptr<IPicture> result;
    // The picker is shown before the lock is taken, so that a user who takes
    // their time never holds up the slideshow of the other processes.
    IFilePtr picked;
    bool pickedAlready = false;
    Core::Threading::SafeSemaphore::Hold hold;
    try {
        if (direction == PictureProviderDirection::Current) {
            auto pick = PickFile();
            picked = co_await std::move(pick);
            pickedAlready = true;
            if (!picked) co_return std::shared_ptr<IPicture>();
        }
        auto wait = semaphore_.AcquireAsync(SemaphoreTimeoutMs);
        hold = co_await std::move(wait); // after a time-out the request goes on unserialised

        std::unique_ptr<Core::Storage::WindowsStorageProvider> storage;
        if (direction == PictureProviderDirection::Next)
            storage = std::make_unique<Core::Storage::WindowsStorageProvider>(IsRecursiveDirectories());
        QString desiredFileName; // the last picture built in this call
        bool haveDesired = false;
        for (int attempt = 1;; ++attempt) {
            IFilePtr file;
            if (direction == PictureProviderDirection::Current) {
                file = pickedAlready ? picked : nullptr;
                pickedAlready = false;
            } else if (direction == PictureProviderDirection::Next) {
                auto next = GetNextPictureAsync(*storage);
                file = co_await std::move(next);
            } else {
                throw Platform::NotSupportedException(
                    QStringLiteral("Direction [%1] is not supported!").arg(Platform::EnumName(direction)));
            }
            if (!file) break;

            std::shared_ptr<IPicture> picture;
            bool cloudFailure = false;
            std::exception_ptr failure;
            try {
                SetLastPicture(file);
                // A file we cannot decode (a picture of another format under
                // a picture's name, one too large to decode) is passed over
                // before anything of the current picture is replaced.
                if (direction == PictureProviderDirection::Next) {
                    auto check = RequireDecodableAsync(file);
                    const bool decodable = co_await std::move(check);
                    if (!decodable) {
                        if (attempt < MaxAttempts) continue;
                        break;
                    }
                }
                picture = std::make_shared<Pictures::LocalPicture>(
                    file, Data::Settings::GeneralSettingsContainer()->DisplaySize(), target_);
                desiredFileName = picture->FileName();
                haveDesired = true;
                auto build = picture->InitializeLocalCacheAsync(file, true);
                if (!(co_await std::move(build))) picture.reset();
            } catch (const Core::Exceptions::CloudFileProviderException&) {
                cloudFailure = true;
                picture.reset();
            } catch (...) {
                failure = std::current_exception();
                picture.reset();
            }
            const bool again = direction == PictureProviderDirection::Next && attempt < MaxAttempts;
            if (cloudFailure) {
                if (direction == PictureProviderDirection::Next) {
                    storage->SetIsCloudFileProviderDisabled(true);
                } else {
                    auto show = ShowError("CloudFileProviderDisabled");
                    co_await std::move(show);
                }
            } else if (failure && !again) {
                const auto folder = StorageFolder();
                Core::StringProperties properties;
                properties[QStringLiteral("DestinationFolder")] = folder ? folder->Path() : QString();
                properties[QStringLiteral("DesiredFileName")] = haveDesired ? desiredFileName : QString();
                Core::Telemetry::TrackException(failure, ExceptionCode::WSP001, QString(), &properties);
            }
            if (!picture) {
                if (again) continue;
                break;
            }

            const auto old = CurrentPicture();
            SetCurrentPicture(picture);
            if (old) {
                auto clean = CleanCacheAsync(old->PictureType());
                co_await std::move(clean);
            }
            result = picture;
            break;
        }
    } catch (...) {
        if (!IsRpcUnavailable(std::current_exception())) {
            Core::StringProperties properties;
            properties[QStringLiteral("Direction")] = Platform::EnumName(direction);
            properties[QStringLiteral("Force")] = force ? QStringLiteral("True") : QStringLiteral("False");
            Core::Telemetry::TrackException(std::current_exception(), ExceptionCode::LRP001, QString(), &properties);
        }
        result.reset();
    }
    hold.Release();
    co_return result;
}

Platform::Storage::StorageFolderPtr LocalPictureProvider::StorageFolder() {
    static PictureFolder folder(Data::Settings::GeneralSettingsContainer()->LocalPicturesRootDirectoryPath(),
                                Core::Enums::ExceptionCode::LRP002);
    return folder.Get();
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
