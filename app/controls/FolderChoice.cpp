/*
 * Asks for a folder and puts it on the access list, so that a caller gets both folder and token or
 * nothing. PickAsync itself tells the user about a folder that cannot be kept, but lets exceptions
 * through; a caller catches them and then uses ReportUnexpectedAsync. Release is the counterpart
 * that gives a token back when its folder is replaced.
 */
#include "app/controls/FolderChoice.h"

#include "app/controls/ControlMessages.h"
#include "app/controls/FolderPicker.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/FolderMap.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "platform/Storage/KnownFolders.h"

namespace Quorvel::BrightmereApp::Controls {

namespace {
using Core::Resources::LocalizedStrings;
QString ErrorText(const char* key) { return LocalizedStrings::Get(QStringLiteral("Errors"), QLatin1String(key)); }
} // namespace

QCoro::Task<std::optional<PickedFolder>> FolderChoice::PickAsync(QObject* context, FolderChoiceOptions options) {
    // The context leads the default picker to its QML engine and window; a picker given to
    // FolderPicker::Set takes precedence.
    auto picker = FolderPicker::For(context);
    auto picking = picker->PickSingleFolderAsync(Platform::Storage::KnownFolders::PicturesLibraryPath(),
                                                 LocalizedStrings::Get(options.CommitButtonTextKey));
    auto folder = co_await std::move(picking);
    if (!folder) {
        Core::Telemetry::TrackAction(QStringLiteral("ChooseFolderControl"), QStringLiteral("Cancel"));
        co_return std::nullopt;
    }
    const QString token = Core::Helpers::StorageHelper::AddToFutureAccessList(folder);
    // An empty token means the access list did not take the folder, so the pick ends without a
    // result and no caller holds a folder without a token.
    if (token.isEmpty()) {
        const MessageLink link{LocalizedStrings::Get(QStringLiteral("HealthRule_LinkText_FileSystemAccess")),
                               LocalizedStrings::Get(QStringLiteral("HealthRule_Link_FileSystemAccess"))};
        const QString title = options.NoRightsMessageHasTitle ? ErrorText("ErrorOccurred") : QString();
        const QString message = ErrorText("UserHasNoRightsOnFolder_MessageContent");
        auto showing = ControlMessages::ShowMessageWithLinkAsync(title, message, link);
        co_await std::move(showing);
        Core::Telemetry::TrackAction(options.Category, QStringLiteral("Cancel_HasNoRights"));
        co_return std::nullopt;
    }
    co_return PickedFolder{folder, token};
}

void FolderChoice::Release(const QString& token, int uses) {
    // An empty token has nothing to remove, and keys with the path prefix are left alone without
    // asking the access list.
    if (token.isEmpty() || token.startsWith(Core::Storage::PathKeyPrefix)) return;
    Core::Helpers::StorageHelper::RemoveFromFutureAccessList(token, uses);
}

QCoro::Task<> FolderChoice::ReportUnexpectedAsync(const QString& category) {
    const QString message = ErrorText("ErrorOccurred");
    auto showing = Core::Helpers::UIHelper::ShowMessageAsync(QString(), message);
    co_await std::move(showing);
    Core::Telemetry::TrackAction(category, QStringLiteral("Cancel_UnexpectedException"));
}

} // namespace Quorvel::BrightmereApp::Controls
