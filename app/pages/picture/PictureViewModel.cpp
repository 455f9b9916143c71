/*
 * Runs the picture viewer: it loads a picture, steps through a provider's pictures, and applies,
 * saves or shares the one shown. Steps and disposal take turns on one shared lock, and both first
 * wait for a running animation to lift the freeze. A takeover doesn't wait for the lock; it raises
 * a counter, by which a running step sees that its answer is out of date. Bitmaps also sit in a
 * registry keyed by model id, from which images are served by id. After a wait, methods that still
 * need the model test it through a QPointer, because the page may have let it go meanwhile.
 */
#include "app/pages/picture/PictureViewModel.h"

#include "app/dialogs/TroubleshootingDialogModel.h"
#include "core/Health/HealthEngine.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QMutex>
#include <QQmlEngine>
#include <QUrlQuery>
#include <atomic>

#include "app/App.h"
#include "app/dialogs/TroubleshootingDialogModel.h"
#include "app/dialogs/UIHelper.h"
#include "app/pages/PageHelpers.h"
#include "app/services/NavigationService.h"
#include "app/shell/ShellStandIns.h"
#include "core/Health/HealthEngine.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Enums::ExceptionCode;
using Core::Enums::NetworkConstraint;
using Core::Resources::LocalizedStrings;
using Core::Telemetry;
using Infrastructure::AsyncRelayCommand;
using Infrastructure::RelayCommand;

namespace {

QString Text(const char* key) { return LocalizedStrings::Get(QString::fromLatin1(key)); }
QString ErrorText(const char* key) { return LocalizedStrings::Get(QStringLiteral("Errors"), QString::fromLatin1(key)); }

void Action(const char* action) { Telemetry::TrackAction(QStringLiteral("PictureView"), QString::fromLatin1(action)); }

// The bitmaps of the viewer models alive, by id, for the image provider.
struct Registry {
    // Guards the map below. Qt may ask an image provider for pictures on another thread than the
    // one that changes them, so each access takes this lock.
    QMutex mutex;
    QHash<quint64, QImage> images;
};
// The function-local static is built on first use, and C++ makes that construction thread-safe.
Registry& Images() {
    static Registry registry;
    return registry;
}
// Ids only count up and are not handed out again, so an old image address can't reach a later
// model's picture.
std::atomic<quint64> g_nextId{1};

// Compares by address, so two objects for the same picture match. A null matches nothing, not even
// another null: without an opening picture, no step counts as having landed on it.
bool SamePicture(const std::shared_ptr<Data::Pictures::IPicture>& a,
                 const std::shared_ptr<Data::Pictures::IPicture>& b) {
    return a && b && a->PictureUri() == b->PictureUri();
}

} // namespace

// An unknown id gives a null image. The returned QImage shares its pixel data with the stored one,
// so little is done under the lock.
QImage PictureViewModel::ImageOf(quint64 id) {
    QMutexLocker lock(&Images().mutex);
    return Images().images.value(id);
}

// --- creation ---------------------------------------------------------------

QCoro::Task<PictureViewModel*> PictureViewModel::CreatePictureViewModelAsync(PictureType pictureType,
                                                                             std::shared_ptr<IPicture> picture,
                                                                             PicturePreviewViewType viewType,
                                                                             PersonalizationTarget target) {
    // The given picture is used only when its type is the viewer's. With none, or one of another
    // type, the provider's current picture is shown and the model gets no opening picture to
    // return to.
    const bool ofViewerType = picture && picture->PictureType() == pictureType;
    auto provider = Imaging::Pictures::PictureLoader::GetProvider(pictureType);
    std::shared_ptr<IPicture> shown = picture;
    if (!ofViewerType) {
        auto current = provider->GetCurrentPictureAsync();
        shown = co_await std::move(current);
    }
    // The shown picture's bitmap, whichever it is, so that its actions work.
    QImage bitmap;
    if (shown) {
        auto load = shown->GetWriteableBitmapAsync(NetworkConstraint::Default);
        bitmap = co_await std::move(load);
    }
    // The provider may have had no picture and the load may have failed to give a bitmap. The
    // model is made all the same, with hasPicture_ false.
    auto* vm = new PictureViewModel(provider, shown, viewType, target);
    // Fields are written directly rather than through SetImage: nobody can be connected to the new
    // model yet, so signals would reach no one.
    vm->image_ = bitmap;
    vm->hasPicture_ = !bitmap.isNull() && shown;
    {
        QMutexLocker lock(&Images().mutex);
        Images().images.insert(vm->id_, bitmap);
    }
    vm->openingPicture_ = ofViewerType ? shown : nullptr;
    // Worked out again because the constructor ran before openingPicture_ was set. Both buttons
    // stay off in preview mode, whatever the provider offers.
    vm->SetNavigation(vm->isNavigateModeEnabled_ && (provider->IsNextPictureAvailable() || vm->IsToOpeningAvailable()),
                      vm->isNavigateModeEnabled_ && provider->IsPreviousPictureAvailable());
    co_return vm;
}

