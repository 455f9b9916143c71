// The files a picture keeps in its folder: the fitted file of each target,
// the plain preview and the previews of the fitted files.
#include <QCoroFuture>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <map>
#include <mutex>

#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "core/Threading/SafeSemaphore.h"
#include "data/Extensions.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/helpers/ImagingHelper.h"
#include "imaging/helpers/internal/ImagingPixels.h"
#include "imaging/pictures/PictureBase.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "platform/Exception.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Core::Helpers::StorageHelper;
using Data::Settings;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureType;
using Helpers::ImagingHelper;
using Platform::Storage::StorageFilePtr;
using Platform::Storage::StorageFolderPtr;

namespace {

// Two refreshes of one file in this process take turns, so a file is never
// looked at while another refresh is writing it, and made once.
class FileTurns {
public:
    // One caller's place in the queue for one path. It lives as long as the caller keeps the
    // pointer: destroying it finishes the future the next caller waits on, so a holder must keep
    // it until its file is written.
    class Turn {
    public:
        // The promise is started at once, so that the future handed out by Future() stays
        // unfinished until the destructor runs.
        Turn(QString path, std::uint64_t id) : path_(std::move(path)), id_(id) { done_.start(); }
        ~Turn() {
            done_.finish();
            // The id tells whether this turn is still the last in the queue. With turns 1 and 2 on
            // one path, the end of turn 1 finds id 2 in the map and leaves it; the end of turn 2
            // removes the entry, so the map does not grow with paths nobody is using.
            Instance().Forget(path_, id_);
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        QFuture<void> Future() { return done_.future(); }

        // The same file's writers in the other processes (the window and a
        // background run) take turns too. One that holds it past the
        // provider's own wait is not waited for longer, and a lock that
        // cannot be had at all (no runtime folder) leaves the file unguarded
        // rather than unwritten.
        QCoro::Task<> TakeFileLockAsync() {
            try {
                // The constructor may throw; lock_ then stays null, the failure is tracked and the
                // method returns with the in-process turn alone.
                lock_ = std::make_unique<Core::Threading::SafeSemaphore>(1, 1, PictureBase::CacheFileLockName(path_));
            } catch (...) {
                Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::MTU004);
            }
            if (!lock_) co_return;
            auto acquire = lock_->AcquireAsync(Providers::LocalPictureProvider::SemaphoreTimeoutMs);
            hold_ = co_await std::move(acquire);
        }

    private:
        QString path_;
        std::uint64_t id_;
        QPromise<void> done_;
        // Must stay declared above hold_, since members are destroyed in reverse order of
        // declaration.
        std::unique_ptr<Core::Threading::SafeSemaphore> lock_;
        Core::Threading::SafeSemaphore::Hold hold_; // given back before the lock closes
    };

    static FileTurns& Instance() {
        static FileTurns turns;
        return turns;
    }

    // This caller's turn on the path, once every earlier one is over.
    QCoro::Task<std::unique_ptr<Turn>> WaitAsync(QString path) {
        QFuture<void> previous;
        std::unique_ptr<Turn> turn;
        {
            // The mutex covers only the bookkeeping and is released before the wait. Held across a
            // co_await it would block other callers, and the coroutine could resume on a thread
            // that does not own it.
            std::lock_guard lock(mutex_);
            const std::uint64_t id = ++lastId_;
            turn = std::make_unique<Turn>(path, id);
            auto it = tails_.find(path);
            if (it != tails_.end()) previous = it->second.second;
            // The new turn becomes the tail before it starts waiting, so a third caller lines up
            // behind it and not beside it.
            tails_[path] = {id, turn->Future()};
        }
        // With no predecessor, or one that has already finished, the turn is granted without
        // suspending.
        if (previous.isValid() && !previous.isFinished()) co_await previous;
        co_return std::move(turn);
    }

private:
    // Runs from the destructor of a turn and takes the mutex itself, so a Turn must not be
    // destroyed while mutex_ is held.
    void Forget(const QString& path, std::uint64_t id) {
        std::lock_guard lock(mutex_);
        auto it = tails_.find(path);
        if (it != tails_.end() && it->second.first == id) tails_.erase(it);
    }

