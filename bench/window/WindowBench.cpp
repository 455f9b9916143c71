// brightmere from a start to its first frame, and its resident memory two
// seconds after that frame (aims: the first frame within 400 ms, 100 MiB);
// the switch to the desktop-background page; the memory after every page was
// visited ten times.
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
#include <optional>
#include <benchmark/benchmark.h>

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

// The real program in a fresh temporary home on a private session bus, with
// its route log on stderr; asked through the bus as a pinned page asks.
class BusWindow {
public:
    // Started on the page of `tileId`; false in Started() when it could not be.
    explicit BusWindow(const QString& tileId) {
        // A bus that starts none of the desktop's services, which would weigh on the figures.
        try {
            bus_.emplace();
        } catch (const std::exception&) {
            return;
        }
        address_ = bus_->Address();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            env.insert(QString::fromLatin1(variable), home_.path() + u'/' + QString::fromLatin1(variable));
        if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("qt.scenegraph.time.renderloop=true\nbrightmere.app.routes=true"));
        window_.setProcessEnvironment(env);
        window_.start(QStringLiteral(WINDOW_PROGRAM), {tileId});
        // The first page is shown once its route was taken and a frame followed.
        started_ = WaitForFrameAfter("tile " + tileId.toUtf8(), 20000) >= 0;
        connection_.emplace(QDBusConnection::connectToBus(address_, QStringLiteral("bench")));
    }
    ~BusWindow() {
        connection_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
        window_.terminate();
        if (!window_.waitForFinished(5000)) {
            window_.kill();
            window_.waitForFinished();
        }
    }
    bool Started() const { return started_; }
    qint64 Pid() const { return window_.processId(); }
    // Forgets what the window logged so far.
    void ClearLog() {
        window_.readAllStandardError();
        log_.clear();
    }
    // Asks the window for a pinned page, as its launcher does.
    void SelectPage(const QString& tileId) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("com.quorvel.Brightmere"),
                                                           QStringLiteral("/com/quorvel/Brightmere"),
                                                           QStringLiteral("org.freedesktop.Application"),
                                                           QStringLiteral("ActivateAction"));
        call << QStringLiteral("tile") << QVariantList{QVariant::fromValue(QDBusVariant(tileId))} << QVariantMap();
        connection_->call(call, QDBus::NoBlock);
    }
    // Milliseconds until a frame drawn after the log's line with `route`; -1 when none came.
    double WaitForFrameAfter(const QByteArray& route, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && window_.state() != QProcess::NotRunning) {
            window_.waitForReadyRead(5);
            log_ += window_.readAllStandardError();
            const qsizetype at = log_.indexOf(route);
            if (at >= 0 && log_.indexOf("Frame rendered", at) >= 0) return clock.nsecsElapsed() / 1e6;
        }
        return -1;
    }

private:
    QTemporaryDir home_;
    std::optional<Brightmere::Test::BusDaemon> bus_;
    QString address_;
    QProcess window_;
    QByteArray log_;
    std::optional<QDBusConnection> connection_;
    bool started_ = false;
};

// The switch from another page to the desktop-background page with its
// preview: from the shell's request (a tile id handed over on the session bus,
// as a pinned page does) to the first frame drawn after the page was opened,
// and the resident memory two seconds later with the page open. Aims: 150 ms,
// 150 MiB. The window starts on the network page, on a private session bus.
void BM_SwitchToBackgroundPage(benchmark::State& state) {
    double rssTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        BusWindow window(QStringLiteral("m_network"));
        if (!window.Started()) {
            state.SkipWithError("the window never showed its first page");
            break;
        }
        QThread::msleep(500); // let the first page settle before the switch is timed
        window.ClearLog();
        window.SelectPage(QStringLiteral("m_background"));
        // The page is made while the request is handled; the next frame shows it.
        const double switchMs = window.WaitForFrameAfter("tile m_background", 20000);
        if (switchMs < 0) {
            state.SkipWithError("the background page was never drawn");
            break;
        }
        state.SetIterationTime(switchMs / 1000.0);
        QThread::sleep(2);
        window.ClearLog();
        rssTotal += ResidentMiB(window.Pid());
        ++runs;
    }
    if (runs > 0) state.counters["rss_MiB_2s_after"] = rssTotal / runs;
}
BENCHMARK(BM_SwitchToBackgroundPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Every page of the list visited ten times in a row: the resident memory
// after the first round and after the tenth (aim: within 20 MiB of the
// first), as pages left behind give back what they held.
void BM_VisitEveryPageTenTimes(benchmark::State& state) {
    const QStringList pages{QStringLiteral("m_background"), QStringLiteral("m_lockscreen"), QStringLiteral("m_bing"),
                            QStringLiteral("m_winspotlight"), QStringLiteral("m_network"), QStringLiteral("m_about"),
                            QStringLiteral("m_donation")};
    for (auto _ : state) {
        BusWindow window(QStringLiteral("m_network"));
        if (!window.Started()) {
            state.SkipWithError("the window never showed its first page");
            break;
        }
        double first = 0;
        double last = 0;
        QElapsedTimer clock;
        clock.start();
        for (int round = 1; round <= 10; ++round) {
            for (const QString& page : pages) {
                window.ClearLog();
                window.SelectPage(page);
                if (window.WaitForFrameAfter("tile " + page.toUtf8(), 20000) < 0) {
                    state.SkipWithError("a page was never drawn");
                    return;
                }
                QThread::msleep(300); // its preview and data loaded
            }
            QThread::sleep(1);
            window.ClearLog();
            (round == 1 ? first : last) = ResidentMiB(window.Pid());
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["rss_MiB_first_round"] = first;
        state.counters["rss_MiB_tenth_round"] = last;
        state.counters["rss_MiB_growth"] = last - first;
    }
}
BENCHMARK(BM_VisitEveryPageTenTimes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
