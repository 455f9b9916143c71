#include "core/NetworkStatisticsReport.h"

namespace Quorvel::BrightmereApp::Core {

void NetworkStatisticsReport::Track(bool, const QString&, const QString&) {}

} // namespace Quorvel::BrightmereApp::Core
