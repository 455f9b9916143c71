/*
 * Keeps one background thread with an event loop, onto which callers queue jobs. The static
 * functions all go through Instance(), so whichever is called first starts the thread, even a mere
 * question such as IsRunning. The mutex guards the stop flag and the pointer to the object that
 * receives the jobs.
 */
#include "platform/Analytics/AnalyticsWorker.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSemaphore>
#include <QThread>
#include <mutex>

namespace Quorvel::BrightmereApp::Platform::Analytics {

namespace {
class WorkerThread final : public QThread {
public:
    WorkerThread() {
        setObjectName(QStringLiteral("analytics"));
        start();
        // Waits until run() has set network and context_, so that the first Post finds a receiver.
        ready_.acquire();
    }

    bool Post(std::function<void()> job) {
        // Held across invokeMethod: run() clears context_ under the same mutex before the object
        // dies, so a job cannot be posted to a destroyed receiver.
        std::lock_guard lock(mutex_);
        if (stopped_ || !context_) return false;
        return QMetaObject::invokeMethod(context_, std::move(job), Qt::QueuedConnection);
    }

    bool Running() {
        std::lock_guard lock(mutex_);
        return !stopped_ && context_ != nullptr;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            stopped_ = true;
        }
        // Outside the lock, because run() needs the mutex to finish and wait() would otherwise
        // block for ever.
        quit();
        wait();
    }

    QNetworkAccessManager* network = nullptr;

protected:
    void run() override {
        // Created inside run() so that both objects belong to this thread. On return context goes
        // first, and jobs still queued for it are discarded.
        QNetworkAccessManager nam;
        QObject context;
        network = &nam;
        {
            std::lock_guard lock(mutex_);
            context_ = &context;
        }
        ready_.release();
        exec();
        std::lock_guard lock(mutex_);
        context_ = nullptr;
        network = nullptr;
    }

private:
    std::mutex mutex_;
    QSemaphore ready_;
    QObject* context_ = nullptr;
    bool stopped_ = false;
};

WorkerThread* Instance() {
    // Never destroyed: it is stopped when the application object goes away,
    // and a process without one simply ends with it.
    static WorkerThread* worker = [] {
        auto* w = new WorkerThread();
        // The routine runs when the application object is destroyed, by which time the static is
        // set, so calling Instance() in it does not re-enter this initialisation.
        qAddPostRoutine([] { Instance()->Stop(); });
        return w;
    }();
    return worker;
}
} // namespace

bool AnalyticsWorker::Post(std::function<void()> job) { return Instance()->Post(std::move(job)); }

bool AnalyticsWorker::IsRunning() { return Instance()->Running(); }

bool AnalyticsWorker::IsWorkerThread() { return QThread::currentThread() == Instance(); }

QNetworkAccessManager* AnalyticsWorker::Network() { return Instance()->network; }

} // namespace Quorvel::BrightmereApp::Platform::Analytics
