/*
 * Chooses which picture a preview of the desktop or lock screen shows and which drawn system layer
 * lies over it. A refresh reads the settings into a snapshot, PreviewAddress picks one address
 * from it, and SetPictureSourceAsync checks the file before the view is asked by signal to
 * animate. Picture changes wait while a connected animation runs. load() subscribes to the
 * settings events and starts the first refresh; unload() ends the subscriptions and keeps waiting
 * coroutines from signalling the view. The coroutines hold a QPointer because the preview can be
 * deleted while they wait.
 */
#include "app/controls/SystemPreviewController.h"

#include <QFileInfo>
#include <cmath>

#include "app/controls/ConnectedAnimationService.h"
#include "core/Device/Device.h"
#include "core/Enums/ExceptionCode.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "data/Settings/SettingsEvents.h"
#include "platform/System/CurrentView.h"
#include "platform/System/SystemSettingsManager.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Controls {

namespace {
using Data::Pictures::PictureType;
using Enums::SystemPreviewMode;
using PersonalizationTarget = Data::Enums::PersonalizationTarget;

// Process-wide: no preview has shown a picture yet.
bool firstPicture = true;

// The lock-screen clock and date at the scale of the preview.
constexpr float PreviewFontScale = 0.277f / 2;

// Turns an exception from one address getter into an empty address, so that the picture's other
// addresses are still read.
template <typename Get>
QUrl Safe(Get get) {
    try {
        return get();
    } catch (...) {
        return QUrl();
    }
}

PreviewPictureAddresses AddressesOf(const std::shared_ptr<Data::Pictures::IPicture>& picture) {
    // Without a picture, Present is not set and the addresses stay empty, which is how
    // PreviewAddress tells that a target has no current picture.
    if (!picture) return {};
    PreviewPictureAddresses a;
    a.Present = true;
    a.Type = picture->PictureType();
    a.PictureUri = Safe([&] { return picture->PictureUri(); });
    a.PreviewUri = Safe([&] { return picture->PreviewUri(); });
    a.BackgroundPreviewUri = Safe([&] { return picture->BackgroundPreviewUri(); });
    a.LockscreenPreviewUri = Safe([&] { return picture->LockscreenPreviewUri(); });
    return a;
}

QColor Tint(int alpha, const QColor& rgb) { return QColor(rgb.red(), rgb.green(), rgb.blue(), alpha); }
} // namespace

// Reads all the pictures the rules may need in one go, so that PreviewAddress works on plain
// values and never touches the settings itself.
PreviewPictures PreviewPictures::FromSettings() {
    PreviewPictures p;
    auto* background = Data::Settings::BackgroundSettingsContainer();
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    p.BackgroundLocal = AddressesOf(background->CurrentLocalImage());
    p.LockscreenLocal = AddressesOf(lockscreen->CurrentLocalImage());
    p.BackgroundCurrent = AddressesOf(background->CurrentImage());
    p.LockscreenCurrent = AddressesOf(lockscreen->CurrentImage());
    p.Bing = AddressesOf(Data::Settings::BingSettingsContainer()->CurrentImage());
    p.WindowsSpotlight = AddressesOf(Data::Settings::WinSpotlightSettingsContainer()->CurrentImage());
    return p;
}

SystemPreviewController::SystemPreviewController(QObject* parent) : QObject(parent) {
    newerLayout_ = Core::Device::Is21H1OrHigher();
    // Only the first preview of the process to show a picture plays the intro; a preview made
    // after that starts with a cross-fade.
    introSkip_ = !firstPicture;
    look_.Transparency = Settings_HandlerNt::SystemSettingsManager::IsTransparencyEnabled();
    look_.AccentOnSurfaces = Settings_HandlerNt::SystemSettingsManager::IsAccentColorOnSurfacesEnabled();
    SetCurrentDateTime(Platform::Clock::Now());
    // The scale is 0.277 / 2 = 0.1385, so the newer layout gets an hour of about 31.2 and a date
    // of about 9.7, the older one about 45.0 and 15.2.
    hourFontSize_ = static_cast<float>(newerLayout_ ? 225 : 325) * PreviewFontScale;
    dateFontSize_ = static_cast<float>(newerLayout_ ? 70 : 110) * PreviewFontScale;
    colors_ = {QColor(0, 0, 0, 204), QColor(0, 0, 0, 204), QColor(209, 209, 210, 255)};
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &SystemPreviewController::Tick);
}

