#pragma once
#include <QCoroTask>
#include <QString>
#include <memory>

#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Core::Threading {

// A lock shared by every process of the program under "QUORVEL-" + name.
// Waits never fail outward (false on time-out, failure or after disposal), and
// each instance counts the holds it took, so it never gives back more than it
// holds and gives back all of them when disposed. A holder that dies gives its
// holds back at once.
class SafeSemaphore {
public:
    struct State; // shared with the waits under way, which may outlive the instance

    // One hold taken by one operation. Only this hold is given back by its
    // Release (or its destruction), so two operations of one instance never
    // give back each other's hold, whatever thread they resume on.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();
        explicit operator bool() const { return handle_ >= 0; }
        // Gives the hold back; later calls do nothing.
        void Release();

    private:
        friend class SafeSemaphore;
        Hold(std::shared_ptr<State> state, int handle) : state_(std::move(state)), handle_(handle) {}
        std::shared_ptr<State> state_;
        int handle_ = -1;
    };

    // Fails with ArgumentNullException ("name") for a name that is empty or
    // blank, ArgumentOutOfRangeException for counts that make no semaphore, and
    // with the platform's failure when the lock cannot be opened.
    explicit SafeSemaphore(const QString& name);
    SafeSemaphore(int initialCount, int maximumCount, const QString& name);
    ~SafeSemaphore();
    SafeSemaphore(const SafeSemaphore&) = delete;
    SafeSemaphore& operator=(const SafeSemaphore&) = delete;

    static constexpr int Infinite = -1;

    // True when this call took a hold. The wait polls the lock without blocking
    // the calling thread's event loop.
    QCoro::Task<bool> WaitOneAsync();
    QCoro::Task<bool> WaitOneAsync(int millisecondsTimeout);
    // The flag has no meaning on this platform and is ignored.
    QCoro::Task<bool> WaitOneAsync(int millisecondsTimeout, bool exitContext);
    QCoro::Task<bool> WaitOneAsync(Platform::TimeSpan timeout);

    // The operation's own hold, empty on time-out, failure or after disposal.
    // Fails outward as WaitOneAsync does not.
    QCoro::Task<Hold> AcquireAsync(int millisecondsTimeout = Infinite);

    // Gives back one hold, if this instance has one.
    void Release();
    // Gives back every hold and closes the lock; later calls do nothing.
    void Dispose();

    // Holds taken by this instance and not yet given back.
    int HeldCount() const;
    const QString& SystemName() const;

    // Time between two tries of a wait.
    static constexpr int PollIntervalMs = 25;

private:
    std::shared_ptr<State> state_;
};

} // namespace Quorvel::BrightmereApp::Core::Threading
