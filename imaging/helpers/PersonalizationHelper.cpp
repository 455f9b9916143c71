/*
 * Puts a picture on the desktop background or the lock screen and reports what fails on the way.
 * UseDailyImageAsAsync and the UseImageAsAsync that takes a picture prepare one and pass it to
 * UsePictureAsAsync, which records it in the target's settings container, refreshes its cache,
 * fetches the fitted file and hands that to SetFromFileAsync. ReuseLocalImageAsAsync and the other
 * UseImageAsAsync go to SetFromFileAsync directly and leave the record alone. Order matters: the
 * cache update precedes the fetch, and the replaced picture's cache is cleaned last.
 */
#include "imaging/helpers/PersonalizationHelper.h"

#include <QTime>
#include <chrono>

#include "core/Extensions.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "data/Settings.h"
#include "imaging/ImagingLog.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Clock.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Core::Enums::ExceptionCode;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::IPicture;
using Data::Pictures::PictureRefreshFlags;
using Data::Pictures::PictureType;
using Platform::Wallpaper::UserProfilePersonalizationSettings;
using Platform::Wallpaper::WallpaperTarget;

namespace {

// Guards the helpers below, which treat whatever is not the lock screen as the background. Without
// this check first, an enum value that is neither would silently act on the background.
bool IsTarget(PersonalizationTarget target) {
    return target == PersonalizationTarget::Background || target == PersonalizationTarget::Lockscreen;
}

// Call it only for a value IsTarget accepts: the fallback branch answers Background for everything
// else.
WallpaperTarget ToWallpaperTarget(PersonalizationTarget target) {
    return target == PersonalizationTarget::Lockscreen ? WallpaperTarget::Lockscreen : WallpaperTarget::Background;
}

// The container holds the record of the target's current pictures, online and local, and its
// change time. As above, a value other than Lockscreen gets the background's container.
Data::Containers::ITargetSettingsContainer* TargetContainer(PersonalizationTarget target) {
    if (target == PersonalizationTarget::Lockscreen) return Data::Settings::LockscreenSettingsContainer();
    return Data::Settings::BackgroundSettingsContainer();
}

// The picture is taken by reference and used across a suspension, so the caller must keep it alive
// until the task has finished; the callers here hold a shared_ptr in their own frame. A null file
// means there is nothing to hand over, which is also the answer for a value that is neither
// target.
QCoro::Task<Platform::Storage::StorageFilePtr> FittedFile(PersonalizationTarget target, IPicture& picture) {
    if (target == PersonalizationTarget::Background) {
        auto file = picture.GetBackgroundFileAsync();
        co_return co_await std::move(file);
    }
    if (target == PersonalizationTarget::Lockscreen) {
        auto file = picture.GetLockscreenFileAsync();
        co_return co_await std::move(file);
    }
    co_return Platform::Storage::StorageFilePtr();
}

QString FittedFileName(PersonalizationTarget target, const IPicture& picture) {
    return target == PersonalizationTarget::Lockscreen ? picture.LockscreenFileName() : picture.BackgroundFileName();
}

// Collects the details sent along with a report. The fitted name is added on request, under a key
// that depends on the target, so a report on a missing file shows which name was looked for.
Core::StringProperties PictureProperties(PersonalizationTarget target, const IPicture& picture,
                                         const PictureRefreshFlags& flags, bool withFittedName) {
    using Core::Extensions::BooleanText;
    Core::StringProperties p;
    p.set(QStringLiteral("Target"), Platform::EnumName(target));
    p.set(QStringLiteral("Picture.Type"), Platform::EnumName(picture.PictureType()));
    p.set(QStringLiteral("Picture.FileName"), picture.FileName());
    if (withFittedName)
        p.set(target == PersonalizationTarget::Lockscreen ? QStringLiteral("Picture.LockscreenFileName")
                                                          : QStringLiteral("Picture.BackgroundFileName"),
              FittedFileName(target, picture));
    p.set(QStringLiteral("Picture.PictureUri"), picture.PictureUri().toString());
    p.set(QStringLiteral("ThrowByOverlayChange"), BooleanText(flags.throwByOverlayChange));
    p.set(QStringLiteral("ThrowByDisplaySizeChange"), BooleanText(flags.throwByDisplaySizeChange));
    p.set(QStringLiteral("Force"), BooleanText(flags.force));
    return p;
}

// A missing fitted file is worth a report only where it should have been
// there: not for a local picture, not where the target has no file of its
// own, not for an archive picture the archive no longer delivers.
bool MissingFileIsAFault(PersonalizationTarget target, const IPicture& picture) {
    if (picture.PictureType() == PictureType::Local) return false;
    // A name of nothing but blanks counts as no name, so such a picture is passed over quietly.
    if (FittedFileName(target, picture).trimmed().isEmpty()) return false;
    // The cast gives null for a picture from another source, which then falls through to the
    // answer true.
    if (const auto* bing = dynamic_cast<const Data::Pictures::IBingPicture*>(&picture);
        bing && bing->IsExpiredAndNotAvailable())
        return false;
    return true;
}

// Gives the provider back whatever happened before; a failure of its own is
// reported under the site's code.
void DisposeProvider(const std::shared_ptr<Data::Pictures::IPictureProvider>& provider, ExceptionCode code) {
    // Null is the normal case when the operation ended before it needed a provider.
    if (!provider) return;
    try {
        // Called after the caller's try block, so an exception here must be caught on the spot:
        // otherwise it would replace a result that is already settled.
        provider->Dispose();
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), code);
    }
}

} // namespace

