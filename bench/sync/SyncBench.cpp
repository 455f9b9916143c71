// One whole daily change of the archive, as the sync task's forced sync runs
// it: the archive's answer from a loopback server, the UHD download, the
// picture's variants, the fit of both targets (2560 x 1440, captions on),
// their previews and the hand-over to the desktop. Each iteration starts
// from a home without the day's picture, so everything is made again.
// Reports the median CPU time of a change (all threads of the process) and
// the peak resident memory of the process (getrusage), beside what it held
// before the first change; aims: at most 0.3 s of CPU and 80 MiB.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchPictures.h"
#include "core/Telemetry.h"
#include "data/Settings.h"
#include "platform/Paths.h"
#include "platform/System/HeapTuning.h"
#include "platform/System/ImagingEnvironment.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/RecordingWallpaperBackend.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::HttpFixtureServer;

namespace {

QString g_home;

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakMiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The recorded archive answer, dated on the machine's today so that the
// picture is current.
QByteArray ArchiveAnswer() {
    QFile file(QStringLiteral(IMAGING_TEST_DATA "/bing_archive.json"));
    file.open(QIODevice::ReadOnly);
    auto answer = nlohmann::ordered_json::parse(file.readAll().toStdString());
    const QDate today = QDateTime::currentDateTimeUtc().date();
    auto& image = answer["images"][0];
    image["startdate"] = today.toString(QStringLiteral("yyyyMMdd")).toStdString();
    image["fullstartdate"] = today.toString(QStringLiteral("yyyyMMdd")).toStdString() + "0000";
    image["enddate"] = today.addDays(1).toString(QStringLiteral("yyyyMMdd")).toStdString();
    return QByteArray::fromStdString(answer.dump());
}

void ForgetTheDaysPicture() {
    Data::Settings::BingSettingsContainer()->SetCurrentImage(nullptr);
    Data::Settings::BackgroundSettingsContainer()->SetCurrentImage(nullptr);
    Data::Settings::LockscreenSettingsContainer()->SetCurrentImage(nullptr);
    // The folder itself stays, as the program's start-up leaves it.
    QDir folder(QDir(Platform::Paths::LocalFolder()).filePath(QStringLiteral("Bing")));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
}

void BM_DailyArchiveChange(benchmark::State& state) {
    HttpFixtureServer server;
    server.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Json(ArchiveAnswer()));
    QFile uhd(QDir(g_home).filePath(QStringLiteral("photo-3840x2160.jpg")));
    uhd.open(QIODevice::ReadOnly);
    server.Route("GET", "/th", FixtureResponse::Bytes(uhd.readAll(), "image/jpeg"));
    qputenv("BRIGHTMERE_HOST_MAP", QStringLiteral("https://www.bing.com=%1").arg(server.BaseUrl()).toUtf8());

    auto desktop = std::make_shared<Brightmere::Test::RecordingWallpaperBackend>();
    Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(desktop);
    auto* bing = Data::Settings::BingSettingsContainer();
    bing->SetRegionalDailyImagesSource(Data::Pictures::BingRegionalSource::USA);
    bing->SetOptimalPictureSize(QSizeF(3840, 2160));
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(2560, 1440));
    for (Data::Containers::ITargetSettingsContainer* target :
         {static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::BackgroundSettingsContainer()),
          static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::LockscreenSettingsContainer())}) {
        target->SetSelectedOption(Data::Pictures::PictureSourceOption::Bing);
        target->SetHasOverlayDescription(true);
    }

    // A change that fails says why.
    auto reports = Core::Telemetry::CustomEventLogged().Subscribe([](const Core::TelemetryEventArgs& e) {
        if (e.Name.startsWith(QLatin1String("Exception_"))) qWarning("%s", qPrintable(e.Name));
    });
    std::vector<double> cpus;
    state.counters["start_MiB"] = PeakMiB();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetTheDaysPicture();
        desktop->calls.clear();
        state.ResumeTiming();

        const double before = CpuSeconds();
        auto task = std::make_shared<Tasks::Internal::PicturesSyncBackgroundTask>();
        const auto status = Platform::WaitFor(task->ExecuteAsync(Data::Pictures::PictureType::Bing));
        cpus.push_back(CpuSeconds() - before);

        if (status != Tasks::Enums::TaskExecutionStatus::Succeeded || desktop->calls.size() != 2) {
            qWarning("status %d, %d hand-overs", int(status), int(desktop->calls.size()));
            state.SkipWithError("the change did not reach both targets");
            break;
        }
    }
    // The mean has the first change's start-up in it; the median does not.
    if (!cpus.empty())
        state.counters["cpu_s_mean"] = std::accumulate(cpus.begin(), cpus.end(), 0.0) / double(cpus.size());
    std::sort(cpus.begin(), cpus.end());
    if (!cpus.empty()) state.counters["cpu_s_median"] = cpus[cpus.size() / 2];
    state.counters["peak_MiB"] = PeakMiB();
    Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
}
BENCHMARK(BM_DailyArchiveChange)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // As brightmere-task sets its heap up.
    Quorvel::BrightmereApp::Platform::System::UseCompactHeap();
    Quorvel::BrightmereApp::Platform::System::KeepImagingModulesOut();
    QTemporaryDir home;
    g_home = home.path();
    // The server's picture is made in a child process, so that its making
    // counts in neither the CPU time nor the peak of this one.
    const pid_t maker = ::fork();
    if (maker == 0) {
        Brightmere::Bench::PhotoLikeJpeg(g_home, 3840, 2160);
        ::_exit(0);
    }
    int made = 0;
    ::waitpid(maker, &made, 0);
    QCoreApplication app(argc, argv);
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(path);
        setenv(var, path.toLocal8Bit().constData(), 1);
    }
    // No session bus: nothing outside this process takes part.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