    std::mutex mutex_;
    std::uint64_t lastId_ = 0;
    // For each path, the id and future of the last turn in its queue; earlier turns are reachable
    // only through the callers waiting on them.
    std::map<QString, std::pair<std::uint64_t, QFuture<void>>> tails_;
};

// Takes the in-process turn first and the lock between processes second, so callers here line up
// in memory before they ask for the named lock. The folder must not be null. The result has to be
// kept in a named local: dropped as a temporary, it would end the turn before any work is done.
QCoro::Task<std::unique_ptr<FileTurns::Turn>> WaitForTurnAsync(StorageFolderPtr folder, QString name) {
    auto wait = FileTurns::Instance().WaitAsync(folder->Path() + u'/' + name);
    auto turn = co_await std::move(wait);
    auto lock = turn->TakeFileLockAsync();
    co_await std::move(lock);
    co_return turn;
}

// A file counts as there only when it holds a picture we can read: an empty
// or broken file left by an interrupted run is made again.
QCoro::Task<bool> IsUsablePictureAsync(StorageFolderPtr folder, QString name) {
    auto lookup = StorageHelper::TryGetFileAsync(folder, name);
    StorageFilePtr file = co_await std::move(lookup);
    if (!file) co_return false;
    auto probe = Platform::Threading::RunBlocking([path = file->Path()] {
        // QFileInfo also gives 0 for a file that does not exist, so one that vanished after the
        // lookup is reported as unusable too.
        if (QFileInfo(path).size() <= 0) return false;
        try {
            // The size itself is not needed; what counts is whether reading it throws.
            Helpers::Internal::Pixels().StoredSize(path);
            return true;
        } catch (...) {
            return false;
        }
    });
    const bool usable = co_await std::move(probe);
    co_return usable;
}

// Copies the text style from the settings of the target. Every target other than Lockscreen takes
// the Background values.
PictureTextOverlayOptions OverlayOptions(PersonalizationTarget target, const QString& text) {
    auto* overlay = Settings::PictureOverlaySettingsContainer();
    PictureTextOverlayOptions options(text);
    if (target == PersonalizationTarget::Lockscreen) {
        options.FontFamily = overlay->LockscreenFontFamily();
        options.FontStyle = overlay->LockscreenFontStyle();
        options.FontWeight = overlay->LockscreenFontWeight();
        options.FontSize = overlay->LockscreenFontSize();
        options.FontColor = overlay->LockscreenFontColor();
        options.TextAlignment = overlay->LockscreenTextAlignment();
        options.TextThickness = overlay->LockscreenTextThickness();
        options.HasShadowEffect = overlay->LockscreenHasShadowEffect();
        options.ShadowAmount = overlay->LockscreenShadowAmount();
        options.ShadowColor = overlay->LockscreenShadowColor();
    } else {
        options.FontFamily = overlay->BackgroundFontFamily();
        options.FontStyle = overlay->BackgroundFontStyle();
        options.FontWeight = overlay->BackgroundFontWeight();
        options.FontSize = overlay->BackgroundFontSize();
        options.FontColor = overlay->BackgroundFontColor();
        options.TextAlignment = overlay->BackgroundTextAlignment();
        options.TextThickness = overlay->BackgroundTextThickness();
        options.HasShadowEffect = overlay->BackgroundHasShadowEffect();
        options.ShadowAmount = overlay->BackgroundShadowAmount();
        options.ShadowColor = overlay->BackgroundShadowColor();
    }
    return options;
}

// The target's fitting as its settings say now: display size, fit option and
// fill colour.
PictureOptimizeOptions FittingOptions(Data::Containers::ITargetSettingsContainer* settings) {
    PictureOptimizeOptions options(Settings::GeneralSettingsContainer()->DisplaySize());
    options.Fit = settings->PictureFitOption();
    options.FillColor = settings->FillColor();
    return options;
}

Core::Enums::ExceptionCode CacheFailureCode(PictureType type) {
    switch (type) {
    case PictureType::Bing: return Core::Enums::ExceptionCode::BPI002;
    case PictureType::WindowsSpotlight: return Core::Enums::ExceptionCode::WPI002;
    // Local leaves the switch and shares the final return with any value outside the enum.
    case PictureType::Local: break;
    }
    return Core::Enums::ExceptionCode::LPI002;
}

// A pause keeps the online picture the target shows when the person switches
// between the two daily sources meanwhile: it is still that target's picture.
bool HeldByPause(Data::Containers::ITargetSettingsContainer& settings, Data::Pictures::PictureSourceOption option,
                 bool localPicture) {
    using Data::Pictures::PictureSourceOption;
    if (localPicture) return false;
    // A pause bridges only the two daily sources. If the target was showing a Bing picture and the
    // option now says WindowsSpotlight, a running pause keeps the match; with any other option the
    // pause is not even looked at.
    if (option != PictureSourceOption::Bing && option != PictureSourceOption::WindowsSpotlight) return false;
    return Data::Extensions::IsPauseRunning(settings.DelayUpdateExpireDate());
}

} // namespace

