#pragma once
#include <QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Core {

// One group of a diagnostic attachment: keys to texts (a text may be absent),
// in the order they were added.
using DiagnosticGroup = Platform::OrderedMap<QString, std::optional<QString>>;
// Group name -> group, in the order the groups were added.
using DiagnosticData = Platform::OrderedMap<QString, DiagnosticGroup>;

using GetLongAsyncDelegate = std::function<QCoro::Task<std::int64_t>()>;
// None stands for "no result".
using GetDiagnosticDataDelegate = std::function<std::optional<DiagnosticData>()>;
using GetDiagnosticDataAsyncDelegate = std::function<QCoro::Task<std::optional<DiagnosticData>>()>;

} // namespace Quorvel::BrightmereApp::Core
