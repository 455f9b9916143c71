#pragma once
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "platform/Notifications/NotificationTypes.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

// The program's notifications: a new picture of an online source, the
// connection and health issues, an available update; and the background
// actions that come back from them. Every text put into a notification is
// escaped, so a description can only ever be shown as text.
class ToastHelper {
public:
    using ToastNotification = Platform::Notifications::ToastNotification;

    // The new-picture notification of the picture's source; none for no
    // picture. A local picture is an ArgumentOutOfRangeException ("pictureType").
    static std::optional<ToastNotification>
    PopCustomToastWithTextAndAction(const std::shared_ptr<Data::Pictures::IPicture>& picture);
    // Loads the payload, withdraws the tag's scheduled notifications and shows
    // it (unless the user switched them off). A payload that is no
    // well-formed XML fails with FormatException and shows nothing.
    static ToastNotification PopCustomToast(const QString& xml, const QString& tag, const QString& group);
    static QString GetToastNotificationActions(Data::Pictures::PictureType pictureType);
    static QString GetToastAppLaunchArgument(Data::Pictures::PictureType pictureType);
    // Carries out a background action of one of our notifications: the save
    // of a source's current picture (its result), or the update reminder put
    // off for seven days (true). Anything else, compared exactly, fails with
    // InvalidOperationException "Background task action: '…'".
    static QCoro::Task<bool> ExecuteActionFromToastNotificationAsync(QString argument);

    static ToastNotification PopToastLimitedConnectionFounded();
    static ToastNotification PopToastIssuesFounded();
    static ToastNotification PopToastAvailableUpdates(bool mandatory);
};

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
