/*
 * Holds one folder row: its key, path, label and the display name worked out from them. A row
 * built from a folder is filled at once through Update; a row built from a stored key shows its
 * path first and looks up its label in a coroutine. Setting the path or the label ends in
 * UpdateDisplayName, so the name follows both. Checking, naming and opening all reach the folder
 * through GetStorageFolderAsync and take null as unavailable.
 */
#include "app/controls/SourceItem.h"

#include <QPointer>
#include <QRegularExpression>

#include "core/Enums/ExceptionCode.h"
#include "core/Helpers/UIHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/FolderMap.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Models {

namespace {
using Core::Helpers::StorageHelper;
using Core::Resources::LocalizedStrings;
namespace S = Platform::Storage;

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }
} // namespace

SourceItem::SourceItem(QString token, QString path, bool isEnabled, QObject* parent)
    : BindableBase(parent), directoryToken_(std::move(token)), isEnabled_(isEnabled) {
    // The path goes in before the lookup starts, so the row has a name to show while the folder is
    // being found.
    SetDirectoryPath(path);
    Core::Threading::FireAndForget(InitializeCurrentDirectoryNameAsync(), Core::Enums::ExceptionCode::SIT001,
                                   QStringLiteral("InitializeCurrentDirectoryName"));
}

SourceItem::SourceItem(QString token, const StorageFolderPtr& folder, bool isEnabled, QObject* parent)
    : BindableBase(parent), directoryToken_(std::move(token)), isEnabled_(isEnabled) {
    // Refused here because Update accepts null and would leave a row with an empty path and label.
    if (!folder) throw Platform::ArgumentNullException(QStringLiteral("folder"));
    Update(folder);
}

QString SourceItem::icon() const { return QStringLiteral("folder-symbolic"); }

void SourceItem::SetDirectoryPath(const QString& path) {
    directoryPath_ = path;
    UpdateDisplayName();
}

void SourceItem::SetLabel(const QString& label) {
    SetProperty(label_, label, "label");
    UpdateDisplayName();
}

void SourceItem::SetDisplayName(const QString& name) {
    SetProperty(displayName_, IsBlank(name) ? QStringLiteral(" ") : name, "displayName");
}

void SourceItem::UpdateDisplayName() {
    // The path wins over the label: with "/data/Trips" and "Trips" the row shows "/data/Trips",
    // and "Trips" appears only when the path is blank.
    if (!IsBlank(directoryPath_))
        SetDisplayName(directoryPath_);
    else if (!IsBlank(label_))
        SetDisplayName(label_);
    else
        SetDisplayName(QStringLiteral(" "));
}

std::pair<QString, QString> SourceItem::GetFolderInfo(const StorageFolderPtr& folder) {
    if (!folder) return {QString(), QString()};
    const QString path = folder->Path();
    // A folder without a path gets the localized library text before its name, since no path will
    // show which folder it is.
    return {path, IsBlank(path) ? GetLibraryDisplayName(folder) : folder->DisplayName()};
}

QString SourceItem::GetLibraryDisplayName(const StorageFolderPtr& folder) {
    return LocalizedStrings::Get(QStringLiteral("SourceItem_LibraryDisplayType")) + QLatin1Char(' ') +
           (folder ? folder->DisplayName() : QString());
}

void SourceItem::Update(const StorageFolderPtr& folder) {
    const auto [path, label] = GetFolderInfo(folder);
    SetDirectoryPath(path);
    SetLabel(label);
}

QCoro::Task<SourceItem::StorageFolderPtr> SourceItem::GetStorageFolderAsync() {
    // Copies, because the item may be deleted or given another path while the coroutine waits;
    // nothing after these two lines reads a member.
    const QString path = directoryPath_;
    const QString token = directoryToken_;
    try {
        if (!IsBlank(path)) {
            auto finding = StorageHelper::TryGetFolderFromPathAsync(path);
            co_return co_await std::move(finding);
        }
        if (token.startsWith(Core::Storage::PathKeyPrefix)) co_return StorageHelper::TryGetPicturesLibrary();
        auto finding = StorageHelper::GetItemFromFutureAccessListAsync(token);
        auto item = co_await std::move(finding);
        // The token may lead to an item that is not a folder; the cast then yields null, the same
        // answer as for a failure.
        co_return std::dynamic_pointer_cast<S::StorageFolder>(item);
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::SIT001,
                                        QStringLiteral("GetStorageFolderAsync"));
    }
    co_return {};
}

QCoro::Task<bool> SourceItem::ValidateAsync() {
    auto folder = co_await GetStorageFolderAsync();
    co_return folder != nullptr;
}

QCoro::Task<> SourceItem::InitializeCurrentDirectoryNameAsync() {
    QPointer<SourceItem> self(this);
    auto folder = co_await GetStorageFolderAsync();
    // The row may have been removed during the wait; without this check the lines below would
    // write to a deleted object.
    if (!self) co_return;
    QString label;
    if (folder)
        label = IsBlank(folder->Path()) ? GetLibraryDisplayName(folder) : folder->DisplayName();
    else if (IsBlank(directoryPath_) && directoryToken_.startsWith(Core::Storage::PathKeyPrefix))
        // The Pictures folder stands in for an empty album; a row without a
        // name would not say which folder is missing.
        label = LocalizedStrings::Get(QStringLiteral("SourceItem_PicturesFolderMissing"));
    SetLabel(label);
    // Only a null path is filled in from the folder; an empty but non-null one is kept. The other
    // branch sets the same path again, which just works out the display name once more.
    if (directoryPath_.isNull() && folder)
        SetDirectoryPath(folder->Path());
    else
        SetDirectoryPath(directoryPath_);
}

QString SourceItem::UnavailableFolderMessage(const QString& path) {
    static const QRegularExpression emptyQuotes(QStringLiteral(" '' "),
                                                QRegularExpression::CaseInsensitiveOption);
    QString text = LocalizedStrings::Get(QStringLiteral("Errors"),
                                         QStringLiteral("UnavailableFolder_MessageContent_NoSubstitute"), {path});
    // For an empty path a text such as "Folder '' is gone" becomes "Folder is gone": the quotes
    // and the spaces round them shrink to one space.
    return text.replace(emptyQuotes, QStringLiteral(" "));
}

QCoro::Task<> SourceItem::OpenFolderAsync() {
    QPointer<SourceItem> self(this);
    auto folder = co_await GetStorageFolderAsync();
    bool opened = false;
    if (folder) {
        auto opening = StorageHelper::OpenInFileExplorerAsync(folder);
        opened = co_await std::move(opening);
    }
    // The message covers both a folder that was not found and one that was found but did not open.
    // The check of self comes before directoryPath_ is read below.
    if (opened || !self) co_return;
    const QString title = LocalizedStrings::Get(QStringLiteral("Errors"), QStringLiteral("ErrorOccurred"));
    const QString message = UnavailableFolderMessage(directoryPath_);
    auto showing = Core::Helpers::UIHelper::ShowMessageAsync(title, message);
    co_await std::move(showing);
}

void SourceItem::openFolder() {
    Core::Threading::FireAndForget(OpenFolderAsync(), Core::Enums::ExceptionCode::SIT001,
                                   QStringLiteral("OpenFolderAsync"));
}

} // namespace Quorvel::BrightmereApp::Models