SystemPreviewController::~SystemPreviewController() {
    // The handler of the picture event holds a bare pointer to this object, so both subscriptions
    // end before any member is destroyed.
    pictureChanging_.Reset();
    previewChanging_.Reset();
}

void SystemPreviewController::ResetFirstPicture() { firstPicture = true; }

QSizeF SystemPreviewController::PreviewContentSize(const QSizeF& s, double k, bool newerLayout) {
    // The cap is in raw pixels, hence the factor k. With the newer layout and k = 1.5 it is 495,
    // so 960 x 540 becomes 495 x 278.4 and keeps its proportions. Only the width is limited; a
    // narrower size passes unchanged.
    const double cap = (newerLayout ? 330 : 460) * k;
    if (s.width() > cap) return QSizeF(cap, s.height() * cap / s.width());
    return s;
}

QSizeF SystemPreviewController::previewSize() const {
    // Falls back to 1.0 without a view or with a scale that is not positive, so the divisions
    // below never divide by zero.
    const double k = [] {
        auto view = Platform::System::CurrentView::Get();
        return view && view->RawPixelsPerViewPixel > 0 ? view->RawPixelsPerViewPixel : 1.0;
    }();
    const QSizeF s = PreviewContentSize(Data::Settings::GeneralSettingsContainer()->DisplayPreviewSize(), k, newerLayout_);
    // Back from raw to view pixels: the 495 x 278.4 of a view at scale 1.5 is laid out as 330 x
    // 185.6.
    return QSizeF(s.width() / k, s.height() / k);
}

QSizeF SystemPreviewController::displaySize() const { return Data::Settings::GeneralSettingsContainer()->DisplaySize(); }

// ---- the rules

QUrl SystemPreviewController::PreviewAddress(SystemPreviewMode mode, PersonalizationTarget target,
                                             bool hasSystemLayer, const PreviewPictures& p) {
    // The rules run from the most particular to the most general: the target's own photo, then the
    // target's current picture if it came from the chosen online source, then that source's latest
    // picture. CustomPhoto with another target matches none of them and ends in the empty address.
    const bool online = mode == SystemPreviewMode::Bing || mode == SystemPreviewMode::WindowsSpotlight;
    if (mode == SystemPreviewMode::CustomPhoto && target == PersonalizationTarget::Background)
        return hasSystemLayer ? p.BackgroundLocal.BackgroundPreviewUri : p.BackgroundLocal.PictureUri;
    if (mode == SystemPreviewMode::CustomPhoto && target == PersonalizationTarget::Lockscreen)
        return hasSystemLayer ? p.LockscreenLocal.LockscreenPreviewUri : p.LockscreenLocal.PictureUri;
    const auto ofSource = [&](const PreviewPictureAddresses& current) {
        const PictureType source = mode == SystemPreviewMode::Bing ? PictureType::Bing : PictureType::WindowsSpotlight;
        // A current picture without a known kind counts as a match. One of another kind does not:
        // in Bing mode with a Local picture on the desktop, the address comes from p.Bing further
        // down.
        return current.Present && (!current.Type || *current.Type == source);
    };
    // Under a system layer the address made for that target is used, otherwise the general
    // preview.
    if (online && target == PersonalizationTarget::Background && ofSource(p.BackgroundCurrent))
        return hasSystemLayer ? p.BackgroundCurrent.BackgroundPreviewUri : p.BackgroundCurrent.PreviewUri;
    if (online && target == PersonalizationTarget::Lockscreen && ofSource(p.LockscreenCurrent))
        return hasSystemLayer ? p.LockscreenCurrent.LockscreenPreviewUri : p.LockscreenCurrent.PreviewUri;
    if (mode == SystemPreviewMode::Bing) return p.Bing.PreviewUri;
    if (mode == SystemPreviewMode::WindowsSpotlight) return p.WindowsSpotlight.PreviewUri;
    return QUrl();
}

