// One whole daily change of the archive, as the sync task's forced sync runs
// it: the archive's answer from a loopback server, the UHD download, the
// picture's variants, the fit of both targets (2560 x 1440, captions on),
// their previews and the hand-over to the desktop. Each iteration starts
// from a home without the day's picture, so everything is made again.
// Reports the median CPU time of a change (all threads of the process) and
// the peak resident memory of the process (getrusage), beside what it held
// before the first change; aims: at most 0.3 s of CPU and 80 MiB.
// Beside the change, in turn with it in each round, so that the load of a
// shared machine weighs on all three:
// - its limit: libjpeg-turbo alone decoding the download at the scale the
//   change decodes it, on one thread, and encoding the files the change
//   encodes at their sizes (the fitted picture and the small preview);
// - the change's own pixel work alone, through the program's imaging: the
//   download checked whole with its pixels kept, the captioned fit and the
//   preview made from them; what the change takes beyond it is its download,
//   records, copies and hand-overs.
// Under valgrind --tool=callgrind --smc-check=all (orc's compiled code needs
// it) each part of each round is counted on its own: a dump named after it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "bench/Median.h"
#include "BenchPictures.h"
#include "ChangePixelWork.h"
#include "LibjpegAlone.h"
#include "core/Telemetry.h"
#include "data/Settings.h"
#include "imaging/helpers/ImagingHelper.h"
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
QString g_download; // the server's picture

// The display the change fits to.
const QSizeF kDisplay(2560, 1440);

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

using Brightmere::Bench::Median;

// Wall and CPU milliseconds of one part of a round.
struct Timed {
    bool ok = false;
    double ms = 0;
    double cpuMs = 0;
    double sysMs = 0; // of the CPU time, in the kernel
    double faults = 0; // pages first touched
};

