// imaging_fit_once INPUT OUTPUT WIDTHxHEIGHT [fit] [title]
//
// Fits INPUT to the size as the program does for a desktop background and
// writes OUTPUT. fit is Fill (default), Fit, Stretch or Center; a title is
// drawn as the caption, bottom right with its shadow.
#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>

#include "imaging/helpers/ImagingHelper.h"
#include "platform/System/HeapTuning.h"
#include "platform/System/ImagingEnvironment.h"
#include "platform/WaitFor.h"

using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureFitOption;

namespace {
int Usage() {
    std::fprintf(stderr, "usage: imaging_fit_once INPUT OUTPUT WIDTHxHEIGHT [Fill|Fit|Stretch|Center] [title]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    // As brightmere-task sets its heap up.
    Platform::System::UseCompactHeap();
    Platform::System::KeepImagingModulesOut();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return Usage();
    const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args[3]);
    if (!size.hasMatch()) return Usage();

    Imaging::PictureOptimizeOptions options(QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()));
    if (args.size() > 4) {
        const QString fit = args[4].toLower();
        if (fit == QLatin1String("fill")) options.Fit = PictureFitOption::Fill;
        else if (fit == QLatin1String("fit")) options.Fit = PictureFitOption::Fit;
        else if (fit == QLatin1String("stretch")) options.Fit = PictureFitOption::Stretch;
        else if (fit == QLatin1String("center")) options.Fit = PictureFitOption::Center;
        else return Usage();
    }
    if (args.size() > 5) options.TextOverlay.emplace(args[5]);

    const bool ok = Platform::WaitFor(
        Imaging::Helpers::ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(args[1], args[2], options, false));
    if (!ok) std::fprintf(stderr, "imaging_fit_once: the picture could not be fitted\n");
    return ok ? 0 : 1;
}