QColor SystemPreviewController::ChangeColorBrightness(const QColor& color, float factor) {
    // A negative factor moves the channel towards 0, a positive one towards 255, and the fraction
    // is cut off: 215 at -0.5 gives 107, and 100 at 0.5 gives 177. Factors from -1 to 1 keep the
    // result within 0 to 255.
    const auto change = [factor](int channel) {
        float c = static_cast<float>(channel);
        c = factor < 0 ? c * (1 + factor) : c + (255 - c) * factor;
        return static_cast<int>(std::trunc(c));
    };
    return QColor(change(color.red()), change(color.green()), change(color.blue()), color.alpha());
}

SystemLayerColors SystemPreviewController::ThemedColors(const SystemLook& look, bool newerLayout) {
    // High contrast goes before the accent colour, and the accent before the light or dark theme.
    // Transparency lowers the alpha of the two panels only, never that of what is drawn on them,
    // and has no effect in high contrast.
    const int taskbarAlpha = look.Transparency ? 244 : 255;
    const int startAlpha = look.Transparency ? 224 : 255;
    const QColor light(209, 209, 210, 255);
    if (look.HighContrast) {
        // High contrast keeps to the page's own colours: the panels in its
        // background, what is on them in its text colour.
        return {look.PageBackground, look.PageBackground, look.PageText};
    }
    if (look.AccentOnSurfaces) {
        const QColor c1 = ChangeColorBrightness(look.Accent, newerLayout ? -0.6f : -0.5f);
        const QColor c2 = ChangeColorBrightness(look.Accent, -0.3f);
        return {Tint(taskbarAlpha, c1), Tint(startAlpha, c2), light};
    }
    // The grey level also tells the theme apart on the next line: 16 is dark and gets the light
    // content colour, 238 is light and gets the dark one.
    const int g = look.LightTheme ? 238 : 16;
    return {QColor(g, g, g, taskbarAlpha), QColor(g, g, g, startAlpha), g == 16 ? light : QColor(47, 48, 49, 255)};
}

bool SystemPreviewController::IsPictureChangeFor(PersonalizationTarget target, SystemPreviewMode mode,
                                                 const Data::Pictures::PictureChangingEventArgs& args) {
    // An event without a picture passes no kind, and the overload below answers false for that.
    return IsPictureChangeFor(target, mode, args.Target,
                              args.Picture ? std::optional(args.Picture->PictureType()) : std::nullopt);
}

bool SystemPreviewController::IsPictureChangeFor(PersonalizationTarget target, SystemPreviewMode mode,
                                                 PersonalizationTarget eventTarget,
                                                 std::optional<Data::Pictures::PictureType> kind) {
    // The event must name the same target and a picture of the kind the mode shows: a Bing picture
    // for the desktop counts in Bing mode with target Background, but not in CustomPhoto mode.
    if (eventTarget != target || !kind) return false;
    switch (*kind) {
    case PictureType::Bing: return mode == SystemPreviewMode::Bing;
    case PictureType::WindowsSpotlight: return mode == SystemPreviewMode::WindowsSpotlight;
    case PictureType::Local: return mode == SystemPreviewMode::CustomPhoto;
    }
    return false;
}

// ---- properties

void SystemPreviewController::setTarget(int value) {
    const auto target = static_cast<PersonalizationTarget>(value);
    const bool changed = target_ != target;
    target_ = target;
    if (changed) Q_EMIT targetChanged();
    // Runs even when the target is the same, so setting it again redraws the layer and picture.
    // The layer depends on the target as the address does.
    RefreshSystemLayer();
    refresh();
}

void SystemPreviewController::setMode(SystemPreviewMode mode) {
    const bool changed = mode_ != mode;
    mode_ = mode;
    if (changed) Q_EMIT modeChanged();
    // In the Bing and WindowsSpotlight modes the picture on show stays until a later refresh, such
    // as one posted by a picture event.
    if (mode == SystemPreviewMode::CustomPhoto || mode == SystemPreviewMode::None) refresh();
}

void SystemPreviewController::setHasSystemLayer(bool value) {
    if (hasSystemLayer_ == value) return;
    hasSystemLayer_ = value;
    Q_EMIT hasSystemLayerChanged();
    // The flag decides both the layer and which address PreviewAddress picks, so a loaded preview
    // renews both.
    if (IsLoaded()) {
        RefreshSystemLayer();
        refresh();
    }
}

