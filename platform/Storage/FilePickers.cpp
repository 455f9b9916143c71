/*
 * Hands each pick on to one host shared by the whole process and kept behind a mutex. The picks
 * never touch g_host themselves but go through Host(), and give null when none is set.
 */
#include "platform/Storage/FilePickers.h"

#include <mutex>

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {
std::mutex g_mutex;
std::shared_ptr<IFilePickerHost> g_host;
} // namespace

void FilePickers::SetHost(std::shared_ptr<IFilePickerHost> host) {
    std::lock_guard lock(g_mutex);
    g_host = std::move(host);
}

std::shared_ptr<IFilePickerHost> FilePickers::Host() {
    std::lock_guard lock(g_mutex);
    return g_host;
}

QCoro::Task<StorageFilePtr> FilePickers::PickSingleFileAsync(FileOpenPickerOptions options) {
    // This copy lives in the coroutine, so the host outlasts an open dialog even when SetHost
    // replaces it meanwhile.
    auto host = Host();
    if (!host) co_return {};
    co_return co_await host->PickSingleFileAsync(options);
}

QCoro::Task<StorageFilePtr> FilePickers::PickSaveFileAsync(FileSavePickerOptions options) {
    auto host = Host();
    if (!host) co_return {};
    co_return co_await host->PickSaveFileAsync(options);
}

QCoro::Task<StorageFolderPtr> FilePickers::PickSingleFolderAsync(QString suggestedStartFolder) {
    auto host = Host();
    if (!host) co_return {};
    co_return co_await host->PickSingleFolderAsync(suggestedStartFolder);
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
