#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace Quorvel::BrightmereApp::Tasks::Internal {

// The runs going on in this process, by task class name: when each began and
// which run it is. A run removes only its own entry, so an overlapping run of
// an always-run class keeps its entry when the other ends.
class RunningTasks {
public:
    // A run of that class began less than this long ago: the next is skipped.
    static constexpr qint64 BlockingMinutes = 15;

    static std::optional<QDateTime> StartOf(const QString& name);
    // Puts the entry when no run of that class began less than 15 minutes
    // before `now`, in one step; false when one did.
    static bool TryAdd(const QString& name, const QDateTime& now, std::uint64_t run);
    // Puts the entry whatever is there.
    static void Put(const QString& name, const QDateTime& now, std::uint64_t run);
    // Removes the entry when it is that run's.
    static void Remove(const QString& name, std::uint64_t run);
    // Whether a start is less than 15 minutes before now.
    static bool IsRecent(const QDateTime& start, const QDateTime& now);
    static void Clear();

private:
    struct Entry {
        QDateTime start;
        std::uint64_t run = 0;
    };
    static std::mutex mutex_;
    static std::map<QString, Entry> entries_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