template <typename T>
void SystemPreviewController::SetLook(T SystemLook::*member, const T& value) {
    // An unchanged value stops here, which spares the view a signal and the colours a new
    // calculation. lookChanged goes out before the colours are worked out again; those have their
    // own signal.
    if (look_.*member == value) return;
    look_.*member = value;
    Q_EMIT lookChanged();
    RefreshThemedSystemLayer();
}

void SystemPreviewController::setLightTheme(bool value) { SetLook(&SystemLook::LightTheme, value); }
void SystemPreviewController::setHighContrast(bool value) { SetLook(&SystemLook::HighContrast, value); }
void SystemPreviewController::setAccentColor(const QColor& value) { SetLook(&SystemLook::Accent, value); }
void SystemPreviewController::setAccentOnSurfaces(bool value) { SetLook(&SystemLook::AccentOnSurfaces, value); }
void SystemPreviewController::setPageBackground(const QColor& value) { SetLook(&SystemLook::PageBackground, value); }
void SystemPreviewController::setPageText(const QColor& value) { SetLook(&SystemLook::PageText, value); }

void SystemPreviewController::SetAnimationRunning(bool value) {
    // This flag is what EnsureNotFrozenAsync polls, so while it is true picture changes are held
    // back.
    if (animationRunning_ == value) return;
    animationRunning_ = value;
    Q_EMIT animationRunningChanged();
}

// ---- the system layer

void SystemPreviewController::RefreshSystemLayer() {
    // An empty template means no layer. The clock runs only under the lock-screen layer, the one
    // branch that starts it; the others stop it.
    QString layer;
    double margin = 0;
    if (hasSystemLayer_ && target_ == PersonalizationTarget::Background) {
        layer = newerLayout_ ? QStringLiteral("BackgroundSystemPreviewDesktopLayer")
                             : QStringLiteral("BackgroundSystemPreviewDesktopWin10Layer");
        margin = newerLayout_ ? 8 : 0;
        RefreshThemedSystemLayer();
        clock_.stop();
    } else if (hasSystemLayer_ && target_ == PersonalizationTarget::Lockscreen) {
        layer = newerLayout_ ? QStringLiteral("LockscreenSystemPreviewLayer")
                             : QStringLiteral("LockscreenSystemPreviewWin10Layer");
        margin = newerLayout_ ? 8 : 0;
        // Sets the time at once; the timer alone would leave the old time on show for its first
        // second.
        Tick();
        if (!clock_.isActive()) clock_.start();
    } else {
        clock_.stop();
    }
    // One signal serves both the template and the margin, so a change of either sends it, and both
    // are stored before it goes out.
    if (layer != systemLayerTemplate_ || margin != pictureMargin_) {
        systemLayerTemplate_ = layer;
        pictureMargin_ = margin;
        Q_EMIT systemLayerTemplateChanged();
    }
}

void SystemPreviewController::RefreshThemedSystemLayer() {
    // Themed colours belong to the desktop layer; for other targets the last ones stay.
    // RefreshSystemLayer calls this when Background is set, which picks up changes of look made in
    // the meantime.
    if (target_ != PersonalizationTarget::Background) return;
    colors_ = ThemedColors(look_, newerLayout_);
    Q_EMIT systemLayerColorsChanged();
}

void SystemPreviewController::Tick() {
    SetCurrentDateTime(Platform::Clock::Now());
}

void SystemPreviewController::SetCurrentDateTime(const QDateTime& now) {
    // The date and both texts are set before the single signal, so a listener never reads a new
    // time beside an old date.
    currentDateTime_ = now;
    timeText_ = timeConverter_.Convert(now).toString();
    dateText_ = dateConverter_.Convert(now).toString();
    Q_EMIT currentDateTimeChanged();
}

// ---- the picture

