// Copies of a picture in the user's folders.
#include "imaging/pictures/PictureBase.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

namespace {
[[noreturn]] void NotYet() {
    throw Platform::NotImplementedException(QStringLiteral("Exporting pictures is not available yet."));
}
} // namespace

// Not coroutines: the failure is raised at the call.
QCoro::Task<bool> PictureBase::FindLocalFileCopyAsync() { NotYet(); }
void PictureBase::ClearExportInSettings() { NotYet(); }
QCoro::Task<bool> PictureBase::ExportAsync() { NotYet(); }
QCoro::Task<bool> PictureBase::ExportAsync(Platform::Storage::StorageFilePtr) { NotYet(); }

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