// IsTarget comes first and short-circuits, so the platform is not asked about a value that
// ToWallpaperTarget would turn into the background.
bool PersonalizationHelper::IsSupported(PersonalizationTarget target) {
    return IsTarget(target) && UserProfilePersonalizationSettings::IsSupported(ToWallpaperTarget(target));
}

// A separate question from IsSupported: UsePictureAsAsync reports a target that is shown but
// cannot be set, and merely logs one that is neither.
bool PersonalizationHelper::IsShownByDesktop(PersonalizationTarget target) {
    return IsTarget(target) && UserProfilePersonalizationSettings::ShowsTarget(ToWallpaperTarget(target));
}

QString PersonalizationHelper::WhyUnsupported(PersonalizationTarget target) {
    if (!IsTarget(target)) return QStringLiteral("%1 is no target").arg(Platform::EnumName(target));
    return UserProfilePersonalizationSettings::WhyUnsupported(ToWallpaperTarget(target));
}

// The returned function owns what it captures. For a value that is no target the reason is worked
// out now and repeated on each call; otherwise each call asks the held backend anew, so the answer
// can change between calls.
std::function<QString()> PersonalizationHelper::DesktopProbe(PersonalizationTarget target) {
    if (!IsTarget(target)) return [why = WhyUnsupported(target)] { return why; };
    return [backend = UserProfilePersonalizationSettings::Backend(), wallpaper = ToWallpaperTarget(target)] {
        return backend->ShowsTarget(wallpaper) ? QString() : backend->WhyUnsupported(wallpaper);
    };
}

