// brightmere from a start to its first frame, and its resident memory two
// seconds after that frame (aims: the first frame within 400 ms, 100 MiB);
// and the switch to the desktop-background page.
// Each run starts the real program in a fresh temporary home (so a first
// start, with its data set-up), on the display of the session when there is
// one and offscreen otherwise, with the software renderer so runs compare. The
// first frame is the render loop's first "Frame rendered" line.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <optional>

#include "tests/support/PrivateBus.h"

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

// The switch from another page to the desktop-background page with its
// preview: from the shell's request (a tile id handed over on the session bus,
// as a pinned page does) to the first frame drawn after the page was opened,
// and the resident memory two seconds later with the page open. Aims: 150 ms,
// 150 MiB. The window starts on the network page, on a private session bus.
void BM_SwitchToBackgroundPage(benchmark::State& state) {
    double rssTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        // A bus that starts none of the desktop's services, which would weigh on the figures.
        std::optional<Brightmere::Test::BusDaemon> bus;
        try {
            bus.emplace();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const QString address = bus->Address();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            env.insert(QString::fromLatin1(variable), home.path() + u'/' + QString::fromLatin1(variable));
        if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("qt.scenegraph.time.renderloop=true\nbrightmere.app.routes=true"));
        QProcess window;
        window.setProcessEnvironment(env);
        window.start(QStringLiteral(WINDOW_PROGRAM), {QStringLiteral("m_network")});
        QByteArray log;
        QElapsedTimer wait;
        wait.start();
        // The network page is shown once its route was taken and a frame followed.
        while (wait.elapsed() < 20000 && window.state() != QProcess::NotRunning) {
            window.waitForReadyRead(20);
            log += window.readAllStandardError();
            const qsizetype route = log.indexOf("navigate NetworkPage");
            if (route >= 0 && log.indexOf("Frame rendered", route) >= 0) break;
        }
        QThread::msleep(500); // let the first page settle before the switch is timed
        log += window.readAllStandardError();
        log.clear();
        QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("bench"));
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("com.quorvel.Brightmere"),
                                                           QStringLiteral("/com/quorvel/Brightmere"),
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("ActivateAction"));
        call << QStringLiteral("tile")
             << QVariantList{QVariant::fromValue(QDBusVariant(QStringLiteral("m_background")))} << QVariantMap();
        QElapsedTimer clock;
        clock.start();
        connection.call(call, QDBus::NoBlock);
        double switchMs = -1;
        while (switchMs < 0 && clock.elapsed() < 20000 && window.state() != QProcess::NotRunning) {
            window.waitForReadyRead(5);
            log += window.readAllStandardError();
            // The page is made while the request is handled; the next frame shows it.
            const qsizetype route = log.indexOf("tile m_background");
            if (route >= 0 && log.indexOf("Frame rendered", route) >= 0) switchMs = clock.nsecsElapsed() / 1e6;
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
        if (switchMs < 0) {
            state.SkipWithError("the background page was never drawn");
        } else {
            state.SetIterationTime(switchMs / 1000.0);
            QThread::sleep(2);
            window.readAllStandardError();
            rssTotal += ResidentMiB(window.processId());
            ++runs;
        }
        window.terminate();
        if (!window.waitForFinished(5000)) {
            window.kill();
            window.waitForFinished();
        }
        bus.reset();
        if (switchMs < 0) break;
    }
    if (runs > 0) state.counters["rss_MiB_2s_after"] = rssTotal / runs;
}
BENCHMARK(BM_SwitchToBackgroundPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
