#pragma once
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace Quorvel::BrightmereApp::Core::Threading {
class SafeSemaphore;
}

namespace Quorvel::BrightmereApp::Data::DataContainers {

// The Windows Spotlight pictures already shown: one text file in the local
// folder ("WinSpotlight/Settings.dat", identifiers joined by ";"), shared by
// the window and every background task under the "winspotlight-settings" lock.
// Each instance reads the file once, when it is created, and then keeps its
// own list: what other instances add later is in the file but not in its list.
//
// Every failure is reported and swallowed; the operations never throw.
class WinSpotlightProviderDataContainer : public std::enable_shared_from_this<WinSpotlightProviderDataContainer> {
public:
    // Starts loading the file and returns at once. Throws only when the lock
    // cannot be opened.
    static std::shared_ptr<WinSpotlightProviderDataContainer> Create();
    ~WinSpotlightProviderDataContainer();
    WinSpotlightProviderDataContainer(const WinSpotlightProviderDataContainer&) = delete;
    WinSpotlightProviderDataContainer& operator=(const WinSpotlightProviderDataContainer&) = delete;

    // True once the first load has ended, whether it succeeded or not.
    bool IsInitialized() const { return initialized_; }
    QCoro::Task<> WaitInitializationAsync();

    QCoro::Task<qint64> CountAsync();
    // The arguments are copied before the operation first waits. (They are
    // taken by reference: GCC 12 destroys a temporary passed by value to a
    // coroutine inside a co_await expression twice.)
    QCoro::Task<bool> IsPictureAlreadyUsedAsync(const QString& identifier);
    // True when at least one of them is listed; false for none.
    QCoro::Task<bool> IsPicturesAlreadyUsedAsync(const QStringList& identifiers);

    // An empty identifier, or one already listed, is left out.
    QCoro::Task<> AddUsedPictureAsync(const QString& identifier);
    // All new ones under one hold of the lock; an empty element is listed too.
    QCoro::Task<> AddUsedPicturesAsync(const QStringList& identifiers);
    // Empties the list and the file (after the first load has ended).
    QCoro::Task<> ResetAlreadyUsedPicturesAsync();

    // Gives the lock back and forgets the list. Only the first call acts.
    void Dispose();

private:
    WinSpotlightProviderDataContainer();
    QCoro::Task<> LoadDataContainerAsync();
    // The path of "Settings.dat" in the local folder's Windows Spotlight
    // folder, created empty when missing (replaced by an empty one when asked).
    // The file is small: it is read and written on the caller's thread.
    static QString GetDataContainer(bool replace);
    // Appends one identifier after a separator.
    void AddUsedPicturesInFile(const QString& identifier);

    std::unique_ptr<Core::Threading::SafeSemaphore> semaphore_;
    mutable std::mutex mutex_; // guards identifiers_ and dataFile_
    QStringList identifiers_;
    std::optional<QString> dataFile_;
    std::atomic<bool> initialized_{false};
    std::atomic<bool> disposed_{false};
    QPromise<void> loaded_;
    QFuture<void> loadedFuture_;
};

} // namespace Quorvel::BrightmereApp::Data::DataContainers