// Takes the shared_ptr by value so that the picture lives in the coroutine's frame through every
// suspension. Exceptions from the steps below are reported here under PZH004 and do not reach the
// caller, who sees just the result. Whether the target can be set is not asked up front: the
// picture is recorded and its cache updated first, and SetFromFileAsync then answers false.
QCoro::Task<bool> PersonalizationHelper::UsePictureAsAsync(PersonalizationTarget target,
                                                           std::shared_ptr<IPicture> picture,
                                                           PictureRefreshFlags flags) {
    if (!picture) co_return false;
    if (!IsTarget(target)) co_return false;

    bool result = false;
    std::shared_ptr<Data::Pictures::IPictureProvider> provider;
    try {
        auto* container = TargetContainer(target);
        // Stays null when throwByOverlayChange is set, since such a run redraws without changing
        // the record. The cleaning at the end then has nothing to do.
        std::shared_ptr<IPicture> replaced;
        if (!flags.throwByOverlayChange) {
            // Local and online pictures have a slot each, so recording one leaves the other in
            // place. The old value must be read before the new one is stored, or the cleaning
            // below could no longer tell what was replaced.
            if (picture->PictureType() == PictureType::Local) {
                replaced = container->CurrentLocalImage();
                container->SetCurrentLocalImage(picture);
            } else {
                replaced = container->CurrentImage();
                container->SetCurrentImage(picture);
            }
        }

        // Must finish before the fitted file is fetched, as the fetch would otherwise hand over a
        // file from before the refresh.
        auto update =
            picture->UpdateCacheIfNeededAsync(flags.throwByDisplaySizeChange, flags.throwByOverlayChange, flags.force);
        co_await std::move(update);

        auto fetch = FittedFile(target, *picture);
        const Platform::Storage::StorageFilePtr file = co_await std::move(fetch);
        if (file) {
            auto set = SetFromFileAsync(target, file);
            result = co_await std::move(set);
            // The record already names the picture: the desktop disagreeing
            // with it, or a service it needs being absent, must not pass
            // silently. A target the desktop does not show at all is no
            // failure; the background runs leave it out and say so once.
            if (!result && !flags.throwByOverlayChange) {
                // Three outcomes: a supported target that refused the file and an unsupported one
                // the desktop does show are both reported, with different sentences; one that is
                // neither supported nor shown gets a log line.
                const bool supported = IsSupported(target);
                if (supported || IsShownByDesktop(target)) {
                    auto properties = PictureProperties(target, *picture, flags, false);
                    const QString why =
                        supported ? QStringLiteral("The desktop did not take the file '%1'.").arg(file->Name())
                                  : QStringLiteral("The %1 cannot be set: %2.")
                                        .arg(target == PersonalizationTarget::Lockscreen
                                                 ? QStringLiteral("lock screen")
                                                 : QStringLiteral("desktop background"),
                                             WhyUnsupported(target));
                    Core::Telemetry::TrackException(Platform::InvalidOperationException(why), ExceptionCode::PZH004,
                                                    &properties);
                } else {
                    qCInfo(lcPersonalization).noquote()
                        << QStringLiteral("%1 recorded; the %2 is not shown: %3")
                               .arg(picture->FileName(), Platform::EnumName(target), WhyUnsupported(target));
                }
            }
        } else if (MissingFileIsAFault(target, *picture)) {
            // The word goes into the message, while the code tells the targets apart: PZH006 for
            // the lock screen, PZH005 for the background.
            const QString which = target == PersonalizationTarget::Lockscreen ? QStringLiteral("lockscreen")
                                                                              : QStringLiteral("background");
            auto properties = PictureProperties(target, *picture, flags, true);
            // The sentence is the message, not the name of a parameter
            // ("Value cannot be null" would say nothing true of a missing file).
            Core::Telemetry::TrackException(
                Platform::ArgumentNullException(
                    QStringLiteral("picture"),
                    QStringLiteral("The %1 file '%2' is not available!").arg(which, FittedFileName(target, *picture))),
                target == PersonalizationTarget::Lockscreen ? ExceptionCode::PZH006 : ExceptionCode::PZH005,
                &properties);
        }

        // The replaced picture's files go only once the new one has its own:
        // without it (offline, say) they may still be all there is.
        if (file && replaced && replaced->FileName() != picture->FileName()) {
            // Local pictures need the provider of this target's folder; others bring their own,
            // which may be null and then skips the cleaning.
            provider = picture->PictureType() == PictureType::Local
                           ? Pictures::PictureLoader::GetProvider(PictureType::Local, target)
                           : picture->Provider();
            if (provider) {
                auto clean = provider->CleanCacheAsync(picture->PictureType());
                co_await std::move(clean);
            }
        }
    } catch (...) {
        // The result is left as it stands. If the cleaning throws after the desktop took the file,
        // the failure is reported and the answer is still true; an exception before that point
        // leaves it false.
        auto properties = PictureProperties(target, *picture, flags, false);
        Core::Telemetry::TrackException(std::current_exception(), ExceptionCode::PZH004, {}, &properties);
    }
    // Placed after the try block so that it runs on success and on failure alike.
    DisposeProvider(provider, ExceptionCode::PZH004);
    co_return result;
}

QCoro::Task<bool> PersonalizationHelper::SetFromFileAsync(PersonalizationTarget target,
                                                          Platform::Storage::StorageFilePtr file) {
    // Beyond this check the target is one of the two, which is why the code after the background
    // branch can assume the lock screen. Callers test the file for null before they come here.
    if (!IsSupported(target)) co_return false;
    auto& settings = UserProfilePersonalizationSettings::Current();
    if (target == PersonalizationTarget::Background) {
        auto set = settings.TrySetWallpaperImageAsync(file);
        co_return co_await std::move(set);
    }
    auto set = settings.TrySetLockScreenImageAsync(file);
    co_return co_await std::move(set);
}