PictureViewModel::PictureViewModel(std::shared_ptr<IPictureProvider> provider, std::shared_ptr<IPicture> picture,
                                   PicturePreviewViewType viewType, PersonalizationTarget target, QObject* parent)
    : BindableBase(parent), provider_(std::move(provider)), picture_(std::move(picture)), target_(target),
      id_(g_nextId++), stepLock_(std::make_shared<Helpers::AsyncLock>()) {
    // Without this, the QML engine could claim a parentless model returned from an invokable
    // method and garbage collect it while C++ still uses it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    isChooseModeEnabled_ = viewType == PicturePreviewViewType::BrowsableAndChoose;
    isNavigateModeEnabled_ = viewType != PicturePreviewViewType::Preview;
    if (picture_) {
        description_ = picture_->FormattedDescription();
        descriptionLink_ = picture_->DescriptionLink();
        formattedResolution_ = picture_->FormattedResolution();
        const QString full = picture_->Resolution();
        // The full resolution is kept only when it says more than the formatted one. If both read
        // "1920 x 1080", resolution_ stays empty and the text isn't shown twice.
        resolution_ = full == formattedResolution_ ? QString() : full;
        localFilePath_ = picture_->LocalFilePath();
    }
    isPreviousPictureButtonEnabled_ = isNavigateModeEnabled_ && provider_ && provider_->IsPreviousPictureAvailable();
    isNextPictureButtonEnabled_ =
        isNavigateModeEnabled_ && provider_ && (provider_->IsNextPictureAvailable() || IsToOpeningAvailable());
}

// Takes the registry entry away, which otherwise would keep the bitmap in memory for the rest of
// the run.
PictureViewModel::~PictureViewModel() {
    QMutexLocker lock(&Images().mutex);
    Images().images.remove(id_);
}

// --- properties -------------------------------------------------------------

QString PictureViewModel::LocalFileLabel() const {
    if (localFilePath_.isEmpty()) return {};
    // A file URL for /pics/a.jpg gives the plain path /pics/a.jpg; any other URL is given whole.
    // OpenFileInExplorerAsync uses the result as a path.
    return localFilePath_.isLocalFile() ? localFilePath_.toLocalFile() : localFilePath_.toString();
}

void PictureViewModel::SetLocalFilePath(const QUrl& value) {
    SetProperty(localFilePath_, value, "localFilePath");
    // This signal goes out on every call, also when the path is the same as before.
    Q_EMIT pictureLocalFilePathChanged();
}

// The one place where a living model's bitmap changes, keeping member, registry and flags in step.
// It reads picture_ for hasPicture, so callers set picture_ first.
void PictureViewModel::SetImage(const QImage& value) {
    // Only null after null counts as no change. A bitmap that is not null always does, even the
    // same one again, since pixels aren't compared.
    const bool changed = !(value.isNull() && image_.isNull());
    image_ = value;
    {
        // The registry is filled before imageChanged goes out, because a listener may fetch the
        // new address at once. The inner block frees the mutex first, so a slot that ends up in
        // ImageOf doesn't deadlock.
        QMutexLocker lock(&Images().mutex);
        Images().images.insert(id_, value);
    }
    if (changed) {
        ++generation_;
        Q_EMIT imageChanged();
    }
    SetProperty(hasPicture_, !value.isNull() && picture_ != nullptr, "hasPicture");
    if (!value.isNull()) Q_EMIT pictureUpdated();
}

// The generation is in the address so that QML sees a new source and doesn't reuse a cached image.
// Model 7 at generation 3 ends in /7/3, and after the next change in /7/4.
QUrl PictureViewModel::ImageSource() const {
    if (image_.isNull()) return {};
    return QUrl(QStringLiteral("image://brightmere-picture/%1/%2").arg(id_).arg(generation_));
}

// True when the provider has nothing further but the picture the viewer was opened with isn't the
// one shown. The opening picture thus acts as one extra place after the provider's last.
bool PictureViewModel::IsToOpeningAvailable() const {
    if (!provider_ || provider_->IsNextPictureAvailable() || !openingPicture_) return false;
    return !picture_ || picture_->PictureUri() != openingPicture_->PictureUri();
}

