/*
 * Builds the XML of the toast notifications, shows them, and carries out the background arguments
 * their buttons send back. Picture, issue and update toasts all end in PopCustomToast, which loads
 * the text, sets tag and group and hands the toast to the notification service. A picture toast is
 * put together from the inside out: the action fragments first, then the actions block, then the
 * toast around it. The argument strings tie the two halves together, since
 * ExecuteActionFromToastNotificationAsync compares what comes back with the constants the buttons
 * were built from. No state is kept here; a postponed update reminder is stored in the general
 * settings.
 */
#include "imaging/helpers/ToastHelper.h"

#include "core/Helpers/StringHelper.h"
#include "core/Notifications/ToastNotificationService.h"
#include "core/Resources/LocalizedStrings.h"
#include "data/Settings.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Core::Helpers::StringHelper;
using Core::Resources::LocalizedStrings;
using Core::Services::ToastNotificationService;
using Data::Pictures::PictureType;
using Platform::Notifications::XmlDocument;

namespace {

// The two daily values serve both as the launch argument and as the tag of a picture toast.
const QString kDailyBing = QStringLiteral("daily-bing");
const QString kDailyWinSpotlight = QStringLiteral("daily-winspot");
// Each save value is written into a button and later compared exactly when the button is used, so
// both uses must go on sharing the constant.
const QString kBingSave = QStringLiteral("bing-save");
const QString kWinSpotlightSave = QStringLiteral("winspotlight-save");
// These three also stand as plain literals in IssueToast and UpdateToast; a change here has to be
// made there too.
const QString kAppIssues = QStringLiteral("app-issues");
const QString kAppUpdates = QStringLiteral("app-updates");
const QString kAppUpdatesLater = QStringLiteral("app-updates-later");

// The templates keep their line breaks and indentation as the notification
// payloads have always had them.
const QString kPictureToast =
    QStringLiteral("<toast launch='{0}'>\r\n"
                   "                                <visual>\r\n"
                   "                                    <binding template='ToastGeneric'>\r\n"
                   "                                        <text>ms-resource:{1}</text>\r\n"
                   "                                        <text>{2}</text>\r\n"
                   "                                        <image placement='hero' src='{3}' />\r\n"
                   "                                    </binding>\r\n"
                   "                                </visual>\r\n"
                   "                                {4}\r\n"
                   "                            </toast>");

// {0} takes the save action and may be left empty, {1} takes the context menu entry. The dismiss
// action is of the system type, so the system handles it and
// ExecuteActionFromToastNotificationAsync has no branch for it.
const QString kActions = QStringLiteral("<actions>\r\n"
                                        "                                              {0}\r\n"
                                        "                                              <action activationType='system' "
                                        "content='' arguments='dismiss' />\r\n"
                                        "                                              {1}\r\n"
                                        "                                          </actions>");

// Background activation is what brings the argument to ExecuteActionFromToastNotificationAsync
// without opening the program.
const QString kSaveAction =
    QStringLiteral("<action activationType='background' content='ms-resource:ToastSaveAction' arguments='{0}' />");
// {0} completes a resource name, for example ToastContextMenuBing, and {1} is the tile key. No
// activation type is given, which for a toast action means foreground.
const QString kContextMenuAction =
    QStringLiteral("<action placement='contextMenu' content='ms-resource:ToastContextMenu{0}' arguments='{1}' />");

// The start of a fixed notification: its launch argument and its two texts.
QString FixedToastStart(const QString& launch, const QString& title, const QString& text) {
    // The binding, visual and toast elements are left open, and the caller must close them in that
    // order. The arguments are joined in without escaping, so only fixed launch values and
    // resource keys belong here.
    return QStringLiteral("<toast launch='") + launch +
           QStringLiteral("'>\r\n"
                          "                                <visual>\r\n"
                          "                                    <binding template='ToastGeneric'>\r\n"
                          "                                        <text>ms-resource:") +
           title +
           QStringLiteral("</text>\r\n"
                          "                                        <text>ms-resource:") +
           text + QStringLiteral("</text>\r\n");
}

QString IssueToast(const QString& title, const QString& text) {
    return FixedToastStart(QStringLiteral("app-issues"), title, text) +
           QStringLiteral("                                    </binding>\r\n"
                          "                                </visual>\r\n"
                          "                            </toast>");
}

// The hero image has to come before the binding is closed. Of the three buttons, update opens the
// program, later comes back as a background action, and dismiss stays with the system.
QString UpdateToast(const QString& title, const QString& text) {
    return FixedToastStart(QStringLiteral("app-updates"), title, text) +
           QStringLiteral(
               "                                        <image placement='hero' "
               "src='ms-appx:///Assets/AppUpdateHeroImage.png' />\r\n"
               "                                    </binding>\r\n"
               "                                </visual>\r\n"
               "                                <actions>\r\n"
               "                                    <action content='ms-resource:AppUpdateManagement_UpdateButton' "
               "imageUri='Assets/ToastButtonIcons/Update.png' arguments='app-updates' activationType='foreground' "
               "/>\r\n"
               "                                    <action content='ms-resource:AppUpdateManagement_LaterButton' "
               "imageUri='Assets/ToastButtonIcons/Later.png' arguments='app-updates-later' activationType='background' "
               "/>\r\n"
               "                                    <action content='ms-resource:AppUpdateManagement_DismissButton' "
               "imageUri='Assets/ToastButtonIcons/Dismiss.png' arguments='dismiss' activationType='system' />\r\n"
               "                                </actions>\r\n"
               "                            </toast>");
}

// Being marked as never returning, it lets the functions below end after their switch without a
// return value.
[[noreturn]] void UnsupportedType() {
    throw Platform::ArgumentOutOfRangeException(QStringLiteral("pictureType"),
                                                QStringLiteral("Only online pictures have notifications."));
}

// The result becomes part of a resource name, so its spelling must match the resource keys. A
// local picture, or a value outside the enumeration, falls out of the switch into the exception.
QString TypeName(PictureType type) {
    switch (type) {
    case PictureType::Bing: return QStringLiteral("Bing");
    case PictureType::WindowsSpotlight: return QStringLiteral("WindowsSpotlight");
    case PictureType::Local: break;
    }
    UnsupportedType();
}

// Values are escaped for XML before they go into a template: markup in a
// service's text stays text and cannot add elements or attributes.
QString Fill(const QString& pattern, const QStringList& values) {
    // Meant for plain values only. A finished XML fragment passed through here would have its own
    // tags escaped and show up as text, so fragments go to LocalizedStrings::Format directly.
    QVariantList escaped;
    for (const QString& v : values) escaped << StringHelper::EscapeXml(v);
    return LocalizedStrings::Format(pattern, escaped);
}

} // namespace

