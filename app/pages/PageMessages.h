#pragma once
#include <QString>
#include <QCoroTask>
#include <optional>

#include "app/dialogs/MessageDialog.h"

namespace Quorvel::BrightmereApp::Pages {

// A question of a page: a message with a "yes" and a "no" button; true when
// the user pressed "yes". Shown through the window's dialog queue.
QCoro::Task<bool> AskAsync(QString title, QString message, QString yes, QString no,
                           std::optional<Dialogs::MessageExtraContent> extra = std::nullopt);

} // namespace Quorvel::BrightmereApp::Pages