void PictureViewModel::SetNavigation(bool next, bool previous) {
    SetProperty(isNextPictureButtonEnabled_, next, "isNextPictureButtonEnabled");
    SetProperty(isPreviousPictureButtonEnabled_, previous, "isPreviousPictureButtonEnabled");
}

// Sets texts and local path together, so nothing of the former picture stays behind; null empties
// them all. The bitmap is not touched.
void PictureViewModel::ShowPictureTexts(const std::shared_ptr<IPicture>& picture) {
    if (picture) {
        SetProperty(description_, picture->FormattedDescription(), "description");
        SetProperty(descriptionLink_, picture->DescriptionLink(), "descriptionLink");
        const QString formatted = picture->FormattedResolution();
        const QString full = picture->Resolution();
        SetProperty(resolution_, full == formatted ? QString() : full, "resolution");
        SetProperty(formattedResolution_, formatted, "formattedResolution");
        SetLocalFilePath(picture->LocalFilePath());
    } else {
        SetProperty(description_, QString(), "description");
        SetProperty(descriptionLink_, QUrl(), "descriptionLink");
        SetProperty(resolution_, QString(), "resolution");
        SetProperty(formattedResolution_, QString(), "formattedResolution");
        SetLocalFilePath(QUrl());
    }
}

// Leaves the local file path as it is; ShowPictureTexts replaces it once the step has its picture.
void PictureViewModel::ShowLoadingTexts() {
    SetProperty(description_, Text("Loading"), "description");
    SetProperty(descriptionLink_, QUrl(), "descriptionLink");
    SetProperty(resolution_, QString(), "resolution");
    SetProperty(formattedResolution_, QString(), "formattedResolution");
}

// --- stepping ---------------------------------------------------------------

QCoro::Task<> PictureViewModel::EnsureNotFrozenAsync() {
    QPointer<PictureViewModel> self(this);
    int waited = 0;
    while (self && self->IsFrozen && waited < FreezeLimitMs) {
        auto wait = Platform::Delay::Current()->Wait(std::chrono::milliseconds(FreezeStepMs));
        co_await std::move(wait);
        waited += FreezeStepMs;
    }
}

// The image comes by value and lives in the coroutine, so its former holder may go during the
// wait.
QCoro::Task<> PictureViewModel::SafePictureUpdate(QImage image) {
    QPointer<PictureViewModel> self(this);
    auto wait = EnsureNotFrozenAsync();
    co_await std::move(wait);
    if (self && !self->disposing_) self->SetImage(image);
}

