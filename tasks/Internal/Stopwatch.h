#pragma once
#include <chrono>

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Times a run on the monotonic clock: Start on a running watch and Stop on a
// stopped one change nothing, so the run and its cancellation may both stop it.
class Stopwatch {
public:
    void Start() {
        if (running_) return;
        running_ = true;
        since_ = std::chrono::steady_clock::now();
    }
    void Stop() {
        if (!running_) return;
        banked_ += std::chrono::steady_clock::now() - since_;
        running_ = false;
    }
    bool IsRunning() const { return running_; }
    double ElapsedSeconds() const {
        auto total = banked_;
        if (running_) total += std::chrono::steady_clock::now() - since_;
        return std::chrono::duration<double>(total).count();
    }

private:
    bool running_ = false;
    std::chrono::steady_clock::time_point since_{};
    std::chrono::steady_clock::duration banked_{};
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