// Processes exclude each other only if they build the same name from the same path, so each user
// of a cached file's lock has to get its name here. For example, "/a/b.png" gives
// "img-file-/a/b.png".
QString PictureBase::CacheFileLockName(const QString& path) { return QStringLiteral("img-file-") + path; }

// Mode 0 is the picture itself, 1 the file fitted for the desktop background, 2 the one for the
// lock screen. The result is null when the folder can be neither opened nor created, when the name
// is blank or when the lookup finds no file; another mode throws. The folder is created on the way
// if needed, but a picture file never is.
QCoro::Task<StorageFilePtr> PictureBase::GetFileAsync(int mode) {
    const auto local = Platform::Storage::ApplicationFolders::LocalFolder();
    auto open = StorageHelper::TryGetFolderAsync(local, RootDirectoryPath());
    StorageFolderPtr folder = co_await std::move(open);
    if (!folder) {
        // OpenIfExists covers a folder that another caller creates between the failed lookup and
        // this call.
        auto create = StorageHelper::TryCreateFolderAsync(local, RootDirectoryPath(),
                                                          Platform::Storage::CreationCollisionOption::OpenIfExists);
        folder = co_await std::move(create);
    }
    if (!folder) co_return StorageFilePtr();

    QString name;
    switch (mode) {
    case 0: name = FileName(); break;
    case 1: name = BackgroundFileName(); break;
    case 2: name = LockscreenFileName(); break;
    default:
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("mode"),
                                                    QStringLiteral("Mode '%1' is not supported.").arg(mode));
    }
    if (name.trimmed().isEmpty()) co_return StorageFilePtr();
    auto lookup = StorageHelper::TryGetFileAsync(folder, name);
    StorageFilePtr file = co_await std::move(lookup);
    co_return file;
}

QCoro::Task<StorageFilePtr> PictureBase::GetBackgroundFileAsync() { return GetFileAsync(1); }
QCoro::Task<StorageFilePtr> PictureBase::GetLockscreenFileAsync() { return GetFileAsync(2); }

QCoro::Task<StorageFilePtr> PictureBase::UpdateCacheIfNeededAsync() {
    return UpdateCacheIfNeededAsync(false, false, false);
}

// The order of the flags differs between the two methods: force comes last here but directly after
// the folder in InitializeLocalCacheAsync. All are bool, so the compiler would not notice a
// mix-up.
QCoro::Task<StorageFilePtr> PictureBase::UpdateCacheIfNeededAsync(bool throwByDisplaySizeChange,
                                                                  bool throwByOverlayChange, bool force) {
    return InitializeLocalCacheAsync(StorageFolderPtr(), force, throwByDisplaySizeChange, throwByOverlayChange);
}

// Starts the refresh and returns without waiting for it, so the caller gets no file and no result.
void PictureBase::UpdateCacheIfNeeded() {
    // A picture held by a shared pointer stays alive through the refresh; one
    // that is not refreshes a copy of itself.
    std::shared_ptr<IPicture> self = weak_from_this().lock();
    if (!self) self = Clone();
    // The lambda captures nothing and takes the picture as a parameter, because parameters are
    // kept in the coroutine's frame. A capture would belong to the lambda object, which is gone
    // before the coroutine ends.
    auto refresh = [](std::shared_ptr<IPicture> picture) -> QCoro::Task<> {
        auto task = picture->UpdateCacheIfNeededAsync();
        co_await std::move(task);
    };
    Core::Threading::FireAndForget(refresh(self), CacheFailureCode(PictureType()), QString(), {}, self);
}