// Picks the picture that is due now and passes it to UsePictureAsAsync. Without a specific change
// time that is the provider's current picture; with one, the previous day's picture stays until
// the time is reached. Failures in the choice are reported under PZH002, those in applying it are
// handled inside UsePictureAsAsync under its own code.
QCoro::Task<bool> PersonalizationHelper::UseDailyImageAsAsync(PersonalizationTarget target, PictureType pictureType,
                                                              bool force) {
    if (!IsSupported(target)) co_return false;
    bool result = false;
    std::shared_ptr<Data::Pictures::IPictureProvider> provider;
    try {
        provider = Pictures::PictureLoader::GetProvider(pictureType);
        auto* container = TargetContainer(target);
        const bool specificTime =
            container->ChangeTimeSelectedOption() == Data::Enums::PictureChangeTimingOption::SpecificTime;
        Platform::TimeSpan changeTime{};
        // Remains null unless a specific change time is set, because the comparison below is the
        // one place that needs it.
        std::shared_ptr<IPicture> present;
        if (specificTime) {
            changeTime = container->CustomChangeTime();
            present = container->CurrentImage();
        }

        auto current = provider->GetCurrentPictureAsync(force);
        // May be null when the provider has no picture; the rest is then skipped and the answer is
        // false.
        std::shared_ptr<IPicture> candidate = co_await std::move(current);

        if (specificTime && candidate) {
            const QDateTime now = Platform::Clock::Now();
            // Splits the span into hours and the minutes left over: 7 h 30 min gives 7 and 30. At
            // 07:10 the hour is equal and 10 < 30, so the change is still ahead; at 07:30 it has
            // been reached.
            const auto hours = std::chrono::duration_cast<std::chrono::hours>(changeTime);
            const int changeHour = int(hours.count());
            const int changeMinute = int(std::chrono::duration_cast<std::chrono::minutes>(changeTime - hours).count());
            const bool beforeChange = now.time().hour() < changeHour ||
                                      (now.time().hour() == changeHour && now.time().minute() < changeMinute);
            if (beforeChange) {
                // The target's new day has not begun: keep its picture when
                // the candidate directly follows it, else step back one.
                QDateTime changeMoment(now.date(), QTime(changeHour % 24, changeMinute, 0), Qt::OffsetFromUTC,
                                       now.offsetFromUtc());
                // Hours from the end of the present picture to the start of the candidate. If the
                // present one expires at 22:00 and the candidate begins at midnight, the gap is 2.
                // No present picture gives -1, and overlapping ones a negative number, so both
                // fail the test below.
                const double gap =
                    present ? double(present->ExpireDate().secsTo(candidate->CreateDate())) / 3600.0 : -1.0;
                // With a gap of at least 0 and under 24 hours no full day lies between the two, so
                // the present picture is the one to keep. Its creation must also lie before
                // today's change moment.
                if (present && present->CreateDate() < changeMoment && gap >= 0 && gap < 24) {
                    candidate = present;
                } else {
                    // The present picture is missing, too old or not the candidate's predecessor,
                    // so the provider is asked for the one before. This can give null as well,
                    // hence the second test of the candidate.
                    auto previous = provider->GetPictureAsync(Data::Pictures::PictureProviderDirection::Previous, false,
                                                              Core::Enums::NetworkConstraint::Default);
                    candidate = co_await std::move(previous);
                }
            }
        }

        if (candidate) {
            // A picture that already knows its local path needs no search.
            if (candidate->LocalFilePath().isEmpty()) {
                auto find = candidate->FindLocalFileCopyAsync();
                co_await std::move(find);
            }
            auto use = UsePictureAsAsync(target, candidate, {true, false, false});
            result = co_await std::move(use);
        }
    } catch (...) {
        const auto error = std::current_exception();
        Core::StringProperties properties;
        properties.set(QStringLiteral("Target"), Platform::EnumName(target));
        properties.set(QStringLiteral("PictureType"), Platform::EnumName(pictureType));
        properties.set(QStringLiteral("Force"), Core::Extensions::BooleanText(force));
        Core::Telemetry::TrackException(error, ExceptionCode::PZH002, {}, &properties);
        result = false;
    }
    // Comes after the picture has been applied, because the candidate came from this provider and
    // its work should be over by then.
    DisposeProvider(provider, ExceptionCode::PZH002);
    co_return result;
}

