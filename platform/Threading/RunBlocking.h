#pragma once
#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace Quorvel::BrightmereApp::Platform::Threading {

namespace Detail {
template <typename R>
using Outcome = std::pair<std::optional<R>, std::exception_ptr>;

template <typename R>
QCoro::Task<R> AwaitOutcome(QFuture<Outcome<R>> future) {
    Outcome<R> outcome = co_await future;
    if (outcome.second) std::rethrow_exception(outcome.second);
    co_return std::move(*outcome.first);
}

inline QCoro::Task<> AwaitFailure(QFuture<std::exception_ptr> future) {
    std::exception_ptr error = co_await future;
    if (error) std::rethrow_exception(error);
}
} // namespace Detail

// Runs blocking work (files, pixels, listings) on Qt's thread pool and resumes
// the awaiting coroutine on its own thread; a failure of the work is rethrown
// there. Every piece of the program that leaves its thread goes through here.
//
// Not a coroutine itself: GCC 12 destroys a closure passed by value to a
// coroutine twice, and it does the same to temporaries built inside a
// co_await expression, so callers name the task first:
//     auto task = RunBlocking(work);
//     auto result = co_await task;
template <typename F>
auto RunBlocking(F work) -> QCoro::Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>) {
        return Detail::AwaitFailure(QtConcurrent::run([work = std::move(work)]() mutable -> std::exception_ptr {
            try {
                work();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        }));
    } else {
        using Outcome = Detail::Outcome<R>;
        return Detail::AwaitOutcome<R>(QtConcurrent::run([work = std::move(work)]() mutable -> Outcome {
            try {
                return Outcome(work(), nullptr);
            } catch (...) {
                return Outcome(std::nullopt, std::current_exception());
            }
        }));
    }
}

} // namespace Quorvel::BrightmereApp::Platform::Threading