rusage Usage() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// `part` names its callgrind dump.
template <typename Work> Timed Time(const char* part, Work&& work) {
    CALLGRIND_ZERO_STATS;
    const double cpu = CpuSeconds();
    const rusage before = Usage();
    const auto start = std::chrono::steady_clock::now();
    Timed timed;
    timed.ok = work();
    timed.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    timed.cpuMs = (CpuSeconds() - cpu) * 1e3;
    const rusage after = Usage();
    CALLGRIND_DUMP_STATS_AT(part);
    timed.sysMs = double(after.ru_stime.tv_sec - before.ru_stime.tv_sec) * 1e3 +
                  double(after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1e3;
    timed.faults = double(after.ru_minflt - before.ru_minflt);
    return timed;
}

// The smallest eighth of its size at which libjpeg's decoding of the
// download still fills the display, as the change decodes it (six eighths of
// UHD, 2880 x 1620, for 2560 x 1440).
unsigned FillingEighths(QSize picture) {
    for (unsigned m = 1; m < 8; ++m)
        if ((picture.width() * m + 7) / 8 >= unsigned(kDisplay.width()) &&
            (picture.height() * m + 7) / 8 >= unsigned(kDisplay.height()))
            return m;
    return 8;
}

// The files the change encodes: the fitted picture (the lock screen's and
// the previews of both are copies of it) and the small preview of the
// download.
std::vector<QSize> EncodedSizes() {
    using Imaging::Helpers::ImagingHelper;
    const QSizeF preview = Data::Settings::GeneralSettingsContainer()->DisplayPreviewSize();
    return {kDisplay.toSize(),
            QSize(int(ImagingHelper::RoundToUInt32(preview.width())), int(ImagingHelper::RoundToUInt32(preview.height())))};
}

Timed TimeLimit(unsigned eighths, const std::vector<QSize>& sizes) {
    return Time("limit", [&] { return Brightmere::Bench::DecodeAndEncodeWithLibjpeg(g_download, eighths, sizes); });
}

// The change's pixel work alone, on a copy of the download that nothing was
// made from yet.
Timed TimePixelWorkAlone(const QString& copy, const QString& caption) {
    const QString fitted = copy + QStringLiteral(".fitted.jpg"), preview = copy + QStringLiteral(".preview.jpg");
    const QSizeF previewSize = Data::Settings::GeneralSettingsContainer()->DisplayPreviewSize();
    const Timed timed = Time("pixel work", [&] {
        return Brightmere::Bench::ChangePixelWork(copy, kDisplay, previewSize, caption, fitted, preview);
    });
    QFile::remove(fitted);
    QFile::remove(preview);
    return timed;
}

Timed TimeChange() {
    return Time("change", [] {
        auto task = std::make_shared<Tasks::Internal::PicturesSyncBackgroundTask>();
        return Platform::WaitFor(task->ExecuteAsync(Data::Pictures::PictureType::Bing)) ==
               Tasks::Enums::TaskExecutionStatus::Succeeded;
    });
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

// The caption the change draws: the picture's title and description.
QString Caption(const QByteArray& answer) {
    const auto image = nlohmann::ordered_json::parse(answer.toStdString())["images"][0];
    return QString::fromStdString(image["title"].get<std::string>()) + QStringLiteral(". ") +
           QString::fromStdString(image["copyright"].get<std::string>());
}

void BM_DailyArchiveChange(benchmark::State& state) {
    HttpFixtureServer server;
    const QByteArray answer = ArchiveAnswer();
    server.Route("GET", "/HPImageArchive.aspx", FixtureResponse::Json(answer));
    QFile uhd(g_download);
    uhd.open(QIODevice::ReadOnly);
    server.Route("GET", "/th", FixtureResponse::Bytes(uhd.readAll(), "image/jpeg"));
    qputenv("BRIGHTMERE_HOST_MAP", QStringLiteral("https://www.bing.com=%1").arg(server.BaseUrl()).toUtf8());

    auto desktop = std::make_shared<Brightmere::Test::RecordingWallpaperBackend>();
    Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(desktop);
    auto* bing = Data::Settings::BingSettingsContainer();
    bing->SetRegionalDailyImagesSource(Data::Pictures::BingRegionalSource::USA);
    bing->SetOptimalPictureSize(QSizeF(3840, 2160));
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(kDisplay);
    for (Data::Containers::ITargetSettingsContainer* target :
         {static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::BackgroundSettingsContainer()),
          static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::LockscreenSettingsContainer())}) {
        target->SetSelectedOption(Data::Pictures::PictureSourceOption::Bing);
        target->SetHasOverlayDescription(true);
    }
    const unsigned eighths = FillingEighths(QSize(3840, 2160));
    const std::vector<QSize> sizes = EncodedSizes();
    const QString caption = Caption(answer);
    const QString copy = QDir(g_home).filePath(QStringLiteral("alone.jpg"));

    // A change that fails says why.
    auto reports = Core::Telemetry::CustomEventLogged().Subscribe([](const Core::TelemetryEventArgs& e) {
        if (e.Name.startsWith(QLatin1String("Exception_"))) qWarning("%s", qPrintable(e.Name));
    });
    std::vector<double> cpus, changes, limits, limitCpus, ratios, cpuRatios, alones, aloneCpus, aloneRatios, beyond,
        beyondCpus, sys, faults, aloneSys, aloneFaults;
    state.counters["start_MiB"] = PeakMiB();
    for (auto _ : state) {
        ForgetTheDaysPicture();
        desktop->calls.clear();
        QFile::remove(copy);
        if (!QFile::copy(g_download, copy)) {
            state.SkipWithError("the download cannot be copied");
            break;
        }

        const Timed limit = TimeLimit(eighths, sizes);
        if (!limit.ok) {
            state.SkipWithError("libjpeg cannot decode the download");
            break;
        }
        const Timed alone = TimePixelWorkAlone(copy, caption);
        QFile::remove(copy);
        if (!alone.ok) {
            state.SkipWithError("the pixel work alone failed");
            break;
        }
        const Timed change = TimeChange();
        if (!change.ok || desktop->calls.size() != 2) {
            qWarning("%s, %d hand-overs", change.ok ? "succeeded" : "failed", int(desktop->calls.size()));
            state.SkipWithError("the change did not reach both targets");
            break;
        }
        state.SetIterationTime(change.ms / 1e3);
        cpus.push_back(change.cpuMs / 1e3);
        changes.push_back(change.ms);
        limits.push_back(limit.ms);
        limitCpus.push_back(limit.cpuMs);
        ratios.push_back(change.ms / limit.ms);
        cpuRatios.push_back(change.cpuMs / limit.cpuMs);
        alones.push_back(alone.ms);
        aloneCpus.push_back(alone.cpuMs);
        aloneRatios.push_back(alone.ms / limit.ms);
        beyond.push_back(change.ms - alone.ms);
        beyondCpus.push_back(change.cpuMs - alone.cpuMs);
        sys.push_back(change.sysMs);
        faults.push_back(change.faults);
        aloneSys.push_back(alone.sysMs);
        aloneFaults.push_back(alone.faults);
    }
    // The mean has the first change's start-up in it; the median does not.
    if (!cpus.empty())
        state.counters["cpu_s_mean"] = std::accumulate(cpus.begin(), cpus.end(), 0.0) / double(cpus.size());
    state.counters["cpu_s_median"] = Median(cpus);
    state.counters["change_ms_median"] = Median(changes);
    state.counters["limit_ms_median"] = Median(limits);
    state.counters["limit_cpu_ms_median"] = Median(limitCpus);
    // A ratio is the median of the rounds' own ratios.
    state.counters["change_per_limit"] = Median(ratios);
    state.counters["change_cpu_per_limit_cpu"] = Median(cpuRatios);
    state.counters["pixel_work_ms_median"] = Median(alones);
    state.counters["pixel_work_cpu_ms_median"] = Median(aloneCpus);
    state.counters["pixel_work_per_limit"] = Median(aloneRatios);
    state.counters["beyond_pixel_work_ms_median"] = Median(beyond);
    state.counters["beyond_pixel_work_cpu_ms_median"] = Median(beyondCpus);
    state.counters["sys_ms_median"] = Median(sys);
    state.counters["faults_median"] = Median(faults);
    state.counters["pixel_work_sys_ms_median"] = Median(aloneSys);
    state.counters["pixel_work_faults_median"] = Median(aloneFaults);
    state.counters["peak_MiB"] = PeakMiB();
    Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
}
BENCHMARK(BM_DailyArchiveChange)->Iterations(9)->Unit(benchmark::kMillisecond)->UseManualTime();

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
    g_download = QDir(g_home).filePath(QStringLiteral("photo-3840x2160.jpg"));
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
