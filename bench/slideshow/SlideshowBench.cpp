// One slideshow step of the desktop background, as the program's slideshow
// command runs it: the next file of the folders, its copy into the cache, its
// metadata, the fit of a 24 MP JPEG to 2560 x 1440 with a caption, the
// preview, and the hand-over to GNOME's settings (GLib's key-file back end
// in a temporary home). Aim: at most 120 ms, and at most 1.25 times its
// limit: what libjpeg-turbo alone takes to decode the file at half its size
// and to encode a 2560 x 1440 picture, timed in the same rounds, in turn
// with the step, so that the load of a shared machine weighs on both.
// Beside them, in the same rounds, libvips alone doing the step's pixel work
// without its caption and files: what our use of libvips can come down to;
// and the step's own fit alone (the caption drawn, the file checked to its
// end and written): what the step takes beyond it is its files, the preview
// and the desktop's settings.
// The same step as a whole brightmere-task process, as the host starts it
// when the user comes back (a slideshow timed on the user's presence); aim:
// at most 0.16 s of wall time. BRIGHTMERE_BENCH_TASK_PROGRAM runs another
// build's program instead.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <vips/vips8>

#include "bench/Median.h"
#include "BenchPictures.h"
#include "LibjpegAlone.h"
#include "data/Settings.h"
#include "imaging/helpers/ImagingHelper.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/System/ImagingEnvironment.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/GSettingsBackend.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"

using namespace Quorvel::BrightmereApp;

namespace {

QString g_folder;

// The folder with two files, so each step takes the other one, shown by the
// desktop background's slideshow with a caption.
Data::Containers::IBackgroundSettingsContainer* PrepareSlideshow() {
    const QString first = Brightmere::Bench::PhotoLikeJpeg(g_folder, 6000, 4000);
    const QString second = QDir(g_folder).filePath(QStringLiteral("second.jpg"));
    QFile::remove(second);
    QFile::copy(first, second);

    Core::Storage::FolderMap map;
    map.insert(QStringLiteral("$v1-") + g_folder, g_folder);
    auto* background = Data::Settings::BackgroundSettingsContainer();
    background->SetSlideshowDirectories(map);
    background->SetSelectedOption(Data::Pictures::PictureSourceOption::Slideshow);
    background->SetHasOverlayDescription(true);
    Data::Settings::GeneralSettingsContainer()->SetDisplaySize(QSizeF(2560, 1440));
    return background;
}

using Brightmere::Bench::Median;

// The CPU time of the whole process, all its threads.
double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The step's limit: the file decoded at half its size and 2560 x 1440 of it
// encoded, by libjpeg-turbo alone.
bool DecodeAtHalfAndEncode(const QString& path) {
    return Brightmere::Bench::DecodeAndEncodeWithLibjpeg(path, 4, {QSize(2560, 1440)});
}

// libvips on its own: the file decoded at half its size, Lanczos3 to fill
// 2560 x 1440, the middle cut out and encoded as the step encodes it. Its
// decoding stops at the last row the cut needs, where the step reads the
// file to its end. Returns false when libvips fails.
bool LibvipsAlone(const QString& path) {
    using vips::VImage;
    try {
        const VImage in = VImage::jpegload(QFile::encodeName(path).constData(),
                                           VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("shrink", 2));
        const double scale = std::max(2560.0 / in.width(), 1440.0 / in.height());
        const int width = int(std::lround(in.width() * scale)), height = int(std::lround(in.height() * scale));
        const VImage filled =
            in.resize(
                  double(width) / in.width(),
                  VImage::option()->set("vscale", double(height) / in.height())->set("kernel", VIPS_KERNEL_LANCZOS3))
                .extract_area((width - 2560) / 2, (height - 1440) / 2, 2560, 1440);
        VipsBlob* encoded =
            filled.jpegsave_buffer(VImage::option()->set("Q", 90)->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON));
        const bool ok = VIPS_AREA(encoded)->length > 0;
        vips_area_unref(VIPS_AREA(encoded));
        return ok;
    } catch (const vips::VError&) {
        return false;
    }
}

// The step's fit on its own, with the caption the step draws (the file's
// name), from a copy of the file that nothing was made from yet, so that
// nothing made before stands in for it: its seconds, none when it fails.
std::optional<double> FitAlone(const QString& path) {
    const QString source = QDir(g_folder).filePath(QStringLiteral(".fit-alone.jpg"));
    const QString destination = QDir(g_folder).filePath(QStringLiteral(".fit-alone-fitted.jpg"));
    QFile::remove(source);
    if (!QFile::copy(path, source)) return std::nullopt;
    Imaging::PictureOptimizeOptions options(QSizeF(2560, 1440));
    options.TextOverlay = Imaging::PictureTextOverlayOptions(QFileInfo(path).fileName());
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Platform::WaitFor(Imaging::Helpers::ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(
        source, destination, std::optional<Imaging::PictureOptimizeOptions>(options), false));
    const double seconds = Seconds(start);
    QFile::remove(source);
    QFile::remove(destination);
    if (!ok) return std::nullopt;
    return seconds;
}

