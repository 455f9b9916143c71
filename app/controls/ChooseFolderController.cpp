/*
 * Runs the change of one stored folder from the click to the finished state. chooseDirectory marks
 * the controller busy and starts ChooseDirectoryAsync without waiting for it; that task picks
 * through FolderChoice, gives back the old token, sets the new item and logs which kind of folder
 * it is. Views follow through folderChanged and busyChanged.
 */
#include "app/controls/ChooseFolderController.h"

#include "app/controls/FolderChoice.h"
#include "core/Enums/ExceptionCode.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"

namespace Quorvel::BrightmereApp::Controls {

namespace {
const QString Category = QStringLiteral("ChooseFolderControl");
}

void ChooseFolderController::setFolder(Models::SourceItem* folder) {
    if (folder_ == folder) return;
    folder_ = folder;
    Q_EMIT folderChanged();
}

QString ChooseFolderController::GetChooseFolderControlAction() const {
    auto library = Core::Helpers::StorageHelper::TryGetPicturesLibrary();
    if (!library) return QString();
    return folder_ && library->DisplayName() == folder_->label() ? QStringLiteral("PicturesLibrary")
                                                                 : QStringLiteral("Custom");
}

QCoro::Task<> ChooseFolderController::ChooseDirectoryAsync() {
    QPointer<ChooseFolderController> self(this);
    bool failed = false;
    try {
        auto picking = FolderChoice::PickAsync(this, {QStringLiteral("ChooseFolderCommitButtonText_Select"), false, Category});
        auto picked = co_await std::move(picking);
        // The controller can be destroyed while the picker is open, so self is tested before any
        // member is touched.
        if (!picked || !self) co_return;
        // The old token goes back first, because after setFolder folder_ already names the new
        // item.
        if (folder_) FolderChoice::Release(folder_->directoryToken(), 1);
        setFolder(new Models::SourceItem(picked->Token, picked->Folder, true, this));
        Core::Telemetry::TrackAction(Category, GetChooseFolderControlAction());
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the failure is only noted here and
        // reported below.
        failed = true;
    }
    if (failed) {
        auto reporting = FolderChoice::ReportUnexpectedAsync(Category);
        co_await std::move(reporting);
    }
}

void ChooseFolderController::chooseDirectory() {
    // A second click while a pick is running is ignored.
    if (busy_) return;
    busy_ = true;
    Q_EMIT busyChanged();
    QPointer<ChooseFolderController> self(this);
    Core::Threading::FireAndForget(ChooseDirectoryAsync(), Core::Enums::ExceptionCode::SIT001,
                                   QStringLiteral("ChooseDirectoryAsync"), [self] {
                                       if (!self) return;
                                       self->busy_ = false;
                                       Q_EMIT self->busyChanged();
                                   });
}

void ChooseFolderController::openDirectory() {
    if (folder_) folder_->openFolder();
}

} // namespace Quorvel::BrightmereApp::Controls
