#pragma once
#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

namespace Quorvel::BrightmereApp::Platform {

// Runs a nested event loop until the task ends and gives its result, or
// rethrows its failure. (QCoro::waitFor never returns from a task that threw.)
template <typename T>
T WaitFor(QCoro::Task<T>&& task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([](QCoro::Task<T> t, std::exception_ptr& err) -> QCoro::Task<> {
            try {
                co_await std::move(t);
            } catch (...) {
                err = std::current_exception();
            }
        }(std::move(task), error));
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>& out, std::exception_ptr& err) -> QCoro::Task<> {
            try {
                out.emplace(co_await std::move(t));
            } catch (...) {
                err = std::current_exception();
            }
        }(std::move(task), result, error));
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace Quorvel::BrightmereApp::Platform
