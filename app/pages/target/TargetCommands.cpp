// The commands of the target pages: pause and resume, the sub-page, the saved
// copy in the file manager, apply now, the next slideshow picture, browse.
#include <QMetaEnum>
#include <QPointer>
#include <exception>

#include "app/App.h"
#include "app/pages/PageHelpers.h"
#include "app/pages/picture/PictureViewModel.h"
#include "app/pages/target/TargetViewModel.h"
#include "app/services/NavigationService.h"
#include "app/base/PageType.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Extensions.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "platform/Clock.h"
#include "platform/EnumName.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Enums::ExceptionCode;
using Infrastructure::AsyncRelayCommand;
using Infrastructure::RelayCommand;

namespace {

// A pause option from its name ("TwoDays") or its number, boxed or as text.
std::optional<Data::Enums::PauseDelayOption> ParsePauseOption(const QVariant& parameter) {
    if (!parameter.isValid() || parameter.isNull()) return std::nullopt;
    const QString text = parameter.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QMetaEnum meta = QMetaEnum::fromType<Data::Enums::PauseDelayOption>();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber) {
        if (!meta.valueToKey(number)) return std::nullopt;
        return static_cast<Data::Enums::PauseDelayOption>(number);
    }
    bool ok = false;
    const int value = meta.keyToValue(text.toLatin1().constData(), &ok);
    if (!ok) return std::nullopt;
    return static_cast<Data::Enums::PauseDelayOption>(value);
}

// The page's preview control prepares the flight into the viewer.
void PrepareForwardAnimation(const QVariant& parameter) {
    auto* control = parameter.value<QObject*>();
    if (!control || control->metaObject()->indexOfMethod("prepareToAnimate(QVariant)") < 0) return;
    QMetaObject::invokeMethod(control, "prepareToAnimate", Q_ARG(QVariant, QStringLiteral("ForwardConnectedAnimation")));
}

// Opens the viewer on a model made for the page's current picture of that
// source (none when the stored one is of another source); false when it was
// not opened (the page went away meanwhile, or there is no window to show it
// in). A model nobody can show is let go.
QCoro::Task<bool> OpenViewerAsync(TargetViewModel* owner, Data::Pictures::PictureType type,
                                  PictureViewer::PicturePreviewViewType viewType,
                                  Data::Enums::PersonalizationTarget target, QVariant parameter) {
    QPointer<TargetViewModel> self(owner);
    auto picture = owner->Container()->CurrentImage();
    if (picture && picture->PictureType() != type) picture = nullptr;
    auto create = PictureViewModel::CreatePictureViewModelAsync(type, picture, viewType, target);
    auto* viewer = co_await std::move(create);
    if (!self) {
        viewer->DisposeAndRelease();
        co_return false;
    }
    PrepareForwardAnimation(parameter);
    auto* navigation = App::NavigationService();
    if (!navigation) {
        viewer->DisposeAndRelease();
        co_return false;
    }
    navigation->Navigate(PageTypes::PicturePage, QVariant::fromValue<QObject*>(viewer), Services::NavigationLevel::Root);
    co_return true;
}

bool IsExtension(Data::Enums::PauseDelayOption option) {
    const int value = static_cast<int>(option);
    return value >= 300 && value <= 502;
}

} // namespace

RelayCommand* TargetViewModel::PauseButtonCommand() {
    if (!pauseButtonCommand_)
        pauseButtonCommand_ = new RelayCommand([this](const QVariant& p) { PauseButtonCommandAction(p); }, {}, this);
    return pauseButtonCommand_;
}

RelayCommand* TargetViewModel::OpenSystemSettingCommand() {
    if (!openSystemSettingCommand_) openSystemSettingCommand_ = Pages::NewOpenSystemSettingCommand(this);
    return openSystemSettingCommand_;
}

RelayCommand* TargetViewModel::OpenSubPageCommand() {
    if (!openSubPageCommand_)
        openSubPageCommand_ = new RelayCommand([this](const QVariant& p) { OpenSubPage(p); }, {}, this);
    return openSubPageCommand_;
}