QCoro::Task<> PictureViewModel::UpdateViewModelAsync(Direction direction) {
    QPointer<PictureViewModel> self(this);
    // The local shared pointer keeps the lock alive when the model is destroyed during the step.
    // It is declared before the hold, so the hold is released first.
    auto lock = stepLock_;
    auto hold = co_await lock->LockAsync();
    if (!self || disposing_) co_return;
    // The provider stays while the step runs, even if a takeover replaces it;
    // a takeover meanwhile makes the step's answer stale: it shows nothing of it.
    const auto provider = provider_;
    const quint64 takeover = takeovers_;
    // The test for self comes first, as the others read members of the model. It must follow each
    // wait before a member is touched.
    const auto stale = [&] { return !self || disposing_ || takeovers_ != takeover; };
    if (!provider) co_return;
    SetIsLoading(true);
    {
        // The old picture may still be part of the animation, so it is cleared only after the
        // freeze ends.
        auto wait = EnsureNotFrozenAsync();
        co_await std::move(wait);
    }
    if (stale()) co_return;
    SetImage(QImage());
    ShowLoadingTexts();
    bool previousBlocked = false;

    // The opening picture is shown without asking the provider, which stays at its last picture.
    // The next step back has to allow for that.
    if (IsToOpeningAvailable() && direction == Direction::Next) {
        picture_ = openingPicture_;
    } else {
        // With no next picture and an opening picture set, the viewer stands on the opening one,
        // in the place after the provider's own. Going back then asks for the provider's current
        // picture, not the one before it. Say the provider is at C and the viewer shows O:
        // Previous gives C, whereas Direction::Previous would skip it.
        const Direction asked = !isNextPictureButtonEnabled_ && openingPicture_ ? Direction::Current : direction;
        auto get = provider->GetPictureAsync(asked, false, NetworkConstraint::NetworkAvailability);
        std::shared_ptr<IPicture> shown = co_await std::move(get);
        if (stale()) co_return;
        const bool isOpening = SamePicture(shown, openingPicture_);
        const bool canGoOn = direction == Direction::Next       ? provider->IsNextPictureAvailable()
                             : direction == Direction::Previous ? provider->IsPreviousPictureAvailable()
                                                                : false;
        // The provider's list can hold the opening picture too, and it would then come up twice.
        // It is passed over by one more step the same way.
        if (isOpening && canGoOn) {
            auto again = provider->GetPictureAsync(direction, false, NetworkConstraint::NetworkAvailability);
            shown = co_await std::move(again);
        } else if (isOpening && direction == Direction::Previous) {
            // The opening picture is the first the provider has, so there is nothing behind it to
            // skip to. The provider is moved forward again and the back button is turned off, as
            // otherwise it would lead to the same dead end.
            auto back = provider->GetPictureAsync(Direction::Next, false, NetworkConstraint::NetworkAvailability);
            shown = co_await std::move(back);
            previousBlocked = true;
        }
        // Covers the second request of both branches above. Without it, a takeover during that
        // wait would have its picture_ overwritten.
        if (stale()) co_return;
        picture_ = shown;
    }

    {
        // Fetching took time, and another animation may have begun meanwhile, so the freeze is
        // waited for again.
        auto wait = EnsureNotFrozenAsync();
        co_await std::move(wait);
    }
    if (stale()) co_return;
    QImage bitmap;
    if (auto shown = picture_) {
        auto load = shown->GetWriteableBitmapAsync(NetworkConstraint::NetworkAvailability);
        bitmap = co_await std::move(load);
        if (stale()) co_return;
    }
    SetImage(bitmap);

    if (auto shown = picture_) {
        // Only a Bing picture keeps its own start date; one from another provider gets the present
        // moment, before its texts are read.
        if (provider->PictureType() != PictureType::Bing) shown->OverrideStartDate(Platform::Clock::Now());
        ShowPictureTexts(shown);
        auto find = FindLocalFileCopyAsync();
        co_await std::move(find);
        if (stale()) co_return;
    } else {
        ShowPictureTexts(nullptr);
    }
    // Read from the provider only now, after the step has moved it. previousBlocked overrules its
    // answer.
    SetNavigation(provider->IsNextPictureAvailable() || IsToOpeningAvailable(),
                  !previousBlocked && provider->IsPreviousPictureAvailable());
    // A stale step leaves before this. After a takeover the flag already has the other model's
    // value, which this step must not overwrite.
    SetIsLoading(false);
}

QCoro::Task<> PictureViewModel::NextPictureActionAsync() {
    // A disabled button makes no step, but the action below is tracked either way.
    if (isNextPictureButtonEnabled_) {
        auto step = UpdateViewModelAsync(Direction::Next);
        co_await std::move(step);
    }
    Action("Next");
}

QCoro::Task<> PictureViewModel::PreviousPictureActionAsync() {
    if (isPreviousPictureButtonEnabled_) {
        auto step = UpdateViewModelAsync(Direction::Previous);
        co_await std::move(step);
    }
    Action("Previous");
}

// --- use as, choose, cancel ---------------------------------------------------

Data::Pictures::PictureSourceOption PictureViewModel::GetPictureSourceFromType(PictureType type) {
    using O = Data::Pictures::PictureSourceOption;
    switch (type) {
    case PictureType::Bing: return O::OneBing;
    case PictureType::WindowsSpotlight: return O::OneWindowsSpotlight;
    case PictureType::Local: return O::Photo;
    }
    throw Platform::ArgumentOutOfRangeException(QStringLiteral("picture.PictureType"));
}

// The returned function captures nothing of the model, so UseAsAsync can call it after the viewer
// has closed.
std::function<void()> PictureViewModel::SyncRegistration() const {
    return [] { Pages::StartDailySyncRegistration(QStringLiteral("PictureViewModel.SyncRegistration")); };
}

// A desktop that shows no picture of its own on the target keeps the choice,
// with its picture, for a desktop that does; false where it shows one.
static QCoro::Task<bool> KeepWhereNotShownAsync(Data::Enums::PersonalizationTarget target,
                                                std::shared_ptr<Data::Pictures::IPicture> picture) {
    auto probe = Platform::Threading::RunBlocking(
        [target] { return Imaging::Helpers::PersonalizationHelper::IsShownByDesktop(target); });
    // False tells the caller that nothing was stored, because the desktop does show pictures on
    // this target.
    if (co_await std::move(probe)) co_return false;
    // The cast gives both branches one type; pointers to two different container classes have no
    // common type by themselves.
    auto* container = target == Data::Enums::PersonalizationTarget::Lockscreen
                          ? static_cast<Data::Containers::ITargetSettingsContainer*>(
                                Data::Settings::LockscreenSettingsContainer())
                          : Data::Settings::BackgroundSettingsContainer();
    container->SetCurrentImage(std::move(picture));
    co_return true;
}

