#pragma once
#include <QByteArray>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Sqlite.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

// The client's services; each record belongs to one.
enum class Service : int { Analytics = 1, Crashes = 2 };

// The client's local log queue: one SQLite file shared by every process of the
// program. A record is committed before Enqueue returns, so a crash or a kill
// loses nothing queued; the queue is bounded and drops its oldest records
// first, but never for one record larger than a record may be: that one is
// refused and the older ones stay. Safe to use from several threads.
class LogQueue {
public:
    struct Limits {
        int maxRecords = 500;
        std::int64_t maxBytes = 10 * 1024 * 1024;
        std::int64_t maxRecordBytes = 1024 * 1024;
    };
    struct Entry {
        std::int64_t id = 0;
        Service service = Service::Analytics;
        QByteArray body; // one record as JSON
    };

    // A file that cannot be opened as a database is moved aside (kept as
    // "<name>.broken") and a new queue is started.
    explicit LogQueue(const QString& path);
    LogQueue(const QString& path, Limits limits);
    ~LogQueue();

    // False when the record is larger than a record may be and was not kept.
    bool Enqueue(Service service, const QByteArray& body);
    // The oldest records of the given services, at most `max`.
    std::vector<Entry> Oldest(const std::vector<Service>& services, int max);
    void Remove(const std::vector<std::int64_t>& ids);
    void Clear(Service service);
    int Count();

    // The installation identifier: made on first use and kept in the file, so
    // every process and every later run gives the same.
    QUuid InstallId();

    const QString& Path() const { return path_; }

private:
    void Open();
    void Trim();

    QString path_;
    Limits limits_;
    std::mutex mutex_;
    std::unique_ptr<Sqlite::Database> db_;
};

} // namespace Quorvel::BrightmereApp::Platform::Analytics
