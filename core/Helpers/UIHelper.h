#pragma once
#include <QCoroTask>
#include <QString>
#include <functional>

namespace Quorvel::BrightmereApp::Core::Helpers {

using ShowMessageAsyncDelegate = std::function<QCoro::Task<>(const QString& title, const QString& message)>;

// Shows a message to the user through the callback the window installs;
// without a window (background processes) it does nothing.
class UIHelper {
public:
    static ShowMessageAsyncDelegate ShowMessageAction();
    static void SetShowMessageAction(ShowMessageAsyncDelegate action);
    static QCoro::Task<> ShowMessageAsync(const QString& title, const QString& message);
};

} // namespace Quorvel::BrightmereApp::Core::Helpers
