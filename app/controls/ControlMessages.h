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

// The messages the controls show with a link. Until the window's dialogs
// offer extra content, the link goes into the text of the core message.
class ControlMessages {
public:
    static void SetShowMessageWithLinkAction(ShowMessageWithLinkDelegate action);
    static QCoro::Task<> ShowMessageWithLinkAsync(const QString& title, const QString& message,
                                                  const MessageLink& link);
};

} // namespace Quorvel::BrightmereApp::Controls
