// The picture as a bitmap for the window.
#include "imaging/pictures/PictureBase.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

// Not a coroutine: the failure is raised at the call.
QCoro::Task<QImage> PictureBase::GetWriteableBitmapAsync(Core::Enums::NetworkConstraint) {
    throw Platform::NotImplementedException(QStringLiteral("Picture bitmaps are not available yet."));
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