// Applies the local provider's picture without recording it in the settings. There is no report
// here: exceptions are passed on once the provider has been disposed.
QCoro::Task<bool> PersonalizationHelper::UseImageAsAsync(PersonalizationTarget target) {
    if (!IsSupported(target)) co_return false;
    // Outside the try block: if this throws, there is no provider to dispose yet.
    auto provider = Pictures::PictureLoader::GetProvider(PictureType::Local, target);
    bool result = false;
    try {
        auto current = provider->GetCurrentPictureAsync();
        const std::shared_ptr<IPicture> picture = co_await std::move(current);
        if (picture) {
            // The flags are in the order display size, overlay, force: the cache is checked
            // against a changed display size, and nothing is forced.
            auto update = picture->UpdateCacheIfNeededAsync(true, false, false);
            co_await std::move(update);
            auto fetch = FittedFile(target, *picture);
            const auto file = co_await std::move(fetch);
            if (file) {
                auto set = SetFromFileAsync(target, file);
                result = co_await std::move(set);
            }
        }
    } catch (...) {
        // Both ways out dispose the provider themselves, since the early exit by exception would
        // skip the call below.
        provider->Dispose();
        throw;
    }
    provider->Dispose();
    co_return result;
}

QCoro::Task<bool> PersonalizationHelper::UseImageAsAsync(PersonalizationTarget target,
                                                         std::shared_ptr<IPicture> picture, bool updateSettings) {
    // Tested before the target, so a null picture is an error even where the target could not be
    // set. As this is a coroutine, the exception arrives through the task.
    if (!picture) throw Platform::ArgumentNullException(QStringLiteral("picture"));
    if (!IsSupported(target)) co_return false;
    try {
        const auto root = Platform::Storage::ApplicationFolders::LocalFolder();
        auto lookUp = Core::Helpers::StorageHelper::TryGetFolderAsync(root, picture->RootDirectoryPath());
        auto folder = co_await std::move(lookUp);
        if (!folder) {
            // Only tried when the lookup found nothing. OpenIfExists covers a folder that appears
            // between the two calls.
            auto create = Core::Helpers::StorageHelper::TryCreateFolderAsync(
                root, picture->RootDirectoryPath(), Platform::Storage::CreationCollisionOption::OpenIfExists);
            folder = co_await std::move(create);
        }
        // Without the folder the picture is not recorded either, so the target's settings keep
        // what they had.
        if (!folder) co_return false;
        auto use = UsePictureAsAsync(target, picture, {true, false, false});
        const bool result = co_await std::move(use);
        co_return result;
    } catch (...) {
        Core::StringProperties properties;
        properties.set(QStringLiteral("Target"), Platform::EnumName(target));
        properties.set(QStringLiteral("Picture.Type"), Platform::EnumName(picture->PictureType()));
        properties.set(QStringLiteral("Picture.FileName"), picture->FileName());
        properties.set(QStringLiteral("Picture.PictureUri"), picture->PictureUri().toString());
        properties.set(QStringLiteral("UpdateSettings"), Core::Extensions::BooleanText(updateSettings));
        Core::Telemetry::TrackException(std::current_exception(), ExceptionCode::PZH003, {}, &properties);
    }
    co_return false;
}

// Needs a local picture recorded earlier and a fitted file still present; if either is missing the
// answer is false without a report. Exceptions are reported under PZH001 and also end in false.
QCoro::Task<bool> PersonalizationHelper::ReuseLocalImageAsAsync(PersonalizationTarget target) {
    if (!IsSupported(target)) co_return false;
    try {
        const auto picture = TargetContainer(target)->CurrentLocalImage();
        if (!picture) co_return false;
        auto fetch = FittedFile(target, *picture);
        const auto file = co_await std::move(fetch);
        if (!file) co_return false;
        auto set = SetFromFileAsync(target, file);
        const bool result = co_await std::move(set);
        co_return result;
    } catch (...) {
        Core::StringProperties properties;
        properties.set(QStringLiteral("Target"), Platform::EnumName(target));
        Core::Telemetry::TrackException(std::current_exception(), ExceptionCode::PZH001, {}, &properties);
    }
    co_return false;
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
