/*
 * Adapts platform files and folders to IFile and IFolder by forwarding to a shared pointer that
 * the constructors refuse to leave null, so the methods need no null test of their own. CopyAsync
 * adds the most: it sorts a failed copy into a cloud provider exception, false for a full disk, or
 * the original error. Deletion goes through StorageHelper, which keeps failures from the caller.
 */
#include "core/Storage/WindowsFile.h"

#include "core/Storage/CloudFileProviderException.h"
#include "core/Storage/StorageHelper.h"
#include "core/Storage/WindowsStorageProvider.h"

namespace Quorvel::BrightmereApp::Core::Storage {

namespace S = Platform::Storage;

namespace {
// Failures that mean the file's provider could not deliver it.
bool IsProviderFailure(qint32 hresult) {
    // Failure codes are negative as qint32; the cast back to unsigned lets them match labels such
    // as 0x8007016A, which lie above the signed range.
    switch (static_cast<std::uint32_t>(hresult)) {
    case 0x8007016A: // the provider is not running
    case 0x80070002: // the file is gone
    case 0x800701DB:
    case 0x80070194:
    case 0x80070184: return true;
    default: return false;
    }
}
} // namespace

WindowsFolder::WindowsFolder(S::StorageFolderPtr folder) : folder_(std::move(folder)) {
    // Tests the member, because the move has already emptied the parameter.
    if (!folder_) throw Platform::ArgumentNullException(QStringLiteral("folder"));
}

WindowsFile::WindowsFile(S::StorageFilePtr file, S::StorageFolderPtr folder) : file_(std::move(file)) {
    if (!file_) throw Platform::ArgumentNullException(QStringLiteral("file"));
    // Wrapped only when given, since WindowsFolder throws for a null folder.
    if (folder) parent_ = std::make_shared<WindowsFolder>(std::move(folder));
}

bool WindowsFile::IsLocallyIncomplete() const {
    return (file_->Attributes() & S::FileAttributes::LocallyIncomplete) != 0;
}

void WindowsFile::DeferUpdates() { S::CachedFileManager::DeferUpdates(*file_); }

QCoro::Task<S::FileUpdateStatus> WindowsFile::CompleteUpdatesAsync() {
    // The local copy keeps the platform file alive across the await, even if this object is
    // destroyed meanwhile.
    auto file = file_;
    co_return co_await S::CachedFileManager::CompleteUpdatesAsync(*file);
}

QCoro::Task<bool> WindowsFile::CopyAsync(S::StorageFolderPtr destination, QString desiredFileName,
                                         S::NameCollisionOption option) {
    if (!destination) throw Platform::ArgumentNullException(QStringLiteral("destination"));
    if (desiredFileName.isEmpty()) throw Platform::ArgumentNullException(QStringLiteral("desiredFileName"));
    auto file = file_;
    std::exception_ptr failure;
    try {
        auto copy = co_await file->CopyAsync(*destination, desiredFileName, option);
        co_return static_cast<bool>(copy);
    } catch (...) {
        failure = std::current_exception();
    }
    const auto e = Platform::ToException(failure);
    if (e && IsProviderFailure(e->HResult()))
        // The message is spelled as the reports have always carried it.
        throw Exceptions::CloudFileProviderException(
            QStringLiteral("An error occured with the Cloud file provider, see inner exception."), failure);
    // IsNeedToTrackException answers false for the DiskFull code, so that error skips the rethrow.
    if (WindowsStorageProvider::IsNeedToTrackException(failure)) std::rethrow_exception(failure);
    co_return false; // the disk is full
}

QCoro::Task<> WindowsFile::AppendTextAsync(QString contents, S::UnicodeEncoding encoding) {
    auto file = file_;
    co_await S::FileIO::AppendTextAsync(*file, contents, encoding);
}

QCoro::Task<QString> WindowsFile::ReadTextAsync(S::UnicodeEncoding encoding) {
    auto file = file_;
    co_return co_await S::FileIO::ReadTextAsync(*file, encoding);
}

S::StreamReference WindowsFile::GetRandomAccessStream() const { return S::StreamReference(file_->Path()); }

QCoro::Task<> WindowsFile::TryDeleteAsync(S::StorageDeleteOption option) {
    // The true turns reporting on: a failed deletion shows up as SRH001, not as an exception.
    co_await Helpers::StorageHelper::TryDeleteItemAsync(file_, option, true);
}

} // namespace Quorvel::BrightmereApp::Core::Storage
