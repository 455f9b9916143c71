// The providers' refresh after a change of size, and the re-use of a
// target's current picture. Each holds its source's provider lock while it
// rewrites that source's files, so a request road of the same source, here or
// in another process, never works on them at the same time. The lock is let go
// around the daily picture's road, which takes it itself. None handles a
// failure: it reaches the caller, a lock not had in time included.
#include <QDateTime>
#include <functional>

#include "core/Extensions.h"
#include "data/Settings.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "imaging/pictures/PictureBase.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/PictureProviderBase.h"
#include "imaging/providers/ProviderLock.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Clock.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Data::Enums::PersonalizationTarget;
using Data::Pictures::IPicture;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Helpers::PersonalizationHelper;

namespace {

// The picture when it is of that kind, else null.
std::shared_ptr<IPicture> OfType(std::shared_ptr<IPicture> picture, PictureType type) {
    return picture && picture->PictureType() == type ? picture : nullptr;
}

bool SizeDiffers(const IPicture& picture, const QSizeF& size) {
    const auto* base = dynamic_cast<const Pictures::PictureBase*>(&picture);
    if (!base) return false;
    return base->OptimalPictureSize().width() != size.width() || base->OptimalPictureSize().height() != size.height();
}

void SetOptimalSize(IPicture& picture, const QSizeF& size) {
    if (auto* base = dynamic_cast<Pictures::PictureBase*>(&picture)) base->SetOptimalPictureSize(size);
}

// A daily-archive picture of the last seven days.
bool IsRecent(const IPicture& picture, const QDateTime& now) { return !(picture.CreateDate().addDays(7) < now); }

// A Spotlight picture stays usable for a thousand times its own validity.
bool IsStillUsable(const IPicture& picture, const QDateTime& now) {
    const double validity = double(picture.CreateDate().secsTo(picture.ExpireDate()));
    return !(Core::Extensions::SafeAddSeconds(picture.CreateDate(), 1000.0 * validity) < now);
}

bool Shows(Data::Containers::ITargetSettingsContainer* container, PictureSourceOption a, PictureSourceOption b) {
    const auto option = container->SelectedOption();
    return option == a || option == b;
}

// Re-fits the source's own current picture for the new size. The picture is
// stored again, and the files of the old size cleaned, only once its files
// for the new size are there: offline, the old ones are all there is.
QCoro::Task<bool> RefitSourcePicture(const std::shared_ptr<IPicture>& picture, const QSizeF& size) {
    const QSizeF before = dynamic_cast<Pictures::PictureBase&>(*picture).OptimalPictureSize();
    SetOptimalSize(*picture, size);
    auto initialize =
        picture->InitializeLocalCacheAsync(std::shared_ptr<Platform::Storage::StorageFolder>(), false, true, false);
    const auto file = co_await std::move(initialize);
    if (!file) SetOptimalSize(*picture, before);
    co_return file != nullptr;
}

QCoro::Task<> Apply(PersonalizationTarget target, std::shared_ptr<IPicture> picture, bool throwByDisplaySizeChange,
                    bool force) {
    auto use = PersonalizationHelper::UsePictureAsAsync(target, picture, {throwByDisplaySizeChange, false, force});
    co_await std::move(use);
}

// The daily picture comes through the source's request road, which takes the
// lock itself: it is let go first, since a second take would wait out its time.
QCoro::Task<> ApplyDaily(ProviderLock& lock, PersonalizationTarget target, PictureType type) {
    lock.Release();
    auto use = PersonalizationHelper::UseDailyImageAsAsync(target, type, false);
    co_await std::move(use);
}

// What differs between the two online sources' refreshes.
struct OnlineSource {
    Data::Containers::IOnlineSourceSettingsContainer* settings;
    PictureType type;
    std::function<bool(const IPicture&)> usable; // still worth fitting and showing
    PictureSourceOption shows, showsOne;         // the target options that show the source
};

QCoro::Task<> RefreshOnlineSource(PictureProviderBase& provider, const OnlineSource& source, QSizeF size) {
    auto* background = Data::Settings::BackgroundSettingsContainer();
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    ProviderLock lock(source.type);
    auto take = lock.TakeAsync();
    co_await std::move(take);

    if (auto s = OfType(source.settings->CurrentImage(), source.type);
        s && source.usable(*s) && SizeDiffers(*s, size)) {
        auto refit = RefitSourcePicture(s, size);
        if (co_await std::move(refit)) {
            source.settings->SetCurrentImage(s);
            auto clean = provider.CleanCacheAsync(source.type);
            co_await std::move(clean);
        }
    }

    const auto b = OfType(background->CurrentImage(), source.type);
    if (b) {
        if (source.usable(*b)) {
            SetOptimalSize(*b, size);
            auto apply = Apply(PersonalizationTarget::Background, b, true, false);
            co_await std::move(apply);
        }
    } else if (Shows(background, source.shows, source.showsOne)) {
        auto apply = ApplyDaily(lock, PersonalizationTarget::Background, source.type);
        co_await std::move(apply);
    }

    // Equal file names mean the two targets share one picture file (the
    // archive's name carries its picture and format).
    if (const auto l = OfType(lockscreen->CurrentImage(), source.type)) {
        if (source.usable(*l)) {
            const bool differs = !b || l->FileName() != b->FileName();
            auto retake = lock.TakeAsync(); // after the desktop's daily road
            co_await std::move(retake);
            SetOptimalSize(*l, size);
            auto apply = Apply(PersonalizationTarget::Lockscreen, l, differs, false);
            co_await std::move(apply);
        }
    } else if (Shows(lockscreen, source.shows, source.showsOne)) {
        auto apply = ApplyDaily(lock, PersonalizationTarget::Lockscreen, source.type);
        co_await std::move(apply);
    }
}

} // namespace

