#include "platform/EnumName.h"
#include "platform/Http/HttpStatusCode.h"

namespace Quorvel::BrightmereApp::Platform::Http {

QString ToString(HttpStatusCode code) { return Platform::EnumName(code); }

} // namespace Quorvel::BrightmereApp::Platform::Http