// Makes the fitted file of each target that has a name, from the source picture and the target's
// present settings. A failed target does not stop the other one, but turns the result to false.
QCoro::Task<bool> PictureBase::InitializeFitLocalCacheAsync(StorageFolderPtr folder, StorageFilePtr source,
                                                            bool force) {
    bool ok = true;
    const QString backgroundName = BackgroundFileName();
    for (const PersonalizationTarget target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        const bool background = target == PersonalizationTarget::Background;
        const QString name = background ? backgroundName : LockscreenFileName();
        if (name.isEmpty()) continue;

        auto wait = WaitForTurnAsync(folder, name);
        // The turn is taken before the check and held to the end of the loop pass. Checked first,
        // two refreshes could both find the file missing and both write it.
        const auto turn = co_await std::move(wait);
        auto check = IsUsablePictureAsync(folder, name);
        const bool present = co_await std::move(check);
        // A name both targets share was made for the desktop background.
        const bool remake = force && (background || name != backgroundName);
        // When both targets have the same name and force is set, the background pass writes the
        // file and the lock screen pass finds it present with remake false, so it is not
        // overwritten. If the background pass left no usable file, the lock screen pass makes it
        // with its own settings.
        if (present && !remake) continue;

        PictureOptimizeOptions options = FittingOptions(TargetSettings(target));
        if (TargetSettings(target)->HasOverlayDescription()) {
            QString text = FormattedDescription();
            // A local picture without a description shows its file name instead; for the other
            // types the text stays blank.
            if (text.trimmed().isEmpty() && PictureType() == PictureType::Local) text = LocalFileName();
            options.TextOverlay = OverlayOptions(target, text);
        }
        std::optional<PictureOptimizeOptions> fitting(std::move(options));
        auto make = ImagingHelper::CreateThumbnailAsync(folder, source, name, fitting, false);
        const bool made = co_await std::move(make);
        if (!made) ok = false;
    }
    co_return ok;
}

// Makes the plain preview from the source and the target previews from the fitted files, so the
// fitted files have to be finished first. A preview that cannot be made is not reported to the
// caller; it only fails to count as a change.
QCoro::Task<> PictureBase::InitializePreviewLocalCacheAsync(StorageFolderPtr folder, StorageFilePtr source, bool force,
                                                            bool throwByDisplaySizeChange, bool throwByOverlayChange) {
    // Only a refresh caused by a display-size or overlay change announces new previews. With force
    // alone the files are remade silently.
    const bool announce = throwByDisplaySizeChange || throwByOverlayChange;
    bool changed = false;

    // A local picture gets no plain preview, only those of its fitted files.
    if (PictureType() != PictureType::Local) {
        const QString name = PreviewFileName();
        auto wait = WaitForTurnAsync(folder, name);
        // Held to the end of this block, so it is given back before the loop asks for turns on the
        // target previews.
        const auto turn = co_await std::move(wait);
        auto check = IsUsablePictureAsync(folder, name);
        const bool present = co_await std::move(check);
        if (!present || force) {
            auto make = ImagingHelper::CreateThumbnailAsync(folder, source, name,
                                                            Settings::GeneralSettingsContainer()->DisplayPreviewSize());
            const bool made = co_await std::move(make);
            if (made && announce) changed = true;
        }
    }

    const QString backgroundPreview = PreviewBackgroundFileName();
    for (const PersonalizationTarget target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        const bool background = target == PersonalizationTarget::Background;
        const QString name = background ? backgroundPreview : PreviewLockscreenFileName();
        if (name.isEmpty()) continue;

        auto wait = WaitForTurnAsync(folder, name);
        const auto turn = co_await std::move(wait);
        auto check = IsUsablePictureAsync(folder, name);
        const bool present = co_await std::move(check);
        // As with the fitted files, a shared name is remade by the background pass only.
        const bool remake = force && (background || name != backgroundPreview);
        if (present && !remake) continue;

        // The preview shows the target's fitted file, which carries the overlay.
        const QString fittedName = background ? BackgroundFileName() : LockscreenFileName();
        if (fittedName.isEmpty()) continue;
        auto lookup = StorageHelper::TryGetFileAsync(folder, fittedName);
        const StorageFilePtr fitted = co_await std::move(lookup);
        // Without a fitted file there is nothing to preview, so the target is skipped and any
        // preview already there stays.
        if (!fitted) continue;
        std::optional<PictureOptimizeOptions> fitting(FittingOptions(TargetSettings(target)));
        auto make = ImagingHelper::CreateThumbnailAsync(folder, fitted, name, fitting, true);
        const bool made = co_await std::move(make);
        if (made && announce) changed = true;
    }

    // One event is sent however many previews were made. Its argument is true when the display
    // size changed, even if the overlay did too, and false for an overlay change alone.
    if (changed) Data::SettingsEvents::ThrowPicturePreviewChangedEvent(throwByDisplaySizeChange);
}

