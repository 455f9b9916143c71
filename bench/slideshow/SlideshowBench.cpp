// One slideshow step of the desktop background, as the program's slideshow
// command runs it: the next file of the folders, its copy into the cache, its
// metadata, the fit of a 24 MP JPEG to 2560 x 1440 with a caption, the
// preview, and the hand-over to GNOME's settings (GLib's key-file back end
// in a temporary home). Aim: at most 120 ms.
// The same step as a whole brightmere-task process, as the host starts it
// when the user comes back (a slideshow timed on the user's presence); aim:
// at most 0.16 s of wall time. BRIGHTMERE_BENCH_TASK_PROGRAM runs another
// build's program instead.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchPictures.h"
#include "data/Settings.h"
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

void BM_SlideshowStep(benchmark::State& state) {
    PrepareSlideshow();
    for (auto _ : state) {
        auto task = std::make_shared<Tasks::Internal::SlideshowBackgroundTask>();
        const bool ok = Platform::WaitFor(task->ExecuteAsync(Data::Enums::PersonalizationTarget::Background, true));
        if (!ok) state.SkipWithError("the step failed");
    }
}
BENCHMARK(BM_SlideshowStep)->Unit(benchmark::kMillisecond)->UseRealTime();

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