QCoro::Task<> PictureViewModel::UseAsAsync(PersonalizationTarget target) {
    QPointer<PictureViewModel> self(this);
    const bool lockscreen = target == PersonalizationTarget::Lockscreen;
    // A clone is used because a step may replace picture_ during the waits below. Without a
    // picture or bitmap, the method ends with no message and no setting changed.
    auto copy = picture_ ? picture_->Clone() : nullptr;
    if (!copy || image_.isNull()) co_return;
    const auto registerAgain = SyncRegistration();
    Data::Containers::ITargetSettingsContainer* container =
        lockscreen ? static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::LockscreenSettingsContainer())
                   : Data::Settings::BackgroundSettingsContainer();
    // Worked out before any setting is written: an unknown picture type throws here and leaves the
    // stored choice alone.
    const auto option = GetPictureSourceFromType(copy->PictureType());
    // The fitted file is made for the source the target shows: the option
    // goes first. It stays when the desktop did not take the picture: the
    // choice is stored, and the message says the picture is not shown.
    container->SetSelectedOption(option);
    bool applied = false;
    try {
        auto use = Imaging::Helpers::PersonalizationHelper::UseImageAsAsync(target, copy, true);
        applied = co_await std::move(use);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::PVM001,
                                  QStringLiteral("PictureViewModel.UseAs"));
    }
    bool kept = false;
    if (!applied) {
        auto keep = KeepWhereNotShownAsync(target, copy);
        kept = co_await std::move(keep);
    }
    // From the choice now stored, also when the viewer closed meanwhile.
    registerAgain();
    // The settings work is done by now; only the message needs a living model.
    if (!self) co_return;
    // string keys: SuccessUseAsLockScreen, KeptUseAsLockScreen, FailureUseAsLockScreen
    // string keys: SuccessUseAsBackground, KeptUseAsBackground, FailureUseAsBackground
    const char* message = lockscreen ? (applied ? "SuccessUseAsLockScreen"
                                        : kept  ? "KeptUseAsLockScreen"
                                                : "FailureUseAsLockScreen")
                                     : (applied ? "SuccessUseAsBackground"
                                        : kept  ? "KeptUseAsBackground"
                                                : "FailureUseAsBackground");
    Q_EMIT actionDone(Text(message));
    Action(lockscreen ? "UseAsLockscreen" : "UseAsBackground");
}

QCoro::Task<> PictureViewModel::UseAsBackgroundActionAsync() { return UseAsAsync(PersonalizationTarget::Background); }
QCoro::Task<> PictureViewModel::UseAsLockscreenActionAsync() { return UseAsAsync(PersonalizationTarget::Lockscreen); }

QCoro::Task<> PictureViewModel::ChooseActionAsync() {
    // The clone and the target are taken before GoBack, since neither can be read from the model
    // afterwards.
    auto copy = picture_ ? picture_->Clone() : nullptr;
    if (!copy) co_return;
    const auto target = target_;
    // Going back closes the page, which lets go of this model: only locals from here.
    if (auto* navigation = App::NavigationService()) navigation->GoBack();
    // With another target, choosing only goes back and is tracked; no picture is applied.
    if (target == PersonalizationTarget::Background || target == PersonalizationTarget::Lockscreen) {
        auto use = Imaging::Helpers::PersonalizationHelper::UseImageAsAsync(target, copy, true);
        if (!co_await std::move(use)) {
            auto keep = KeepWhereNotShownAsync(target, copy);
            co_await std::move(keep);
        }
    }
    Action("Choose");
}

void PictureViewModel::CancelAction() {
    Action("Cancel");
    if (auto* navigation = App::NavigationService()) navigation->GoBack();
}

// --- save, open, share ------------------------------------------------------

void PictureViewModel::ShowMessage(const QString& title, const QString& message) {
    // The texts are parameters, not captures: a coroutine keeps its parameters in its frame, while
    // the lambda object and its captures are gone when this method returns.
    auto show = [](QString t, QString m) -> QCoro::Task<> {
        auto dialog = Helpers::UIHelper::ShowMessageAsync(t, m);
        co_await std::move(dialog);
    };
    Core::Threading::FireAndForget(show(title, message), ExceptionCode::PVM001, QStringLiteral("PictureViewModel.Message"));
}

