#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QStringList>
#include <memory>

#include "core/Storage/IFile.h"
#include "core/Threading/SafeSemaphore.h"
#include "data/Enums/DataEnums.h"
#include "imaging/providers/PictureProviderBase.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Core::Storage {
class WindowsStorageProvider;
}

namespace Quorvel::BrightmereApp::Imaging::Providers {

// The provider of the user's own files for one target: the file the user
// picks, or the next file of the target's slideshow folders.
class LocalPictureProvider : public PictureProviderBase {
public:
    // Any target is accepted; the operations that need a real one check it.
    explicit LocalPictureProvider(Data::Enums::PersonalizationTarget target = Data::Enums::PersonalizationTarget::None);
    ~LocalPictureProvider() override;

    void Dispose() override;
    Data::Pictures::PictureType PictureType() const override { return Data::Pictures::PictureType::Local; }
    bool IsPreviousPictureAvailable() const override { return false; }
    bool IsNextPictureAvailable() const override { return false; }
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync() override;
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> GetCurrentPictureAsync(bool force) override;
    // Current opens the file picker, Next takes the next slideshow file (up to
    // five files when they fail); none when there is no file or it failed.
    // Fails with NotSupportedException for the target None.
    QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>>
    GetPictureAsync(Data::Pictures::PictureProviderDirection direction, bool force,
                    Core::Enums::NetworkConstraint networkConstraint) override;
    // Throws NotImplementedException at once.
    QCoro::Task<bool> CheckAvailabilityAsync() override;

    // The target's current local picture (none for other targets); the setter
    // throws NotSupportedException for other targets.
    std::shared_ptr<Data::Pictures::IPicture> CurrentPicture() const;
    void SetCurrentPicture(const std::shared_ptr<Data::Pictures::IPicture>& picture);
    // Records the file as the target's last one (its folder too, when known).
    void SetLastPicture(const Core::Storage::IFilePtr& file);
    bool IsRecursiveDirectories() const;
    QCoro::Task<Core::Storage::IFilePtr> GetNextPictureAsync(Core::Storage::WindowsStorageProvider& storageProvider);

    // The file types offered and accepted. JPEG XR (".wdp") is left out: it
    // cannot be decoded here.
    static const QStringList& FileTypes();
    Data::Enums::PersonalizationTarget Target() const { return target_; }
    bool IsDisposed() const { return disposed_; }
    const Core::Threading::SafeSemaphore& Semaphore() const { return semaphore_; }

    static constexpr const char* SemaphoreName = "img-local-provider";
    static constexpr int SemaphoreTimeoutMs = 120000;
    static constexpr int MaxAttempts = 5;

    // After a change of the display size: fits the targets' local pictures
    // again and shows them again, holding the provider lock. Not to be called
    // on a road that holds it; a lock not had in time fails it.
    static QCoro::Task<> UpdateLocalCacheAsync(QSizeF size);

    // The "LocalPic" folder of the local folder, or null when it cannot be had.
    static Platform::Storage::StorageFolderPtr StorageFolder();

private:
    Core::Threading::SafeSemaphore semaphore_;
    Data::Enums::PersonalizationTarget target_;
    bool disposed_ = false;
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
