// Fitting, captions and thumbnails through the real ImagingHelper, on
// photo-like baseline JPEGs made at start.
//
//   imaging_bench [--pictures=DIR] [benchmark flags]
//
// DIR keeps the pictures (so other tools can be timed on the same files);
// without it they go to a temporary folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

#include "BenchPictures.h"
#include "imaging/helpers/ImagingHelper.h"
#include "platform/System/ImagingEnvironment.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureFitOption;
using Imaging::Helpers::ImagingHelper;

namespace {

QString g_folder;

struct Source {
    const char* name;
    int width, height;
};
const Source kSources[] = {{"UHD", 3840, 2160}, {"24MP", 6000, 4000}};
const QSizeF kTargets[] = {{1920, 1080}, {2560, 1440}};
const PictureFitOption kFits[] = {PictureFitOption::Fill, PictureFitOption::Fit, PictureFitOption::Center};

Imaging::PictureTextOverlayOptions TwoLineCaption() {
    Imaging::PictureTextOverlayOptions caption(
        QStringLiteral("Lighthouse on the cliffs at dawn, with the tide coming in over the rocks below "
                       "(© Some Photographer / Agency)"));
    caption.FontSize = 24;
    caption.HasShadowEffect = true;
    caption.ShadowAmount = 2;
    return caption;
}

// A copy of the picture that nothing was made from yet, made outside the
// timing: a file fitted again from the same source and options is the one
// made before, so every round needs a new source to do the work.
QString FreshCopy(benchmark::State& state, const QString& input) {
    state.PauseTiming();
    const QString copy = QDir(g_folder).filePath(QStringLiteral(".round.jpg"));
    QFile::remove(copy);
    if (!QFile::copy(input, copy)) state.SkipWithError("the picture cannot be copied");
    state.ResumeTiming();
    return copy;
}

void Fit(benchmark::State& state, Source source, QSizeF target, PictureFitOption fit, bool caption) {
    const QString input = Brightmere::Bench::PhotoLikeJpeg(g_folder, source.width, source.height);
    const QString output = QDir(g_folder).filePath(QStringLiteral("fitted.jpg"));
    Imaging::PictureOptimizeOptions options(target);
    options.Fit = fit;
    if (caption) options.TextOverlay = TwoLineCaption();
    for (auto _ : state) {
        const bool ok = Platform::WaitFor(
            ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(FreshCopy(state, input), output, options, false));
        if (!ok) state.SkipWithError("the fitting failed");
    }
}

void Thumbnail(benchmark::State& state, QSizeF size) {
    const QString input = Brightmere::Bench::PhotoLikeJpeg(g_folder, 3840, 2160);
    for (auto _ : state) {
        const bool ok = Platform::WaitFor(ImagingHelper::CreateThumbnailAsync(g_folder, FreshCopy(state, input),
                                                                              QStringLiteral("thumbnail.jpg"), size));
        if (!ok) state.SkipWithError("the thumbnail failed");
    }
}

const char* FitName(PictureFitOption fit) {
    switch (fit) {
    case PictureFitOption::Fill: return "Fill";
    case PictureFitOption::Fit: return "Fit";
    default: return "Center";
    }
}

void Register() {
    for (const Source& source : kSources)
        for (const QSizeF& target : kTargets)
            for (PictureFitOption fit : kFits)
                for (bool caption : {false, true}) {
                    const std::string name =
                        std::string("Fit/") + source.name + "/" + std::to_string(int(target.width())) + "x" +
                        std::to_string(int(target.height())) + "/" + FitName(fit) + (caption ? "/caption" : "/plain");
                    benchmark::RegisterBenchmark(name.c_str(), Fit, source, target, fit, caption)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
                }
    // The preview of a 1920 x 1080 display, and the tile and notification sizes.
    const std::pair<const char*, QSizeF> thumbnails[] = {{"Thumbnail/UHD/preview", {1920 * 0.277, 1080 * 0.277}},
                                                         {"Thumbnail/UHD/tile-square", {610, 610}},
                                                         {"Thumbnail/UHD/tile-wide", {620, 300}},
                                                         {"Thumbnail/UHD/toast", {720, 360}}};
    for (const auto& [name, size] : thumbnails)
        benchmark::RegisterBenchmark(name, Thumbnail, size)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    Quorvel::BrightmereApp::Platform::System::KeepImagingModulesOut();
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pictures=", 11) == 0) {
            g_folder = QString::fromLocal8Bit(argv[i] + 11);
            QDir().mkpath(g_folder);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (g_folder.isEmpty()) g_folder = temporary.path();
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