RelayCommand* TargetViewModel::OpenFileInExplorerCommand() {
    if (!openFileInExplorerCommand_)
        openFileInExplorerCommand_ = new AsyncRelayCommand([this]() { return OpenFileInExplorerAsync(); },
                                                           ExceptionCode::PZH001,
                                                           QStringLiteral("TargetViewModel.OpenFile"), this);
    return openFileInExplorerCommand_;
}

RelayCommand* TargetViewModel::PictureUpdateCommand() {
    if (!pictureUpdateCommand_) pictureUpdateCommand_ = new RelayCommand([this] { StartPictureUpdate(true); }, this);
    return pictureUpdateCommand_;
}

RelayCommand* TargetViewModel::SlideshowUpdateCommand() {
    if (!slideshowUpdateCommand_)
        slideshowUpdateCommand_ = new RelayCommand([this] { StartSlideshowUpdate(true); }, this);
    return slideshowUpdateCommand_;
}

RelayCommand* TargetViewModel::BrowseCommand() {
    if (!browseCommand_)
        browseCommand_ = new AsyncRelayCommand([this]() { return BrowseAction(); }, ExceptionCode::PZH001,
                                               QStringLiteral("TargetViewModel.Browse"), this);
    return browseCommand_;
}

RelayCommand* TargetViewModel::ShowHistoryCommand() {
    if (!showHistoryCommand_)
        showHistoryCommand_ = new AsyncRelayCommand(
            AsyncRelayCommand::Operation([this](QVariant p) { return ShowHistoryActionAsync(std::move(p)); }),
            ExceptionCode::PVM001, QStringLiteral("TargetViewModel.ShowHistory"), this);
    return showHistoryCommand_;
}

RelayCommand* TargetViewModel::PictureChooseCommand() {
    if (!pictureChooseCommand_)
        pictureChooseCommand_ = new AsyncRelayCommand(
            AsyncRelayCommand::Operation([this](QVariant p) { return PictureChooseActionAsync(std::move(p)); }),
            ExceptionCode::PVM001, QStringLiteral("TargetViewModel.PictureChoose"), this);
    return pictureChooseCommand_;
}

QCoro::Task<> TargetViewModel::ShowHistoryActionAsync(QVariant parameter) {
    using PictureViewer::PicturePreviewViewType;
    const auto type = GetCurrentPictureType();
    // A second press while the viewer loads starts nothing.
    if (!type || *type == Data::Pictures::PictureType::Local || historyLoading_) co_return;
    QPointer<TargetViewModel> self(this);
    historyLoading_ = true;
    SetIsShowHistoryButtonEnabled(false);
    const bool one = isOnePictureOptionSelected_;
    bool opened = false;
    std::exception_ptr failure;
    try {
        opened = co_await OpenViewerAsync(this, *type,
                                          one ? PicturePreviewViewType::Preview : PicturePreviewViewType::Browsable,
                                          one ? target_ : PersonalizationTarget::None, std::move(parameter));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        historyLoading_ = false;
        // The page turns the button on again when it comes back from the
        // viewer; a viewer that never opened leaves it to this.
        if (!opened) SetIsShowHistoryButtonEnabled(true);
    }
    if (failure) std::rethrow_exception(failure);
    if (!opened) co_return;
    Core::Telemetry::TrackAction(UsageCategory(), Platform::EnumName(*type) + QStringLiteral("Preview"));
}

