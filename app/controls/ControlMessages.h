#pragma once
#include <QCoroTask>
#include <QString>
#include <functional>

namespace Quorvel::BrightmereApp::Controls {

// A link shown under a message's text.
struct MessageLink {
    QString Text;
    QString Uri;
};

using ShowMessageWithLinkDelegate =
    std::function<QCoro::Task<>(const QString& title, const QString& message, const MessageLink& link)>;

// The messages the controls show with a link, through the window's message
// dialog once the window connects it; before, the link goes into the text.
class ControlMessages {
public:
    static void SetShowMessageWithLinkAction(ShowMessageWithLinkDelegate action);
    static bool HasShowMessageWithLinkAction();
    static QCoro::Task<> ShowMessageWithLinkAsync(const QString& title, const QString& message,
                                                  const MessageLink& link);
};

} // namespace Quorvel::BrightmereApp::Controls