QCoro::Task<> PictureViewModel::SaveAsync(bool local) {
    QPointer<PictureViewModel> self(this);
    auto copy = picture_ ? picture_->Clone() : nullptr;
    if (!copy) co_return;
    try {
        bool exported = false;
        if (local) {
            auto save = copy->ExportAsync();
            exported = co_await std::move(save);
        } else {
            Core::Helpers::StorageHelper::FileTypeChoices choices;
            choices.insert(Text("SaveJPGFileTypeLabel"), QStringList{QStringLiteral(".jpg")});
            auto choose = Core::Helpers::StorageHelper::ChooseFileAsync(choices, copy->FileName());
            auto file = co_await std::move(choose);
            // No file means the dialog was cancelled. That is told as such and leaves before the
            // action is tracked.
            if (!file) {
                if (self) Q_EMIT self->actionDone(Text("CancelPictureSave"));
                co_return;
            }
            auto save = copy->ExportAsync(file);
            exported = co_await std::move(save);
            // Access is remembered only for a file that was really written.
            if (exported) Core::Helpers::StorageHelper::AddToFutureAccessList(file);
        }
        if (!exported) {
            ShowMessage(ErrorText("ErrorOccurred"), ErrorText("UserHasNoRightsOnFolder_MessageContent"));
        } else if (self) {
            if (self->picture_) self->picture_->SetLocalFilePath(copy->LocalFilePath());
            self->SetLocalFilePath(copy->LocalFilePath());
            Q_EMIT self->actionDone(Text("SuccessPictureSave"));
        }
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::PVM001, QStringLiteral("PictureViewModel.Save"));
        // The failure's own text is for the report, not for the person.
        ShowMessage(QString(), ErrorText("ErrorOccurred"));
    }
    Action(local ? "SaveLocal" : "Save");
}

QCoro::Task<> PictureViewModel::SaveActionAsync() { return SaveAsync(false); }
QCoro::Task<> PictureViewModel::SaveLocalActionAsync() { return SaveAsync(true); }

// Ends early only when Explorer did open. An empty path, a missing file or a failed opening all
// fall through to the end, where the export record and the path are dropped.
QCoro::Task<> PictureViewModel::OpenFileInExplorerAsync() {
    QPointer<PictureViewModel> self(this);
    const QString path = LocalFileLabel();
    if (!path.isEmpty()) {
        auto find = Core::Helpers::StorageHelper::TryGetFileFromPathAsync(path);
        if (auto file = co_await std::move(find)) {
            auto open = Core::Helpers::StorageHelper::OpenInFileExplorerAsync(file);
            if (co_await std::move(open)) co_return;
        }
    }
    if (!self) co_return;
    if (picture_) picture_->ClearExportInSettings();
    SetLocalFilePath(QUrl());
}

QCoro::Task<> PictureViewModel::FindLocalFileCopyAsync() {
    QPointer<PictureViewModel> self(this);
    // The picture asked about is held here and compared by pointer after the search. If a step has
    // changed picture_ meanwhile, the path found belongs to the old one and isn't shown.
    auto picture = picture_;
    if (!picture || !picture->LocalFilePath().isEmpty()) co_return;
    auto find = picture->FindLocalFileCopyAsync();
    const bool found = co_await std::move(find);
    if (found && self && self->picture_ == picture) self->SetLocalFilePath(picture->LocalFilePath());
}

void PictureViewModel::findLocalFileCopy() {
    Core::Threading::FireAndForget(FindLocalFileCopyAsync(), ExceptionCode::PVM001,
                                   QStringLiteral("PictureViewModel.FindLocalFileCopy"));
}