QCoro::Task<> BingPictureProvider::UpdateLocalCacheAsync(QSizeF size) {
    const QDateTime now = Platform::Clock::Now();
    const OnlineSource source{Data::Settings::BingSettingsContainer(), Data::Pictures::PictureType::Bing,
                              [now](const IPicture& p) { return IsRecent(p, now); }, PictureSourceOption::Bing,
                              PictureSourceOption::OneBing};
    auto refresh = RefreshOnlineSource(*this, source, size);
    co_await std::move(refresh);
}

QCoro::Task<> WinSpotlightPictureProvider::UpdateLocalCache(QSizeF size) {
    const QDateTime now = Platform::Clock::Now();
    const OnlineSource source{Data::Settings::WinSpotlightSettingsContainer(),
                              Data::Pictures::PictureType::WindowsSpotlight,
                              [now](const IPicture& p) { return IsStillUsable(p, now); },
                              PictureSourceOption::OneWindowsSpotlight, PictureSourceOption::WindowsSpotlight};
    auto refresh = RefreshOnlineSource(*this, source, size);
    co_await std::move(refresh);
}

QCoro::Task<> LocalPictureProvider::UpdateLocalCacheAsync(QSizeF size) {
    ProviderLock lock(Data::Pictures::PictureType::Local);
    auto take = lock.TakeAsync();
    co_await std::move(take);
    QString name;
    if (const auto b = OfType(Data::Settings::BackgroundSettingsContainer()->CurrentLocalImage(),
                              Data::Pictures::PictureType::Local)) {
        name = b->FileName();
        SetOptimalSize(*b, size);
        auto apply = Apply(PersonalizationTarget::Background, b, true, true);
        co_await std::move(apply);
    }
    if (const auto l = OfType(Data::Settings::LockscreenSettingsContainer()->CurrentLocalImage(),
                              Data::Pictures::PictureType::Local)) {
        // The lock screen's picture was made with the desktop's when both are one file.
        const bool differs = name != l->FileName();
        SetOptimalSize(*l, size);
        auto apply = Apply(PersonalizationTarget::Lockscreen, l, differs, differs);
        co_await std::move(apply);
    }
}

QCoro::Task<> PictureProviderBase::UsePictureAsAsync(PersonalizationTarget target,
                                                     Data::Pictures::PictureType pictureType) {
    if (target != PersonalizationTarget::Background && target != PersonalizationTarget::Lockscreen) co_return;
    auto* container =
        target == PersonalizationTarget::Lockscreen
            ? static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::LockscreenSettingsContainer())
            : Data::Settings::BackgroundSettingsContainer();
    const auto picture = container->CurrentImage();
    if (!picture || picture->PictureType() != pictureType) co_return;
    ProviderLock lock(pictureType);
    auto take = lock.TakeAsync();
    co_await std::move(take);
    auto apply = Apply(target, container->CurrentImage(), true, false);
    co_await std::move(apply);
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