std::optional<ToastHelper::ToastNotification>
ToastHelper::PopCustomToastWithTextAndAction(const std::shared_ptr<Data::Pictures::IPicture>& picture) {
    if (!picture) return std::nullopt;
    // Asked for first, so a local picture fails here before anything is built or shown.
    const QString launch = GetToastAppLaunchArgument(picture->PictureType());
    // The list mixes plain texts with ready XML, which is why Fill is not used: the three texts of
    // the picture are escaped one by one, while the launch constant and the actions block go in as
    // they are.
    QVariantList values{launch, StringHelper::EscapeXml(picture->ToastTitleIdentifierName()),
                        StringHelper::EscapeXml(picture->Description()),
                        StringHelper::EscapeXml(picture->ToastPreviewUri().toString()),
                        GetToastNotificationActions(picture->PictureType())};
    // The launch argument doubles as the tag, so a new Bing picture first clears what is under
    // "daily-bing" and leaves Spotlight's "daily-winspot" alone.
    return PopCustomToast(LocalizedStrings::Format(kPictureToast, values), launch, QString());
}

ToastHelper::ToastNotification ToastHelper::PopCustomToast(const QString& xml, const QString& tag,
                                                           const QString& group) {
    XmlDocument document;
    // Loading comes before the service is touched, so a payload that fails to load throws while
    // earlier notifications are still in place.
    document.LoadXml(StringHelper::ConvertToWellFormatedXmlValue(xml));
    ToastNotification toast(document);
    if (!tag.isNull()) toast.Tag = tag;
    if (!group.isNull()) toast.Group = group;
    // Without a service nothing is cleared or shown, yet the toast is still returned; a returned
    // toast is no proof that the user saw it.
    if (auto service = ToastNotificationService::Create()) {
        service->ClearCustomToast(tag);
        service->Show(&toast);
    }
    return toast;
}

