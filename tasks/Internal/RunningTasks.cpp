/*
 * Keeps a process-wide table of runs, in which one mutex guards each access to the map. TryAdd
 * lets a run in or turns it away, Put enters it regardless, and Remove needs the same run number
 * that was entered.
 */
#include "tasks/Internal/RunningTasks.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

std::mutex RunningTasks::mutex_;
std::map<QString, RunningTasks::Entry> RunningTasks::entries_;

// The limit is 15 * 60 * 1000 = 900000 ms: a start 899999 ms ago is recent, one 900000 ms ago is
// not. A start later than now gives a negative difference and counts as recent.
bool RunningTasks::IsRecent(const QDateTime& start, const QDateTime& now) {
    return start.msecsTo(now) < BlockingMinutes * 60 * 1000;
}

std::optional<QDateTime> RunningTasks::StartOf(const QString& name) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return it->second.start;
}

bool RunningTasks::TryAdd(const QString& name, const QDateTime& now, std::uint64_t run) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(name);
    if (it != entries_.end() && IsRecent(it->second.start, now)) return false;
    // Still under the lock of the lookup, so two callers cannot both get in; an entry that is no
    // longer recent is overwritten.
    entries_[name] = {now, run};
    return true;
}

void RunningTasks::Put(const QString& name, const QDateTime& now, std::uint64_t run) {
    std::lock_guard lock(mutex_);
    entries_[name] = {now, run};
}

void RunningTasks::Remove(const QString& name, std::uint64_t run) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(name);
    // If run 2 has replaced the entry of run 1, Remove for run 1 finds number 2 and leaves it.
    if (it != entries_.end() && it->second.run == run) entries_.erase(it);
}

void RunningTasks::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