void SystemPreviewController::load() {
    QPointer<SystemPreviewController> self(this);
    const auto post = [self](auto work) {
        // Settings events come on the writer's thread; the preview changes on its own.
        QMetaObject::invokeMethod(
            self.data(), [self, work] { if (self) work(*self); }, Qt::QueuedConnection);
    };
    pictureChanging_ =
        Data::SettingsEvents::PictureChanging().Subscribe([this, post](const Data::Pictures::PictureChangingEventArgs& e) {
            // A change for this very target refreshes without comparing addresses, while a
            // source's change with target None goes through RefreshIfMoved.
            if (IsPictureChangeFor(target_, mode_, e)) post([](SystemPreviewController& c) { c.refresh(); });
            // A source's own new picture is what a target without one of its own shows.
            else if (IsPictureChangeFor(Data::Enums::PersonalizationTarget::None, mode_, e))
                post([](SystemPreviewController& c) { c.RefreshIfMoved(); });
        });
    previewChanging_ = Data::SettingsEvents::PicturePreviewChanging().Subscribe(
        [this, post](const Data::Pictures::PicturePreviewChangingEventArgs& e) {
            // With a system layer the preview made for the target is on show, so any change of
            // previews matters; without one, only a forced change does.
            if (e.ForceRefresh || hasSystemLayer_) post([](SystemPreviewController& c) { c.refresh(); });
        });
    // Set before the first refresh, since refresh() does nothing unless IsLoaded() holds.
    loaded_ = true;
    refresh();
}

void SystemPreviewController::unload() {
    // Set first, because coroutines still waiting read it: the wait loop ends and they return
    // without asking the view to animate.
    unloaded_ = true;
    pictureChanging_.Reset();
    previewChanging_.Reset();
    clock_.stop();
    if (!systemLayerTemplate_.isEmpty()) {
        systemLayerTemplate_.clear();
        Q_EMIT systemLayerTemplateChanged();
    }
    // The picture goes without a fade: only the property change is signalled, not a request to
    // animate.
    pictureSource_ = QUrl();
    showsPicture_ = false;
    Q_EMIT pictureSourceChanged();
}

void SystemPreviewController::refresh() {
    if (!IsLoaded()) return;
    const QUrl address = PreviewAddress(mode_, target_, hasSystemLayer_, PreviewPictures::FromSettings());
    // These cases have no picture by rule, so they clear the preview directly. Other cases may
    // still yield an empty address, which SetPictureSourceAsync clears in the same way.
    const bool noPicture = mode_ == SystemPreviewMode::None ||
                           (mode_ == SystemPreviewMode::CustomPhoto && target_ != PersonalizationTarget::Background &&
                            target_ != PersonalizationTarget::Lockscreen);
    if (noPicture) {
        ResetPictureSource();
        return;
    }
    Core::Threading::FireAndForget(SetPictureSourceAsync(address), Core::Enums::ExceptionCode::SIT001,
                                   QStringLiteral("SetPictureSource"));
}

void SystemPreviewController::RefreshIfMoved() {
    if (!IsLoaded()) return;
    // A target that shows a picture of its own keeps its address when the source gets a new one,
    // so it is not animated again for nothing.
    if (PreviewAddress(mode_, target_, hasSystemLayer_, PreviewPictures::FromSettings()) != pictureSource_) refresh();
}

void SystemPreviewController::ResetPictureSource() {
    // Looks at both fields because they change at different times: the address is set before the
    // wait for a running animation, showsPicture_ after it.
    const bool changed = !pictureSource_.isEmpty() || showsPicture_;
    pictureSource_ = QUrl();
    // Done even when nothing was on show: an empty preview counts as the start, and the next
    // picture here may play the intro.
    firstPicture = false;
    introSkip_ = false;
    if (!changed) return;
    Q_EMIT pictureSourceChanged();
    // An empty source takes the same way as a picture. With one on show it asks for a cross-fade
    // to nothing, and showsPicture_ then turns false.
    Core::Threading::FireAndForget(OnPictureSourceChangedAsync(QUrl()), Core::Enums::ExceptionCode::SIT001,
                                   QStringLiteral("ResetPictureSource"));
}

QCoro::Task<> SystemPreviewController::SetPictureSourceAsync(QUrl address) {
    QPointer<SystemPreviewController> self(this);
    // Only local files are shown; an empty or remote address clears the preview.
    if (!address.isLocalFile()) {
        ResetPictureSource();
        co_return;
    }
    // Only a file with content is shown; the view decodes it off this thread.
    auto sizing = Platform::Threading::RunBlocking([path = address.toLocalFile()] { return QFileInfo(path).size(); });
    qint64 size = 0;
    try {
        size = co_await std::move(sizing);
    } catch (...) {
        // A failed check counts as an empty file, so it clears the preview too.
        size = 0;
    }
    if (!self) co_return;
    if (size <= 0) {
        ResetPictureSource();
        co_return;
    }
    // The property changes before the wait for a running animation; the request to animate follows
    // after it.
    pictureSource_ = address;
    Q_EMIT pictureSourceChanged();
    co_await OnPictureSourceChangedAsync(address);
}

