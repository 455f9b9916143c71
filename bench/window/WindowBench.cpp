// brightmere from a start to its first frame, and its resident memory two
// seconds after that frame. Aims: the first frame within 400 ms, 100 MiB.
// Each run starts the real program in a fresh temporary home (so a first
// start, with its data set-up), on the display of the session when there is
// one and offscreen otherwise, with the software renderer so runs compare. The
// first frame is the render loop's first "Frame rendered" line.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

double ResidentMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void BM_WindowFirstFrame(benchmark::State& state) {
    double rssTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            env.insert(QString::fromLatin1(variable), home.path() + u'/' + QString::fromLatin1(variable));
        if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop=true"));
        QProcess window;
        window.setProcessEnvironment(env);
        window.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        window.start(QStringLiteral(WINDOW_PROGRAM), {});
        QByteArray log;
        double firstFrameMs = -1;
        while (firstFrameMs < 0 && clock.elapsed() < 20000 && window.state() != QProcess::NotRunning) {
            window.waitForReadyRead(20);
            log += window.readAllStandardError();
            if (log.contains("Frame rendered")) firstFrameMs = clock.nsecsElapsed() / 1e6;
        }
        if (firstFrameMs < 0) {
            state.SkipWithError("the window rendered no frame");
            window.kill();
            window.waitForFinished();
            break;
        }
        state.SetIterationTime(firstFrameMs / 1000.0);
        QThread::sleep(2);
        window.readAllStandardError(); // keep the pipe from filling
        rssTotal += ResidentMiB(window.processId());
        ++runs;
        window.terminate();
        if (!window.waitForFinished(5000)) {
            window.kill();
            window.waitForFinished();
        }
    }
    if (runs > 0) state.counters["rss_MiB_2s_after"] = rssTotal / runs;
}
BENCHMARK(BM_WindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