QString ToastHelper::GetToastNotificationActions(PictureType pictureType) {
    // This call refuses types other than the two online sources, so the choice on the next line
    // can treat whatever is not Bing as Spotlight.
    const QString tileId = PictureProviderSettingsHelper::GetAppSecondaryTileKey(pictureType);
    const QString save = pictureType == PictureType::Bing ? kBingSave : kWinSpotlightSave;
    QString saveAction;
    // The save button is offered only where its background action can be triggered and the source
    // does not already save by itself. Otherwise the string stays empty and {0} of the actions
    // block vanishes. For Bing with auto-save off, the button carries "bing-save".
    if (ToastNotificationService::IsToastNotificationActionTriggerAvailable() &&
        !PictureProviderSettingsHelper::IsAutoSaveImage(pictureType))
        saveAction = Fill(kSaveAction, {save});
    const QString contextMenu = Fill(kContextMenuAction, {TypeName(pictureType), tileId});
    // Both parts are finished XML with their values already escaped, so they must not be escaped
    // again.
    return LocalizedStrings::Format(kActions, {saveAction, contextMenu});
}

QString ToastHelper::GetToastAppLaunchArgument(PictureType pictureType) {
    switch (pictureType) {
    case PictureType::Bing: return kDailyBing;
    case PictureType::WindowsSpotlight: return kDailyWinSpotlight;
    case PictureType::Local: break;
    }
    UnsupportedType();
}

QCoro::Task<bool> ToastHelper::ExecuteActionFromToastNotificationAsync(QString argument) {
    if (argument == kBingSave || argument == kWinSpotlightSave) {
        // The argument alone tells the source, as the notification carries no picture: what gets
        // saved is the source's picture at the time of the click, not necessarily the one shown.
        auto save = Pictures::PictureLoader::CopyDailyPictureInLocalStorageAsync(
            argument == kBingSave ? PictureType::Bing : PictureType::WindowsSpotlight);
        const bool saved = co_await std::move(save);
        co_return saved;
    }
    if (argument == kAppUpdatesLater) {
        // 7 * 24 * 3600 is 604800 seconds, counted from the moment the button is used and in UTC,
        // so a change of the local time zone does not move the date.
        Data::Settings::GeneralSettingsContainer()->SetDismissUpdateCheckTo(
            Platform::Clock::UtcNow().addSecs(7 * 24 * 3600));
        co_return true;
    }
    // The foreground argument "app-updates" has no branch above and would end here as well. The
    // exception reaches the caller when the task is awaited.
    throw Platform::InvalidOperationException(QStringLiteral("Background task action: '%1'").arg(argument));
}

// Shares the "app-issues" tag with PopToastIssuesFounded, so showing either one clears what is
// scheduled for both.
ToastHelper::ToastNotification ToastHelper::PopToastLimitedConnectionFounded() {
    return PopCustomToast(
        IssueToast(QStringLiteral("AppLimitedConnection_Title"), QStringLiteral("AppLimitedConnection_Text")),
        kAppIssues, QString());
}

ToastHelper::ToastNotification ToastHelper::PopToastIssuesFounded() {
    return PopCustomToast(IssueToast(QStringLiteral("AppIssues_Title"), QStringLiteral("AppIssues_Text")), kAppIssues,
                          QString());
}

// A mandatory update changes only the two texts; the buttons, the later one included, and the tag
// stay the same.
ToastHelper::ToastNotification ToastHelper::PopToastAvailableUpdates(bool mandatory) {
    const QString title = mandatory ? QStringLiteral("AppUpdateManagement_MandatoryUpdateAvailableTitle")
                                    : QStringLiteral("AppUpdateManagement_UpdateAvailableTitle");
    const QString text = mandatory ? QStringLiteral("AppUpdateManagement_MandatoryUpdateAvailableText")
                                   : QStringLiteral("AppUpdateManagement_UpdateAvailableText");
    return PopCustomToast(UpdateToast(title, text), kAppUpdates, QString());
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