// Only the text "mail" opens a mail; anything else, an empty parameter included, copies to the
// clipboard. The method never suspends, so it can read members without a QPointer.
QCoro::Task<> PictureViewModel::ShareActionAsync(QVariant parameter) {
    try {
        if (image_.isNull() || !picture_) {
            Q_EMIT actionDone(LocalizedStrings::Get(QStringLiteral("Resources"), QStringLiteral("NothingToShare")));
            co_return;
        }
        const QString link = descriptionLink_.toString();
        if (parameter.toString() == QLatin1String("mail")) {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("subject"), picture_->SharingTitle());
            // The link goes on a line of its own after the description; without a link there is no
            // trailing line break.
            query.addQueryItem(QStringLiteral("body"), link.isEmpty() ? description_ : description_ + u'\n' + link);
            QUrl mail(QStringLiteral("mailto:"));
            mail.setQuery(query);
            // Thrown to reach the catch block below, which reports it and shows the sharing error;
            // it doesn't leave this method.
            if (!QDesktopServices::openUrl(mail))
                throw Platform::InvalidOperationException(QStringLiteral("No mail program could be opened."));
            Q_EMIT actionDone(Text("ShareMailOpened"));
        } else {
            auto* clipboard = QGuiApplication::clipboard();
            if (!clipboard) throw Platform::InvalidOperationException(QStringLiteral("There is no clipboard."));
            // The clipboard takes ownership in setMimeData, so the object is not deleted here.
            // Picture, text and link go in together, and the program pasting picks the form it can
            // use.
            auto* data = new QMimeData;
            data->setImageData(image_);
            data->setText(link.isEmpty() ? description_ : description_ + u'\n' + link);
            if (!descriptionLink_.isEmpty()) data->setUrls({descriptionLink_});
            clipboard->setMimeData(data);
            Q_EMIT actionDone(Text("ShareCopied"));
        }
        Action("Share");
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::PVM001, QStringLiteral("PictureViewModel.Share"));
        Q_EMIT actionDone(LocalizedStrings::Get(QStringLiteral("Resources"), QStringLiteral("SharingError")));
    }
    co_return;
}

void PictureViewModel::TroubleshootingAction() {
    Telemetry::TrackAction(QStringLiteral("Troubleshooting"), QStringLiteral("OpenWizardFromPictureViewer"));
    // The viewer's pictures come over the network: the checks count it as needed.
    ViewModels::TroubleshootingDialogModel::ForceNetworkAvailability = true;
    // The hook may be empty, and then only the flag and the tracking take effect.
    if (Shell::StandIns::ShowTroubleshootingDialog) Shell::StandIns::ShowTroubleshootingDialog();
}

// --- takeover and disposal --------------------------------------------------

bool PictureViewModel::UpdateViewModel(QObject* object) {
    // Null, an object of another class and the model itself all give false, with nothing changed.
    auto* other = qobject_cast<PictureViewModel*>(object);
    if (!other || other == this) return false;
    // A step still running shows nothing of its answer over the state taken here.
    ++takeovers_;
    // The provider moves: the other model no longer disposes it.
    auto old = std::exchange(provider_, std::exchange(other->provider_, nullptr));
    // When both models share one provider, it stays in use here and must not be disposed.
    if (old && old != provider_) {
        // A step still running goes on with the old provider: it goes after that step.
        auto retire = [](std::shared_ptr<Helpers::AsyncLock> lock,
                         std::shared_ptr<Data::Pictures::IPictureProvider> provider) -> QCoro::Task<> {
            auto hold = co_await lock->LockAsync();
            provider->Dispose();
        };
        Core::Threading::FireAndForget(retire(stepLock_, std::move(old)), ExceptionCode::PVM001,
                                       QStringLiteral("PictureViewModel.UpdateViewModel"));
    }
    openingPicture_ = other->openingPicture_;
    target_ = other->target_;
    SetProperty(isChooseModeEnabled_, other->isChooseModeEnabled_, "isChooseModeEnabled");
    SetProperty(isNavigateModeEnabled_, other->isNavigateModeEnabled_, "isNavigateModeEnabled");
    // Set before the delayed SetImage below, which derives hasPicture from it.
    picture_ = other->picture_;
    ShowPictureTexts(picture_);
    SetIsFullscreenOn(other->isFullscreenOn_);
    SetIsLoading(other->isLoading_);
    SetNavigation(other->isNextPictureButtonEnabled_ || other->IsToOpeningAvailable(),
                  other->isPreviousPictureButtonEnabled_);
    // Texts change at once, while the bitmap waits for the freeze to end. It is handed over as a
    // copy, so the other model can be released right after.
    Core::Threading::FireAndForget(SafePictureUpdate(other->image_), ExceptionCode::PVM001,
                                   QStringLiteral("PictureViewModel.UpdateViewModel"));
    // The other model was made for this visit only; what is left of it goes.
    other->DisposeAndRelease();
    return true;
}

