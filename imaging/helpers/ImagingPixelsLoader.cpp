#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <mutex>

#include "imaging/helpers/internal/ImagingPixels.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal {

namespace {

// Installed beside the program (lib/brightmere next to bin), else the one of
// the build tree the program was built in.
QStringList Candidates() {
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString installed = QFileInfo(program).dir().filePath(QStringLiteral("../" BRIGHTMERE_PIXELS_INSTALLED));
    return {installed, QStringLiteral(BRIGHTMERE_PIXELS_BUILT)};
}

} // namespace

const PixelWork& Pixels() {
    static const PixelWork* work = nullptr;
    static QString failure;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const QString& path : Candidates()) {
            if (!QFileInfo::exists(path)) continue;
            QLibrary library(path);
            using Entry = const PixelWork* (*)();
            if (const auto entry = reinterpret_cast<Entry>(library.resolve(BRIGHTMERE_PIXEL_WORK_ENTRY))) {
                work = entry(); // the library stays loaded for the life of the process
                return;
            }
            failure = library.errorString();
        }
        if (failure.isEmpty()) failure = QStringLiteral("it is not installed");
    });
    if (!work)
        throw Platform::NotSupportedException(QStringLiteral("The picture library cannot be loaded: %1").arg(failure));
    return *work;
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers::Internal
