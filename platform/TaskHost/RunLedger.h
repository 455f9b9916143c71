#pragma once
#include <QString>
#include <vector>

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// The task processes running now, in the runtime folder: a host started
// after its predecessor was killed ends those still alive.
class RunLedger {
public:
    explicit RunLedger(QString path);
    static QString DefaultPath(); // <runtime folder>/taskhost-runs.json

    void Add(qint64 pid);
    void Remove(qint64 pid);
    // Kills (SIGKILL) every recorded process that is still the one recorded
    // (same start time), then forgets them all; returns how many it killed.
    int EndLeftovers();

    // The kernel's start time of a process (clock ticks since boot), or -1.
    static qint64 StartTimeOf(qint64 pid);

private:
    struct Entry {
        qint64 pid;
        qint64 startTime;
    };
    void Save() const;
    QString path_;
    std::vector<Entry> entries_;
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
