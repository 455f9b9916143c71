#pragma once
#include <QCoroTask>
#include <functional>
#include <memory>

#include "app/dialogs/ContentDialog.h"

namespace Quorvel::BrightmereApp::Dialogs {

// The one way the program shows a dialog: strictly one after another, first
// come first served, from the GUI thread only.
//     auto dialog = std::make_shared<MessageDialog>(…);
//     auto result = co_await ContentDialogEx::EnqueueAndShowIfAsync(dialog);
class ContentDialogEx {
public:
    // Waits its turn, then shows the dialog when there is no condition or it
    // holds now (tested only when the turn has come; false gives None).
    // Off the GUI thread it fails at once with NotSupportedException.
    static QCoro::Task<ContentDialogResult> EnqueueAndShowIfAsync(std::shared_ptr<ContentDialog> dialog,
                                                                  std::function<bool()> condition = {});
    // The dialog shown through the queue now, or null (GUI thread only).
    static ContentDialog* CurrentDialog();
};

} // namespace Quorvel::BrightmereApp::Dialogs
