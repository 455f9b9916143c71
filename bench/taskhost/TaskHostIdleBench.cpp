// brightmere-taskhost at rest: its resident memory, the CPU time it uses and
// how often its threads wake while nothing is due, over a window (60 s by
// default; BRIGHTMERE_BENCH_IDLE_SECONDS changes it). Aims: at most 20 MiB
// resident, no wake-ups. It runs on a private bus in a temporary home, with
// a few registrations due in an hour.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <unistd.h>

#include "platform/Tasks/BackgroundTaskBuilder.h"
#include "platform/Tasks/TaskHostProtocol.h"
#include "tests/support/PrivateBus.h"

using namespace Quorvel::BrightmereApp::Platform::Tasks;

namespace {

// One reading of the host. The resident size is a snapshot, while CPU time and switches are
// running totals, so those two mean something only as the difference of two readings. A figure
// that cannot be read stays 0.
struct ProcessCounters {
    double rssKiB = 0;
    double cpuMs = 0;
    double switches = 0; // context switches of all its threads: each is a wake-up
};

ProcessCounters Read(qint64 pid) {
    ProcessCounters c;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:")) c.rssKiB = line.mid(6).trimmed().split(' ').first().toDouble();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // The command name stands in parentheses and may itself hold spaces or a ')', so fields
        // are counted from the last one. Index 0 is then the state, and 11 and 12 are user and
        // system time in clock ticks: 150 + 50 ticks at 100 per second give 2000 ms.
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 12) c.cpuMs = (f[11].toDouble() + f[12].toDouble()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
    }
    for (const QString& task :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile s(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
        // A thread may end between the listing and this open; it is then left out of the sum.
        if (!s.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : s.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                c.switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
    return c;
}

void BM_TaskHostIdle(benchmark::State& state) {
    QTemporaryDir home;
    // Set in this process's own environment, which the host started below inherits, so both sides
    // work in the same temporary home.
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.path() + QLatin1Char('/') + QString::fromLatin1(v);
        QDir().mkpath(dir);
        ::setenv(v, dir.toUtf8().constData(), 1);
    }
    // A bus that starts none of the desktop's services, which would weigh on the figures.
    Brightmere::Test::BusDaemon bus;
    // Both bus variables must be set before the first sessionBus() call below, because Qt opens
    // that connection once and keeps it.
    const QByteArray address = bus.Address().toUtf8();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.constData(), 1);

    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.setStandardOutputFile(QProcess::nullDevice());
    // With /bin/true as the task program, any task the host starts ends at once and does no work.
    host.start(QStringLiteral(TASKHOST_PROGRAM), {QStringLiteral("--task-program"), QStringLiteral("/bin/true")});
    host.waitForStarted(5000);
    {
        // A started process is not yet on the bus, so its service name is polled for up to 200 ×
        // 50 ms = 10 s.
        QDBusConnection session = QDBusConnection::sessionBus();
        for (int i = 0; i < 200 && !session.interface()->isServiceRegistered(QLatin1String(TaskHostProtocol::Service));
             ++i)
            QThread::msleep(50);
    }
    try {
        for (const char* name :
             {"SlideshowBackgroundTask", "PicturesSyncBackgroundTask", "CheckUpdatesBackgroundTask"}) {
            BackgroundTaskBuilder b;
            b.Name = QString::fromLatin1(name);
            b.TaskEntryPoint = QStringLiteral("Quorvel.BrightmereApp.Tasks.") + b.Name;
            b.SetTrigger(TimeTrigger{60, false});
            b.Register();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        host.kill();
        host.waitForFinished(5000);
        return;
    }
    QThread::sleep(2); // the first run and the registrations settle
    // Unset, non-numeric, zero and negative values all fall back to 60.
    const int seconds = qEnvironmentVariableIntValue("BRIGHTMERE_BENCH_IDLE_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("BRIGHTMERE_BENCH_IDLE_SECONDS")
                            : 60;
    ProcessCounters before, after;
    for (auto _ : state) {
        before = Read(host.processId());
        QThread::sleep(seconds);
        after = Read(host.processId());
    }
    state.counters["rss_MiB"] = after.rssKiB / 1024.0;
    state.counters["cpu_ms"] = after.cpuMs - before.cpuMs;
    state.counters["wakeups"] = after.switches - before.switches;
    state.counters["rss_within_20MiB"] = after.rssKiB <= 20 * 1024 ? 1 : 0;
    // SIGTERM lets the host stop through its own event loop. The bus and the home are declared
    // earlier, so they outlive the process object.
    host.terminate();
    host.waitForFinished(10000);
}
// One iteration is one whole window. Real time is reported because this process sleeps through it
// and uses next to no CPU time.
BENCHMARK(BM_TaskHostIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
