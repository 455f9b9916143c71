/*
 * Turns a status code into text through the shared EnumName helper.
 */
#include "platform/Http/HttpStatusCode.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::Platform::Http {

QString ToString(HttpStatusCode code) { return Platform::EnumName(code); }

} // namespace Quorvel::BrightmereApp::Platform::Http