QCoro::Task<> PictureViewModel::Dispose() {
    if (disposed_ || disposing_) co_return;
    // Set before the first wait: a second call returns at once, and a running step sees itself as
    // stale at its next test.
    disposing_ = true;
    QPointer<PictureViewModel> self(this);
    auto lock = stepLock_;
    {
        auto wait = EnsureNotFrozenAsync();
        co_await std::move(wait);
    }
    // A running step ends before the provider goes.
    auto hold = co_await lock->LockAsync();
    if (!self) co_return;
    // Clears the shown picture while the model still exists, so the view lets go of it before the
    // provider is disposed.
    SetImage(QImage());
    // The provider is null if a takeover has moved it to another model, which disposes it in its
    // turn.
    if (auto provider = std::exchange(provider_, nullptr)) provider->Dispose();
    disposed_ = true;
    Q_EMIT isDisposedChanged();
    // The window's health state no longer counts the viewer's forced network check.
    if (std::exchange(ViewModels::TroubleshootingDialogModel::ForceNetworkAvailability, false)) {
        auto check = Core::Health::HealthEngine::CheckIssuesAsync(false, false);
        co_await std::move(check);
    }
}

// The model must outlive its own Dispose, so deletion hangs on the completion callback.
// deleteLater puts it off to the event loop, and the QPointer covers a model already deleted.
void PictureViewModel::DisposeAndRelease() {
    QPointer<PictureViewModel> self(this);
    Core::Threading::FireAndForget(Dispose(), ExceptionCode::PVM001, QStringLiteral("PictureViewModel.Dispose"),
                                   [self] {
                                       if (self) self->deleteLater();
                                   });
}

// --- commands ---------------------------------------------------------------

namespace {
// Makes the command on first use and keeps it in the given field, so QML gets the same object each
// time. The owner is its parent and deletes it, which also keeps the [this] in the operations from
// outliving the model through the command.
template <typename F>
RelayCommand* Async(RelayCommand*& field, QObject* owner, const char* scope, F operation) {
    if (!field)
        field = new AsyncRelayCommand(std::function<QCoro::Task<>()>(std::move(operation)), ExceptionCode::PVM001,
                                      QString::fromLatin1(scope), owner);
    return field;
}
} // namespace

RelayCommand* PictureViewModel::OpenFileInExplorerCommand() {
    return Async(openFileInExplorerCommand_, this, "PictureViewModel.OpenFile", [this] { return OpenFileInExplorerAsync(); });
}
RelayCommand* PictureViewModel::TroubleshootingCommand() {
    if (!troubleshootingCommand_) troubleshootingCommand_ = new RelayCommand([this] { TroubleshootingAction(); }, this);
    return troubleshootingCommand_;
}
RelayCommand* PictureViewModel::UseAsBackgroundCommand() {
    return Async(useAsBackgroundCommand_, this, "PictureViewModel.UseAsBackground",
                 [this] { return UseAsBackgroundActionAsync(); });
}
RelayCommand* PictureViewModel::UseAsLockscreenCommand() {
    return Async(useAsLockscreenCommand_, this, "PictureViewModel.UseAsLockscreen",
                 [this] { return UseAsLockscreenActionAsync(); });
}
RelayCommand* PictureViewModel::SaveCommand() {
    return Async(saveCommand_, this, "PictureViewModel.Save", [this] { return SaveActionAsync(); });
}
RelayCommand* PictureViewModel::SaveLocalCommand() {
    return Async(saveLocalCommand_, this, "PictureViewModel.SaveLocal", [this] { return SaveLocalActionAsync(); });
}
RelayCommand* PictureViewModel::ShareCommand() {
    // Not made through the Async helper, whose operations take no argument: this one has to pass
    // the command parameter on, as it selects mail or clipboard.
    if (!shareCommand_)
        shareCommand_ = new AsyncRelayCommand(AsyncRelayCommand::Operation([this](QVariant p) { return ShareActionAsync(p); }),
                                              ExceptionCode::PVM001, QStringLiteral("PictureViewModel.Share"), this);
    return shareCommand_;
}
RelayCommand* PictureViewModel::ChooseCommand() {
    return Async(chooseCommand_, this, "PictureViewModel.Choose", [this] { return ChooseActionAsync(); });
}
RelayCommand* PictureViewModel::CancelCommand() {
    // A plain RelayCommand is enough, because cancelling has nothing to wait for.
    if (!cancelCommand_) cancelCommand_ = new RelayCommand([this] { CancelAction(); }, this);
    return cancelCommand_;
}
RelayCommand* PictureViewModel::PreviousPictureCommand() {
    return Async(previousPictureCommand_, this, "PictureViewModel.Previous",
                 [this] { return PreviousPictureActionAsync(); });
}
RelayCommand* PictureViewModel::NextPictureCommand() {
    return Async(nextPictureCommand_, this, "PictureViewModel.Next", [this] { return NextPictureActionAsync(); });
}

} // namespace Quorvel::BrightmereApp::ViewModels
