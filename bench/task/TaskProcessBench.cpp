// brightmere-task as the host starts it, as a whole process: the first run
// of the slideshow task in a home of its own (a new profile, no folders),
// without a session bus or a display. Every run gets a fresh home: a second
// run in the same home would be held back by the fifteen-minute rule and
// time a process that does nothing. Reports the shared libraries the process
// loads (as the dynamic loader starts them), its peak resident memory, its
// wall and CPU time, and how the runs ended as they say so themselves; aims:
// at most 64 libraries and 36.8 MiB.
// The same on a display (a private Xvfb): the slideshow task reads the
// display's size through a GUI application, the update check never asks the
// display server anything; the difference is what the GUI road costs.
// BRIGHTMERE_BENCH_TASK_PROGRAM runs another build's program instead.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bench/Median.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using Brightmere::Bench::Median;

struct Run {
    int status = -1;
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    int libraries = 0;
    QString outcome; // the run's own last word on how it ended
};

// A home as a new user's: the XDG folders and nothing in them.
struct FreshHome {
    FreshHome() {
        for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            QDir().mkpath(dir.path() + QLatin1Char('/') + QLatin1String(var));
    }
    QString Path() const { return dir.path(); }
    QTemporaryDir dir;
};

// The last line the run wrote about the task (brightmere.tasks.run says
// "NAME: Succeeded", "NAME: not due, …").
QString OutcomeIn(const QByteArray& log, const std::string& task) {
    QString outcome;
    for (const QByteArray& line : log.split('\n'))
        if (const qsizetype at = line.indexOf(QByteArray(task.c_str()) + ": "); at >= 0)
            outcome = QString::fromUtf8(line.mid(at)).trimmed();
    return outcome;
}

// Runs the program once in `home`; with a `loaderLog`, the dynamic loader
// reports there the libraries it starts (which slows the run down).
Run RunTask(const QString& home, const QString& loaderLog, const std::string& task = "SlideshowBackgroundTask",
            const std::string& display = {}) {
    const std::string errors = (home + QStringLiteral("/stderr")).toStdString();
    std::vector<std::string> env;
    env.push_back("PATH=/usr/bin:/bin");
    env.push_back("HOME=" + home.toStdString());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.push_back(std::string(var) + '=' + (home + QLatin1Char('/') + QLatin1String(var)).toStdString());
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent");
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    if (!loaderLog.isEmpty()) {
        env.push_back("LD_DEBUG=files");
        env.push_back("LD_DEBUG_OUTPUT=" + loaderLog.toStdString());
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = qEnvironmentVariableIsSet("BRIGHTMERE_BENCH_TASK_PROGRAM")
                              ? qEnvironmentVariable("BRIGHTMERE_BENCH_TASK_PROGRAM").toStdString()
                              : std::string(TASK_PROGRAM);
    std::string entry = "Quorvel.BrightmereApp.Tasks." + task;
    char* argv[] = {program.data(), entry.data(), nullptr};

    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600); fd >= 0) {
            ::dup2(fd, 2);
        }
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    QFile log(QString::fromStdString(errors));
    if (log.open(QIODevice::ReadOnly)) run.outcome = OutcomeIn(log.readAll(), task);
    log.remove();

    if (loaderLog.isEmpty()) return run;
    // The loader writes its report to LOG.PID; each library it starts once.
    std::set<QByteArray> started;
    QFile loads(loaderLog + QLatin1Char('.') + QString::number(child));
    if (loads.open(QIODevice::ReadOnly))
        for (const QByteArray& line : loads.readAll().split('\n'))
            if (const qsizetype at = line.indexOf("calling init: "); at >= 0)
                started.insert(line.mid(at + 14).trimmed());
    loads.remove();
    run.libraries = int(started.size());
    return run;
}

// First runs of the tasks, each in a fresh home, one run of each per round
// in turn, so that the load of a shared machine weighs on all alike. Every
// run of a task must end as its first did, so that a run held back never
// passes for one that worked. Counters are per task (`prefix`_…).
void MeasureFirstRuns(benchmark::State& state, const std::vector<std::pair<std::string, std::string>>& tasks,
                      const std::string& display) {
    struct Measured {
        std::vector<double> walls, cpus;
        double peak = 0;
        QString outcome;
    };
    std::vector<Measured> measured(tasks.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            FreshHome home;
            const Run run = RunTask(home.Path(), QString(), tasks[i].second, display);
            Measured& m = measured[i];
            if (run.status != 0 || run.outcome.isEmpty() || (!m.outcome.isEmpty() && run.outcome != m.outcome)) {
                state.SkipWithError(qPrintable(QStringLiteral("the run failed or ended otherwise: exit %1, '%2'")
                                                   .arg(run.status)
                                                   .arg(run.outcome)));
                return;
            }
            m.outcome = run.outcome;
            m.peak = std::max(m.peak, run.peakMiB);
            m.walls.push_back(run.wallMs);
            m.cpus.push_back(run.cpuMs);
        }
    }
    QStringList outcomes;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const std::string& prefix = tasks[i].first;
        FreshHome home;
        state.counters[prefix + "_libraries"] =
            RunTask(home.Path(), home.Path() + QStringLiteral("/loader"), tasks[i].second, display).libraries;
        state.counters[prefix + "_peak_MiB"] = measured[i].peak;
        state.counters[prefix + "_wall_ms_median"] = Median(measured[i].walls);
        state.counters[prefix + "_cpu_ms_median"] = Median(measured[i].cpus);
        outcomes << measured[i].outcome;
    }
    state.SetLabel(outcomes.join(QStringLiteral("; ")).toStdString());
}

void BM_TaskWithNoWork(benchmark::State& state) {
    MeasureFirstRuns(state, {{"slideshow", "SlideshowBackgroundTask"}}, {});
}
BENCHMARK(BM_TaskWithNoWork)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

// The slideshow task reads the display's size; the update check never does.
void BM_TaskWithNoWorkOnADisplay(benchmark::State& state) {
    static Brightmere::Test::VirtualDisplay display(QStringLiteral("2560x1440x24"));
    if (display.Name().isEmpty()) {
        state.SkipWithError("no Xvfb to stand in for the display");
        return;
    }
    MeasureFirstRuns(state, {{"slideshow", "SlideshowBackgroundTask"}, {"update", "CheckUpdatesBackgroundTask"}},
                     display.Name().toStdString());
}
BENCHMARK(BM_TaskWithNoWorkOnADisplay)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