// Each round runs the limit, libvips alone, the fit alone and the step in turn; a ratio is the
// median of the rounds' own ratios.
void BM_SlideshowStep(benchmark::State& state) {
    PrepareSlideshow();
    const QString file = Brightmere::Bench::PhotoLikeJpeg(g_folder, 6000, 4000);
    std::vector<double> steps, limits, ratios, stepCpus, limitCpus, bounds, boundRatios, fits, fitRatios, rests;
    for (auto _ : state) {
        const double limitCpu = CpuSeconds();
        const auto limitStart = std::chrono::steady_clock::now();
        if (!DecodeAtHalfAndEncode(file)) {
            state.SkipWithError("libjpeg cannot decode the file");
            break;
        }
        const double limit = Seconds(limitStart);
        limitCpus.push_back((CpuSeconds() - limitCpu) * 1e3);

        const auto boundStart = std::chrono::steady_clock::now();
        if (!LibvipsAlone(file)) {
            state.SkipWithError("libvips alone cannot fit the file");
            break;
        }
        const double bound = Seconds(boundStart);

        const std::optional<double> fitted = FitAlone(file);
        if (!fitted) {
            state.SkipWithError("the fit alone failed");
            break;
        }
        const double fit = *fitted;

        const double stepCpu = CpuSeconds();
        const auto stepStart = std::chrono::steady_clock::now();
        auto task = std::make_shared<Tasks::Internal::SlideshowBackgroundTask>();
        const bool ok = Platform::WaitFor(task->ExecuteAsync(Data::Enums::PersonalizationTarget::Background, true));
        const double step = Seconds(stepStart);
        stepCpus.push_back((CpuSeconds() - stepCpu) * 1e3);
        if (!ok) {
            state.SkipWithError("the step failed");
            break;
        }
        state.SetIterationTime(step);
        steps.push_back(step * 1e3);
        limits.push_back(limit * 1e3);
        ratios.push_back(step / limit);
        bounds.push_back(bound * 1e3);
        boundRatios.push_back(bound / limit);
        fits.push_back(fit * 1e3);
        fitRatios.push_back(fit / limit);
        rests.push_back((step - fit) * 1e3);
    }
    state.counters["step_ms_median"] = Median(steps);
    state.counters["limit_ms_median"] = Median(limits);
    state.counters["step_per_limit"] = Median(ratios);
    state.counters["vips_alone_ms_median"] = Median(bounds);
    state.counters["vips_alone_per_limit"] = Median(boundRatios);
    state.counters["fit_alone_ms_median"] = Median(fits);
    state.counters["fit_alone_per_limit"] = Median(fitRatios);
    state.counters["step_beyond_fit_ms_median"] = Median(rests);
    state.counters["step_cpu_ms_median"] = Median(stepCpus);
    state.counters["limit_cpu_ms_median"] = Median(limitCpus);
}
BENCHMARK(BM_SlideshowStep)->Iterations(15)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SlideshowStepProcess(benchmark::State& state) {
    PrepareSlideshow()->SetSlideshowTimingOption(Data::Enums::SlideshowTimingOption::UserPresent);
    // The task process opens the settings itself.
    Platform::AppData::ApplicationData::CloseCurrent();

    // Another build's program may stand in, to compare the two.
    std::string program = qEnvironmentVariableIsSet("BRIGHTMERE_BENCH_TASK_PROGRAM")
                              ? qEnvironmentVariable("BRIGHTMERE_BENCH_TASK_PROGRAM").toStdString()
                              : std::string(TASK_PROGRAM);
    std::string entry = "Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask";
    std::string registrationOption = "--registration", registration = "SlideshowBackgroundTask_UserPresent";
    std::string triggerOption = "--trigger", trigger = "system:UserPresent";
    char* argv[] = {program.data(), entry.data(), registrationOption.data(), registration.data(), triggerOption.data(),
                    trigger.data(), nullptr};
    // Each run hands a fitted picture to GNOME's settings.
    const QString keyfile = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/glib-2.0/settings/keyfile");
    double wall = 0;
    for (auto _ : state) {
        const QDateTime before = QFileInfo(keyfile).lastModified();
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv(program.c_str(), argv);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the step failed");
            break;
        }
        if (QFileInfo(keyfile).lastModified() == before) {
            state.SkipWithError("no picture reached the desktop's settings");
            break;
        }
    }

    state.counters["wall_s"] = wall / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_SlideshowStepProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    Quorvel::BrightmereApp::Platform::System::KeepImagingModulesOut();
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(path);
        setenv(var, path.toLocal8Bit().constData(), 1);
    }
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    // The task process chooses GNOME's settings as the desktop's, with no
    // session bus to ask anything else.
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    g_folder = home.path() + QStringLiteral("/Pictures");
    QDir().mkpath(g_folder);
    Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(
        std::make_shared<Platform::Wallpaper::GSettingsBackend>(Platform::Wallpaper::GSettingsBackend::Family::Gnome));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
    return 0;
}
