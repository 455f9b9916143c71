/*
 * Maps a picture type to its provider's semaphore name and timeout, and holds that semaphore
 * between TakeAsync and Release. An object can be taken, released and taken again, which lets a
 * refresh step aside for a request road that needs the same lock.
 */
#include "imaging/providers/ProviderLock.h"

#include <utility>

#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

namespace {

struct LockOf {
    QString name;
    int timeoutMs;
};

// Uses the provider classes' own constants, so both sides meet on the same named semaphore. Types
// other than Bing and Spotlight get the local provider's lock, with its 120000 ms wait.
LockOf ProvidersLock(Data::Pictures::PictureType type) {
    switch (type) {
    case Data::Pictures::PictureType::Bing:
        return {QString::fromLatin1(BingPictureProvider::SemaphoreName), BingPictureProvider::SemaphoreTimeoutMs};
    case Data::Pictures::PictureType::WindowsSpotlight:
        return {WinSpotlightPictureProvider::SemaphoreName, WinSpotlightPictureProvider::SemaphoreTimeoutMs};
    case Data::Pictures::PictureType::Local: break;
    }
    return {QString::fromLatin1(LocalPictureProvider::SemaphoreName), LocalPictureProvider::SemaphoreTimeoutMs};
}

} // namespace

// The semaphore is built from name_, so name_ must stay declared before semaphore_ in the class.
ProviderLock::ProviderLock(Data::Pictures::PictureType type)
    : type_(type), name_(ProvidersLock(type).name), timeoutMs_(ProvidersLock(type).timeoutMs), semaphore_(1, 1, name_) {
}

QCoro::Task<> ProviderLock::TakeAsync() {
    // Makes a repeated take harmless; waiting on a lock this object already holds would run into
    // the timeout.
    if (hold_) co_return;
    auto wait = semaphore_.AcquireAsync(timeoutMs_);
    Core::Threading::SafeSemaphore::Hold hold = co_await std::move(wait);
    // An empty hold means the wait ran out. hold_ is assigned only after this check, so a failed
    // take leaves the object unheld and able to try again.
    if (!hold)
        throw Platform::TimeoutException(
            QStringLiteral("The lock \"%1\" was not had within %2 ms: its files were left as they were.")
                .arg(name_)
                .arg(timeoutMs_));
    hold_ = std::move(hold);
}

void ProviderLock::Release() { hold_.Release(); }

} // namespace Quorvel::BrightmereApp::Imaging::Providers
