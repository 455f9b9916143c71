#include "core/Threading/SafeSemaphore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <utility>

#include "core/Extensions.h"
#include "core/Telemetry.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Storage/NamedLock.h"

namespace Quorvel::BrightmereApp::Core::Threading {

using Enums::ExceptionCode;

struct SafeSemaphore::State {
    QString systemName;
    Platform::Storage::NamedLock lock;
    // Touched by waits, releases and the disposal, possibly from several threads.
    std::atomic<int> held{0};
    std::atomic<bool> closing{false};
    std::atomic<bool> disposed{false};

    State(QString name, int slots) : systemName(std::move(name)), lock(systemName, slots) {}
};

namespace {
QString CheckedName(const QString& name) {
    if (name.trimmed().isEmpty()) throw Platform::ArgumentNullException(QStringLiteral("name"));
    return QStringLiteral("QUORVEL-") + name;
}

int CheckedSlots(int initialCount, int maximumCount) {
    if (maximumCount < 1) throw Platform::ArgumentOutOfRangeException(QStringLiteral("maximumCount"));
    if (initialCount < 0 || initialCount > maximumCount)
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("initialCount"));
    // A hold that belongs to nobody cannot be given back by anybody here (a
    // release never exceeds what the releaser holds), so only the initial
    // count can ever be taken.
    return initialCount;
}

bool IsClosedFailure(const std::exception_ptr& error) {
    return Extensions::IsFailureOf<Platform::ObjectDisposedException>(error);
}

// One wait: timeoutMs < 0 waits without limit. Gives the handle of the hold
// taken, -1 when none.
QCoro::Task<int> WaitHold(std::shared_ptr<SafeSemaphore::State> state, std::int64_t timeoutMs,
                          std::exception_ptr argumentFailure, ExceptionCode closedCode, ExceptionCode otherCode) {
    if (state->closing || state->disposed) co_return -1;
    try {
        if (argumentFailure) std::rethrow_exception(argumentFailure);
        std::int64_t waited = 0;
        for (;;) {
            if (state->closing || state->disposed) co_return -1;
            if (const int hold = state->lock.TryAcquireHold(); hold >= 0) {
                if (state->closing) {
                    // Disposed while this try was under way: the disposal gives the hold back.
                    try {
                        state->lock.Release(hold);
                    } catch (const Platform::ObjectDisposedException&) {}
                    co_return -1;
                }
                ++state->held;
                co_return hold;
            }
            if (timeoutMs >= 0 && waited >= timeoutMs) co_return -1;
            std::int64_t step = SafeSemaphore::PollIntervalMs;
            if (timeoutMs >= 0) step = std::min(step, timeoutMs - waited);
            co_await Platform::Delay::Wait(std::chrono::milliseconds(step));
            waited += step;
        }
    } catch (...) {
        Telemetry::TrackException(std::current_exception(),
                                  IsClosedFailure(std::current_exception()) ? closedCode : otherCode);
    }
    co_return -1;
}

QCoro::Task<bool> Wait(std::shared_ptr<SafeSemaphore::State> state, std::int64_t timeoutMs,
                       std::exception_ptr argumentFailure, ExceptionCode closedCode, ExceptionCode otherCode) {
    auto wait = WaitHold(std::move(state), timeoutMs, std::move(argumentFailure), closedCode, otherCode);
    const int hold = co_await std::move(wait);
    co_return hold >= 0;
}

std::exception_ptr TimeoutFailure(std::int64_t ms) {
    if (ms >= -1) return nullptr;
    return std::make_exception_ptr(Platform::ArgumentOutOfRangeException(
        QStringLiteral("timeout"), QStringLiteral("The time-out must be -1 (no limit) or at least 0 milliseconds.")));
}

void ReleaseOne(SafeSemaphore::State& state) {
    try {
        if (!state.lock.Release())
            throw Platform::InvalidOperationException(QStringLiteral("The lock held no hold to give back."));
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), IsClosedFailure(std::current_exception())
                                                                ? ExceptionCode::MTU009
                                                                : ExceptionCode::MTU010);
    }
}
} // namespace