QCoro::Task<> SystemPreviewController::OnPictureSourceChangedAsync(QUrl source) {
    QPointer<SystemPreviewController> self(this);
    if (!IsLoaded()) co_return;
    co_await EnsureNotFrozenAsync();
    if (!self || unloaded_) co_return;
    // The intro needs an empty preview and no skip. In the first preview the first picture gets
    // the intro and the second a cross-fade; in a later preview the first one is cross-faded as
    // well, because introSkip_ starts true there.
    if (!introSkip_ && !showsPicture_)
        Q_EMIT introRequested(source);
    else
        Q_EMIT crossFadeRequested(source);
    showsPicture_ = !source.isEmpty();
    firstPicture = false;
    introSkip_ = false;
}

void SystemPreviewController::introFinished(const QUrl& source) {
    QPointer<SystemPreviewController> self(this);
    // The lambda takes self and source as parameters, not captures: the closure is gone once
    // introFinished returns, while parameters are copied into the coroutine and live through its
    // waits.
    auto continuation = [](QPointer<SystemPreviewController> self, QUrl source) -> QCoro::Task<> {
        if (!self) co_return;
        co_await self->EnsureNotFrozenAsync();
        if (!self || self->unloaded_) co_return;
        Q_EMIT self->fadeInRequested(source);
    };
    Core::Threading::FireAndForget(continuation(self, source), Core::Enums::ExceptionCode::SIT001,
                                   QStringLiteral("IntroFinished"));
}

QCoro::Task<> SystemPreviewController::EnsureNotFrozenAsync() {
    QPointer<SystemPreviewController> self(this);
    auto delay = delay_ ? delay_ : Platform::Delay::Current();
    int elapsed = 0;
    // Polls in steps of FreezeStepMs and gives up at FreezeLimitMs, so an animation that never
    // reports its end cannot hold the picture back for good. The sum counts steps, not measured
    // time. self is tested first, before a member is read after each wait.
    while (self && !unloaded_ && animationRunning_ && elapsed < FreezeLimitMs) {
        elapsed += FreezeStepMs;
        auto waiting = delay->Wait(std::chrono::milliseconds(FreezeStepMs));
        co_await std::move(waiting);
    }
}

// ---- connected animations

void SystemPreviewController::WatchAnimation(ConnectedAnimation* animation) {
    animation_ = animation;
    SetAnimationRunning(true);
    // The preview is the connection's context, so the connection ends with it and the lambda does
    // not run on a deleted object.
    connect(animation, &ConnectedAnimation::completed, this, [this, animation] {
        if (animation_ == animation) animation_ = nullptr;
        SetAnimationRunning(false);
    });
}

void SystemPreviewController::prepareToAnimate(const QString& key, QQuickItem* element) {
    if (!element || !element->parentItem()) return;
    auto* animation = ConnectedAnimationService::Instance()->prepareToAnimate(key, element);
    if (animation) WatchAnimation(animation);
}

void SystemPreviewController::animate(const QString& key, QQuickItem* element) {
    // Fetched before the element is checked, so that a prepared animation with no place to land is
    // cancelled and not left waiting.
    auto* animation = ConnectedAnimationService::Instance()->getAnimation(key);
    if (!element || !element->parentItem()) {
        if (animation) animation->cancel();
        return;
    }
    if (!animation) return;
    // Watched before it starts, so that a completion reported during the start is not missed.
    WatchAnimation(animation);
    if (!animation->tryStart(element)) {
        // An animation that did not start may never report completion, so the watch is undone by
        // hand; otherwise pictures would wait until the freeze limit.
        disconnect(animation, nullptr, this, nullptr);
        animation_ = nullptr;
        SetAnimationRunning(false);
    }
}

} // namespace Quorvel::BrightmereApp::Controls