QCoro::Task<> TargetViewModel::PictureChooseActionAsync(QVariant parameter) {
    using PictureViewer::PicturePreviewViewType;
    const auto type = GetCurrentPictureType();
    // A second press while the viewer loads starts nothing.
    if (!type || *type == Data::Pictures::PictureType::Local || isChooseLoading_) co_return;
    QPointer<TargetViewModel> self(this);
    SetIsChooseLoading(true);
    bool opened = false;
    std::exception_ptr failure;
    try {
        opened = co_await OpenViewerAsync(this, *type, PicturePreviewViewType::BrowsableAndChoose, target_,
                                          std::move(parameter));
    } catch (...) {
        failure = std::current_exception();
    }
    // Never left loading, whatever the outcome.
    if (self) SetIsChooseLoading(false);
    if (failure) std::rethrow_exception(failure);
    if (!opened) co_return;
    Core::Telemetry::TrackAction(UsageCategory(), Platform::EnumName(*type) + QStringLiteral("Choose"));
}

void TargetViewModel::PauseButtonCommandAction(const QVariant& parameter) {
    const auto option = ParsePauseOption(parameter);
    if (!option) return;
    if (IsExtension(*option)) {
        // A pause that has ended meanwhile (the menu was open) is extended
        // from now: the person asked for a longer pause, not for none.
        const auto until = container_->DelayUpdateExpireDate();
        const QDateTime from = Data::Extensions::IsPauseRunning(until) ? *until : Platform::Clock::Now();
        container_->SetDelayUpdateExpireDate(Data::Extensions::AddPauseDelay(from, *option));
        RefreshPauseButtonAction(PauseDelayOption::Resume);
    } else if (*option == PauseDelayOption::Resume) {
        container_->SetDelayUpdateExpireDate(std::nullopt);
        RefreshPauseButtonAction(PauseDelayOption::OneWeek);
        if (isPictureOptionSelected_)
            StartPictureUpdate(true);
        else
            StartSlideshowUpdate(true);
    } else {
        container_->SetDelayUpdateExpireDate(Data::Extensions::AddPauseDelay(Platform::Clock::Now(), *option));
        RefreshPauseButtonAction(PauseDelayOption::Resume);
    }
    InitializeNextRunLabel();
}

void TargetViewModel::OpenSubPage(const QVariant& parameter) {
    if (parameter.toString() != QLatin1String("PictureOverlaySettings")) return;
    if (auto* navigation = App::NavigationService())
        navigation->Navigate(PageTypes::PictureOverlayPage, QVariant::fromValue(static_cast<int>(target_)),
                             Services::NavigationLevel::SubPage);
}

QCoro::Task<> TargetViewModel::OpenFileInExplorerAsync() {
    QPointer<TargetViewModel> self(this);
    const bool hadPath = !localFilePath_.isEmpty();
    if (hadPath) {
        const QString path = localFilePath_.isLocalFile() ? localFilePath_.toLocalFile() : localFilePath_.toString();
        if (auto file = co_await Core::Helpers::StorageHelper::TryGetFileFromPathAsync(path)) {
            if (co_await Core::Helpers::StorageHelper::OpenInFileExplorerAsync(file)) co_return;
        }
    }
    if (!self) co_return;
    // The saved copy is gone: forget it, unless the picture is the user's own.
    const bool own = isSlideshowOptionSelected_ || isPhotoOptionSelected_;
    if (!own) {
        if (auto current = container_->CurrentImage()) current->ClearExportInSettings();
        SetProperty(localFilePath_, QUrl(), "localFilePath");
    }
    // A click that opens nothing says why.
    if (hadPath)
        SetProperty(actionFailure_,
                    Core::Resources::LocalizedStrings::Get(own ? QStringLiteral("TargetPage_FileGone")
                                                               : QStringLiteral("TargetPage_SavedCopyGone")),
                    "actionFailure");
}

QCoro::Task<> TargetViewModel::BrowseAction() {
    // Read before the wait: the page may be gone when it ends.
    const auto target = target_;
    const QString category = UsageCategory();
    co_await Imaging::Helpers::PersonalizationHelper::UseImageAsAsync(target);
    Core::Telemetry::TrackAction(category, target == PersonalizationTarget::Lockscreen ? QStringLiteral("BingBrowse")
                                                                                       : QStringLiteral("Browse"));
}

} // namespace Quorvel::BrightmereApp::ViewModels