SafeSemaphore::SafeSemaphore(const QString& name) : SafeSemaphore(1, 1, name) {}

SafeSemaphore::SafeSemaphore(int initialCount, int maximumCount, const QString& name) {
    QString systemName = CheckedName(name);
    state_ = std::make_shared<State>(std::move(systemName), CheckedSlots(initialCount, maximumCount));
}

SafeSemaphore::~SafeSemaphore() { Dispose(); }

QCoro::Task<bool> SafeSemaphore::WaitOneAsync() {
    return Wait(state_, -1, nullptr, ExceptionCode::MTU001, ExceptionCode::MTU002);
}

QCoro::Task<bool> SafeSemaphore::WaitOneAsync(int millisecondsTimeout) {
    return Wait(state_, millisecondsTimeout, TimeoutFailure(millisecondsTimeout), ExceptionCode::MTU003,
                ExceptionCode::MTU004);
}

QCoro::Task<bool> SafeSemaphore::WaitOneAsync(int millisecondsTimeout, bool) {
    return Wait(state_, millisecondsTimeout, TimeoutFailure(millisecondsTimeout), ExceptionCode::MTU005,
                ExceptionCode::MTU006);
}

QCoro::Task<bool> SafeSemaphore::WaitOneAsync(Platform::TimeSpan timeout) {
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    std::exception_ptr failure = TimeoutFailure(ms);
    if (!failure && ms > std::numeric_limits<int>::max())
        failure = std::make_exception_ptr(Platform::ArgumentOutOfRangeException(QStringLiteral("timeout")));
    return Wait(state_, ms, failure, ExceptionCode::MTU007, ExceptionCode::MTU008);
}

QCoro::Task<SafeSemaphore::Hold> SafeSemaphore::AcquireAsync(int millisecondsTimeout) {
    std::shared_ptr<State> state = state_;
    auto wait = WaitHold(state, millisecondsTimeout, TimeoutFailure(millisecondsTimeout), ExceptionCode::MTU003,
                         ExceptionCode::MTU004);
    const int hold = co_await std::move(wait);
    if (hold < 0) co_return Hold();
    co_return Hold(std::move(state), hold);
}

SafeSemaphore::Hold::Hold(Hold&& other) noexcept
    : state_(std::move(other.state_)), handle_(std::exchange(other.handle_, -1)) {}

SafeSemaphore::Hold& SafeSemaphore::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        Release();
        state_ = std::move(other.state_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

SafeSemaphore::Hold::~Hold() { Release(); }

void SafeSemaphore::Hold::Release() {
    const int handle = std::exchange(handle_, -1);
    if (handle < 0 || !state_ || state_->closing || state_->disposed) return;
    try {
        // The disposal may have given it back meanwhile: then there is nothing to count down.
        if (state_->lock.Release(handle)) --state_->held;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), IsClosedFailure(std::current_exception())
                                                                ? ExceptionCode::MTU009
                                                                : ExceptionCode::MTU010);
    }
}

void SafeSemaphore::Release() {
    if (!state_ || state_->closing || state_->disposed) return;
    int held = state_->held.load();
    // Take one off only while there is one: a caller that timed out, or that
    // releases twice, never gives back a hold it does not have.
    while (held > 0 && !state_->held.compare_exchange_weak(held, held - 1)) {}
    if (held > 0) ReleaseOne(*state_);
}

void SafeSemaphore::Dispose() {
    if (!state_ || state_->closing.exchange(true) || state_->disposed) return;
    try {
        for (int held = state_->held.load(); held > 0; held = state_->held.load())
            if (state_->held.compare_exchange_weak(held, held - 1)) ReleaseOne(*state_);
        state_->lock.Close();
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::MTU011);
    }
    state_->disposed = true;
}

int SafeSemaphore::HeldCount() const { return state_->held.load(); }

const QString& SafeSemaphore::SystemName() const { return state_->systemName; }

} // namespace Quorvel::BrightmereApp::Core::Threading
