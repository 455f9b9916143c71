#pragma once
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

#include "core/Enums/ExceptionCode.h"

namespace Quorvel::BrightmereApp::Core::Threading {

// Starts a task that nobody awaits. Its failure is reported under `code` (and
// `scope`), `done` runs at the end whatever happened (to clear busy flags), and
// `guard` keeps the owner alive until then.
void FireAndForget(QCoro::Task<> task, Enums::ExceptionCode code, QString scope = {}, std::function<void()> done = {},
                   std::shared_ptr<void> guard = {});

} // namespace Quorvel::BrightmereApp::Core::Threading