// Runs the two stages in order, fitted files and then previews. Either change flag acts as force
// on both stages: with force false and throwByDisplaySizeChange true, all of them are remade.
QCoro::Task<bool> PictureBase::InitializeDerivedLocalCacheAsync(StorageFolderPtr folder, StorageFilePtr source,
                                                                bool force, bool throwByDisplaySizeChange,
                                                                bool throwByOverlayChange) {
    auto fit = InitializeFitLocalCacheAsync(folder, source, force || throwByDisplaySizeChange || throwByOverlayChange);
    const bool fitted = co_await std::move(fit);
    // A single failed target ends the run here, so no previews are made or announced from an
    // incomplete set.
    if (!fitted) co_return false;
    // The previews are made from the fitted files and at a share of the display
    // size, so they follow a display-size change as they follow an overlay one.
    auto previews =
        InitializePreviewLocalCacheAsync(folder, source, force || throwByDisplaySizeChange || throwByOverlayChange,
                                         throwByDisplaySizeChange, throwByOverlayChange);
    co_await std::move(previews);
    co_return true;
}

// Two tests must both hold: the target's chosen source is one of the two given or is bridged by a
// pause, and the target's current picture has the same file name as this one. Names are compared
// because the settings may return a different object for the same picture.
bool PictureBase::IsShownOn(PersonalizationTarget target, Data::Pictures::PictureSourceOption source,
                            Data::Pictures::PictureSourceOption otherSource, bool localPicture) const {
    auto* settings = TargetSettings(target);
    const auto option = settings->SelectedOption();
    if (option != source && option != otherSource && !HeldByPause(*settings, option, localPicture)) return false;
    try {
        const auto current = localPicture ? settings->CurrentLocalImage() : settings->CurrentImage();
        return current && current->FileName() == FileName();
    } catch (const std::exception&) {
        // A current picture that cannot be read counts as not shown.
        return false;
    }
}

// Writes into the caller's failure variable by reference, so the caller has to await this before
// that variable goes out of scope.
QCoro::Task<> PictureBase::CompleteDeferredUpdatesAsync(StorageFilePtr file, std::exception_ptr& failure) {
    try {
        auto complete = Platform::Storage::CachedFileManager::CompleteUpdatesAsync(*file);
        co_await std::move(complete);
    } catch (...) {
        // An earlier failure is kept, since it is the one that explains what went wrong.
        if (!failure) failure = std::current_exception();
    }
}

// Makes the derived files from the given source or, when that is null, from the picture file found
// in the folder. The file is returned only when every fitted file is in place; a missing picture,
// a failed target or an exception gives null. Exceptions are tracked here and not passed on.
QCoro::Task<StorageFilePtr>
PictureBase::DeriveFromPictureFileAsync(StorageFolderPtr folder, bool force, bool throwByDisplaySizeChange,
                                        bool throwByOverlayChange, Core::Enums::ExceptionCode failureCode,
                                        Core::StringProperties properties, StorageFilePtr source) {
    StorageFilePtr file = std::move(source);
    bool ok = false;
    std::exception_ptr failure;
    try {
        if (!file) {
            auto lookup = StorageHelper::TryGetFileAsync(folder, FileName());
            file = co_await std::move(lookup);
        }
        // Nothing has been deferred yet, so leaving here needs no completion.
        if (!file) co_return StorageFilePtr();
        Platform::Storage::CachedFileManager::DeferUpdates(*file);
        auto derive =
            InitializeDerivedLocalCacheAsync(folder, file, force, throwByDisplaySizeChange, throwByOverlayChange);
        ok = co_await std::move(derive);
    } catch (...) {
        // C++ does not allow co_await inside a handler, so the exception is stored and the
        // deferred updates are completed after the block, on success and failure alike.
        failure = std::current_exception();
    }
    // The file is null here only when the lookup threw, and then no updates were deferred.
    if (file) {
        auto complete = CompleteDeferredUpdatesAsync(file, failure);
        co_await std::move(complete);
    }
    // Checked after the completion so that its failure is tracked as well; at most one exception
    // is reported per run.
    if (failure) {
        Core::Telemetry::TrackException(failure, failureCode, QString(), &properties);
        co_return StorageFilePtr();
    }
    // A target that failed without throwing ends here, with no exception to track in this method.
    if (!ok) co_return StorageFilePtr();
    co_return file;
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
