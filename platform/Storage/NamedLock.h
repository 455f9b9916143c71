#pragma once
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <mutex>
#include <vector>

namespace Quorvel::BrightmereApp::Platform::Storage {

// A lock shared by every process of the user under one name, with a fixed
// number of holds (slots): each slot is a file under Paths::RuntimeDir() held
// with flock, so the kernel gives a hold back when its holder dies. The first
// opener fixes the number of slots; later openers keep it. Every hold is an
// open file of its own, so two holds of one object exclude each other as two
// objects do. Safe to use from several threads.
class NamedLock {
public:
    // Fails with IOException when the lock files cannot be made.
    NamedLock(const QString& name, int slots);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Takes a free slot without waiting; false when every slot is held. Fails
    // with ObjectDisposedException after Close.
    bool TryAcquire();
    // As TryAcquire, giving the hold's own handle (-1 when every slot is held),
    // so that the one who took it can give back exactly that hold.
    int TryAcquireHold();
    // Takes a free slot, trying again every `poll` until one is free; the
    // caller's event loop keeps running meanwhile.
    QCoro::Task<> AcquireAsync(std::chrono::milliseconds poll = std::chrono::milliseconds(50));
    // Gives back the hold taken last; false when this object holds none.
    bool Release();
    // Gives back that hold; false when it is not held (any more).
    bool Release(int hold);
    // Gives back every hold and closes the lock.
    void Close();
    int Slots() const { return slots_; }
    int Held() const;

private:
    QString base_;
    int slots_ = 1;
    mutable std::mutex mutex_;
    std::vector<int> holds_;
    bool closed_ = false;
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
