// brightmere-task as the host starts it, as a whole process: one run of the
// slideshow task with nothing to do (a new profile, no folders) in a
// temporary home without a session bus or a display. Reports the shared
// libraries the process loads (as the dynamic loader starts them), its peak
// resident memory and its wall time; aims: at most 64 libraries and 36.8 MiB.
// The same on a display (a private Xvfb): the slideshow task reads the
// display's size through a GUI application, the update check never asks the
// display server anything; the difference is what the GUI road costs.
// BRIGHTMERE_BENCH_TASK_PROGRAM runs another build's program instead.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
    int status = -1;
    double wallMs = 0;
    double peakMiB = 0;
    int libraries = 0;
};

// Runs the program once in `home`; with a `loaderLog`, the dynamic loader
// reports there the libraries it starts (which slows the run down).
Run RunTask(const QString& home, const QString& loaderLog, const std::string& task = "SlideshowBackgroundTask",
            const std::string& display = {}) {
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
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;

    if (loaderLog.isEmpty()) return run;
    // The loader writes its report to LOG.PID; each library it starts once.
    std::set<QByteArray> started;
    QFile log(loaderLog + QLatin1Char('.') + QString::number(child));
    if (log.open(QIODevice::ReadOnly))
        for (const QByteArray& line : log.readAll().split('\n'))
            if (const qsizetype at = line.indexOf("calling init: "); at >= 0)
                started.insert(line.mid(at + 14).trimmed());
    log.remove();
    run.libraries = int(started.size());
    return run;
}

void BM_TaskWithNoWork(benchmark::State& state) {
    QTemporaryDir home;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        QDir().mkpath(home.path() + QLatin1Char('/') + QLatin1String(var));
    double peak = 0, wall = 0;
    for (auto _ : state) {
        const Run run = RunTask(home.path(), QString());
        if (run.status != 0) {
            state.SkipWithError("the run failed");
            return;
        }
        peak = std::max(peak, run.peakMiB);
        wall += run.wallMs;
    }
    state.counters["libraries"] = RunTask(home.path(), home.path() + QStringLiteral("/loader")).libraries;
    state.counters["peak_MiB"] = peak;
    state.counters["wall_ms"] = wall / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_TaskWithNoWork)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A private X server for the runs on a display; its name, or empty when
// there is no Xvfb.
class PrivateDisplay {
public:
    PrivateDisplay() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) return;
        server_.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("2560x1440x24")});
        QByteArray number;
        while (!number.endsWith('\n') && server_.waitForReadyRead(10000)) number += server_.readAllStandardOutput();
        if (!number.trimmed().isEmpty()) name_ = ":" + number.trimmed().toStdString();
    }
    ~PrivateDisplay() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    const std::string& Name() const { return name_; }

private:
    QProcess server_;
    std::string name_;
};

void BM_TaskWithNoWorkOnADisplay(benchmark::State& state) {
    static PrivateDisplay display;
    if (display.Name().empty()) {
        state.SkipWithError("no Xvfb to stand in for the display");
        return;
    }
    const std::string task = state.range(0) == 0 ? "SlideshowBackgroundTask" : "CheckUpdatesBackgroundTask";
    state.SetLabel(task);
    QTemporaryDir home;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        QDir().mkpath(home.path() + QLatin1Char('/') + QLatin1String(var));
    double peak = 0, wall = 0;
    for (auto _ : state) {
        const Run run = RunTask(home.path(), QString(), task, display.Name());
        if (run.status != 0) {
            state.SkipWithError("the run failed");
            return;
        }
        peak = std::max(peak, run.peakMiB);
        wall += run.wallMs;
    }
    state.counters["libraries"] =
        RunTask(home.path(), home.path() + QStringLiteral("/loader"), task, display.Name()).libraries;
    state.counters["peak_MiB"] = peak;
    state.counters["wall_ms"] = wall / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
// 0: reads the display's size; 1: never does.
BENCHMARK(BM_TaskWithNoWorkOnADisplay)->Arg(0)->Arg(1)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
