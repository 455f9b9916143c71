/*
 * Edits the text-overlay style of one personalization target, keeps it in the overlay settings and
 * draws the target's picture again after a change. Setting the target starts the font list load
 * and reads the stored style into the fields; from then on a style setter updates its field,
 * writes through Style and asks for a render. Requests that arrive while a render is still waiting
 * are merged through pending_, and gate_ lets one render of this model run at a time. The
 * coroutines may resume after the model is gone, so they check a QPointer before touching members
 * again.
 */
#include "app/pages/overlay/PictureOverlayViewModel.h"

#include <QCollator>
#include <QPointer>
#include <QSet>
#include <cmath>

#include "app/helpers/FontsHelper.h"
#include "imaging/PictureTextOverlayOptions.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "data/Settings.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "platform/Clock.h"
#include "platform/EnumName.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Core::Enums::ExceptionCode;
using Data::Enums::TextAlignment;
using Data::Pictures::PictureSourceOption;
using Models::FontStyleItem;
using Models::FontWeightItem;
using Models::TextAlignmentItem;

namespace {

Data::Containers::IPictureOverlaySettingsContainer* Overlay() { return Data::Settings::PictureOverlaySettingsContainer(); }

// Gives null for a target other than these two, such as None. Callers either make sure of the
// target first, as Load() does, or test the result, as UpdateActionAsync() does.
Data::Containers::ITargetSettingsContainer* ContainerOf(Data::Enums::PersonalizationTarget target) {
    using T = Data::Enums::PersonalizationTarget;
    if (target == T::Background) return Data::Settings::BackgroundSettingsContainer();
    if (target == T::Lockscreen) return Data::Settings::LockscreenSettingsContainer();
    return nullptr;
}

// One target's ten values in the overlay settings, by target.
struct Style {
    Data::Enums::PersonalizationTarget target;
    // Whatever is not Background is treated as the lockscreen by the accessors below, so a Style
    // must be made for one of the two style targets only; the model checks IsStyleTarget() before
    // making one.
    bool background() const { return target == Data::Enums::PersonalizationTarget::Background; }
    QString Family() const { return background() ? Overlay()->BackgroundFontFamily() : Overlay()->LockscreenFontFamily(); }
    // The setters can be const because they change the settings and not the Style, which holds
    // nothing but the target.
    void SetFamily(const QString& v) const {
        background() ? Overlay()->SetBackgroundFontFamily(v) : Overlay()->SetLockscreenFontFamily(v);
    }
    // Sizes are floats here and doubles in the model, so a value can shift a little on the way:
    // 12.5 stays exact, while 12.1 becomes about 12.1000004.
    float Size() const { return background() ? Overlay()->BackgroundFontSize() : Overlay()->LockscreenFontSize(); }
    void SetSize(float v) const { background() ? Overlay()->SetBackgroundFontSize(v) : Overlay()->SetLockscreenFontSize(v); }
    QColor Color() const { return background() ? Overlay()->BackgroundFontColor() : Overlay()->LockscreenFontColor(); }
    void SetColor(const QColor& v) const {
        background() ? Overlay()->SetBackgroundFontColor(v) : Overlay()->SetLockscreenFontColor(v);
    }
    Platform::FontStyle FontStyle() const {
        return background() ? Overlay()->BackgroundFontStyle() : Overlay()->LockscreenFontStyle();
    }
    void SetFontStyle(Platform::FontStyle v) const {
        background() ? Overlay()->SetBackgroundFontStyle(v) : Overlay()->SetLockscreenFontStyle(v);
    }
    Platform::FontWeight Weight() const {
        return background() ? Overlay()->BackgroundFontWeight() : Overlay()->LockscreenFontWeight();
    }
    void SetWeight(Platform::FontWeight v) const {
        background() ? Overlay()->SetBackgroundFontWeight(v) : Overlay()->SetLockscreenFontWeight(v);
    }
    TextAlignment Alignment() const {
        return background() ? Overlay()->BackgroundTextAlignment() : Overlay()->LockscreenTextAlignment();
    }
    void SetAlignment(TextAlignment v) const {
        background() ? Overlay()->SetBackgroundTextAlignment(v) : Overlay()->SetLockscreenTextAlignment(v);
    }
    Platform::Thickness Thickness() const {
        return background() ? Overlay()->BackgroundTextThickness() : Overlay()->LockscreenTextThickness();
    }
    void SetThickness(const Platform::Thickness& v) const {
        background() ? Overlay()->SetBackgroundTextThickness(v) : Overlay()->SetLockscreenTextThickness(v);
    }
    bool Shadow() const {
        return background() ? Overlay()->BackgroundHasShadowEffect() : Overlay()->LockscreenHasShadowEffect();
    }
    void SetShadow(bool v) const {
        background() ? Overlay()->SetBackgroundHasShadowEffect(v) : Overlay()->SetLockscreenHasShadowEffect(v);
    }
    float ShadowAmount() const {
        return background() ? Overlay()->BackgroundShadowAmount() : Overlay()->LockscreenShadowAmount();
    }
    void SetShadowAmount(float v) const {
        background() ? Overlay()->SetBackgroundShadowAmount(v) : Overlay()->SetLockscreenShadowAmount(v);
    }
    QColor ShadowColor() const {
        return background() ? Overlay()->BackgroundShadowColor() : Overlay()->LockscreenShadowColor();
    }
    void SetShadowColor(const QColor& v) const {
        background() ? Overlay()->SetBackgroundShadowColor(v) : Overlay()->SetLockscreenShadowColor(v);
    }
};

// The two style targets map to each other, but None would give Background, so callers check
// IsStyleTarget() first.
Data::Enums::PersonalizationTarget Other(Data::Enums::PersonalizationTarget target) {
    using T = Data::Enums::PersonalizationTarget;
    return target == T::Background ? T::Lockscreen : T::Background;
}

// Turns a stored key into the entry of the model's own list, because selections are compared by
// pointer and not by key. A key that is not listed gives null, which Load() keeps as no selection
// and the selection setters ignore.
template <typename Item, typename Key>
Item* ItemOf(const QList<Item*>& items, const Key& key) {
    for (auto* item : items)
        if (item->Key() == key) return item;
    return nullptr;
}

// A float-stored value as the model shows it.
double Stored(float value) { return static_cast<double>(value); }

} // namespace

PictureOverlayViewModel::PictureOverlayViewModel(QObject* parent)
    : BindableBase(parent), gate_(std::make_shared<Helpers::AsyncLock>()) {
    for (auto style : {Platform::FontStyle::Normal, Platform::FontStyle::Italic, Platform::FontStyle::Oblique})
        fontStyles_.append(new FontStyleItem(style, this));
    namespace W = Platform::FontWeights;
    for (auto weight : {W::Light, W::SemiLight, W::Normal, W::Medium, W::SemiBold, W::Bold, W::ExtraBold})
        fontWeights_.append(new FontWeightItem(weight, this));
    // Row by row from the top left, which is also the order QML gets: index 0 is TopLeft, 4 is
    // MiddleCenter and 8 is BottomRight.
    for (auto a : {TextAlignment::TopLeft, TextAlignment::TopCenter, TextAlignment::TopRight, TextAlignment::MiddleLeft,
                   TextAlignment::MiddleCenter, TextAlignment::MiddleRight, TextAlignment::BottomLeft,
                   TextAlignment::BottomCenter, TextAlignment::BottomRight})
        textAlignments_.append(new TextAlignmentItem(a, this));
    // Both switches are independent of the target, so they can be read before one is known. The
    // fields are assigned directly to keep the setters' effects, such as SyncSettings(), out of
    // the construction.
    isRoamingEnabled_ = Overlay()->IsRoamingEnabled();
    isApplySettingsToAllOptions_ = Overlay()->IsSyncSettingsEnabled();
    // Shown until the first font load puts the stored family or its match here; it is not written
    // to the settings.
    selectedFontFamilyName_ = QStringLiteral("Segoe UI");
}

PictureOverlayViewModel::PictureOverlayViewModel(PersonalizationTarget target, QObject* parent)
    : PictureOverlayViewModel(parent) {
    // Has to follow the delegated constructor, since Load() looks the stored keys up in the option
    // lists filled there.
    SetTargetValue(static_cast<int>(target));
}

// Does not wait for running coroutines. Those that hold the lock have their own reference to it
// and notice the end of the model through their QPointer.
PictureOverlayViewModel::~PictureOverlayViewModel() = default;

void PictureOverlayViewModel::SetTargetValue(int value) {
    if (targetSet_) return;
    // Raised before the signal, so a handler of targetChanged that sets the target again is
    // ignored.
    targetSet_ = true;
    target_ = static_cast<PersonalizationTarget>(value);
    Q_EMIT targetChanged();
    // Both calls need target_ in place: the font load picks the stored family by it, and Load()
    // the whole style.
    StartFontLoad();
    Load();
}

// The overlay settings hold a style for these two targets only. With None, a style setter still
// changes its field and signals, but nothing is stored or rendered.
bool PictureOverlayViewModel::IsStyleTarget() const {
    return target_ == PersonalizationTarget::Background || target_ == PersonalizationTarget::Lockscreen;
}

// Straight from the settings, without the setters' writes and renders.
void PictureOverlayViewModel::Load() {
    if (IsStyleTarget()) {
        const Style s{target_};
        // Read here, so that the font list's load later only reads it again.
        s.Family();
        // The fields are filled without signals; the loop at the end announces them when all of
        // them are in place.
        fontSize_ = Stored(s.Size());
        fontColor_ = s.Color();
        selectedFontStyle_ = ItemOf(fontStyles_, s.FontStyle());
        selectedFontWeight_ = ItemOf(fontWeights_, s.Weight());
        selectedTextAlignment_ = ItemOf(textAlignments_, s.Alignment());
        thickness_ = s.Thickness();
        hasShadowEffect_ = s.Shadow();
        shadowSize_ = Stored(s.ShadowAmount());
        shadowColor_ = s.ShadowColor();
        ReadOverlaySwitches();
        // The two One options are previewed like their plain counterparts, and Photo, Slideshow
        // and whatever else is selected fall to CustomPhoto. The container is not null here, as
        // IsStyleTarget() holds.
        switch (ContainerOf(target_)->SelectedOption()) {
        case PictureSourceOption::Bing:
        case PictureSourceOption::OneBing: previewMode_ = SystemPreviewMode::Bing; break;
        case PictureSourceOption::WindowsSpotlight:
        case PictureSourceOption::OneWindowsSpotlight: previewMode_ = SystemPreviewMode::WindowsSpotlight; break;
        default: previewMode_ = SystemPreviewMode::CustomPhoto; break;
        }
    }
    // Assigned directly, since the loop below signals this property along with the others.
    previewShadowColor_ = hasShadowEffect_ ? shadowColor_ : QColor(Qt::transparent);
    // One change signal for what QML may have read before the target came.
    for (const char* name : {"fontSize", "fontColor", "selectedFontStyle", "selectedFontWeight", "selectedTextAlignment",
                             "positionLeft", "positionTop", "positionRight", "positionBottom", "hasShadowEffect",
                             "shadowSize", "shadowColor", "previewShadowColor", "previewMode"})
        OnPropertyChanged(name);
}

// Keeps copies for UpdateUserBackgroundAndLockscreen(), so a switch changed elsewhere takes effect
// here after the next Load() or Refresh().
void PictureOverlayViewModel::ReadOverlaySwitches() {
    backgroundOverlayOn_ = Data::Settings::BackgroundSettingsContainer()->HasOverlayDescription();
    lockscreenOverlayOn_ = Data::Settings::LockscreenSettingsContainer()->HasOverlayDescription();
}

// Calls write for the edited target and, while applying to all, once more for the other one. With
// Background edited and the switch on, a font size of 20 is stored for Background first and then
// for Lockscreen.
template <typename F>
void PictureOverlayViewModel::Write(F write) {
    if (!IsStyleTarget()) return;
    write(Style{target_});
    if (isApplySettingsToAllOptions_) write(Style{Other(target_)});
}

// --- setters ----------------------------------------------------------------

void PictureOverlayViewModel::SetSelectedFontFamilyName(const QString& value) {
    // A null string is refused, while an empty one that is not null goes on to the comparison.
    if (value.isNull()) return;
    if (!SetProperty(selectedFontFamilyName_, value, "selectedFontFamilyName")) return;
    Write([&](const Style& s) { s.SetFamily(value); });
    // Until the first font list has been applied, a new name is stored but not rendered.
    if (!isFontsLoading_) UpdateUserBackgroundAndLockscreen();
}

void PictureOverlayViewModel::SetFontSize(double value) {
    // The finite test is needed besides the comparison: NaN is unequal even to itself and would
    // count as a change every time.
    if (!std::isfinite(value) || fontSize_ == value) return;
    SetProperty(fontSize_, value, "fontSize");
    // The field keeps the full double; the narrowing to float affects the stored copy.
    Write([&](const Style& s) { s.SetSize(static_cast<float>(value)); });
    UpdateUserBackgroundAndLockscreen();
}

void PictureOverlayViewModel::SetFontColor(const QColor& value) {
    if (!SetProperty(fontColor_, value, "fontColor")) return;
    // Must come before the render request, because no style value is handed to the render: it gets
    // just the target, the picture and flags, and draws with what is stored.
    Write([&](const Style& s) { s.SetColor(value); });
    UpdateUserBackgroundAndLockscreen();
}

void PictureOverlayViewModel::SetSelectedFontStyle(FontStyleItem* item) {
    // Null leaves the selection as it is. Refresh() relies on this when a stored key is not in the
    // list.
    if (!item || !SetProperty(selectedFontStyle_, item, "selectedFontStyle")) return;
    Write([&](const Style& s) { s.SetFontStyle(item->Key()); });
    UpdateUserBackgroundAndLockscreen();
}

void PictureOverlayViewModel::SetSelectedFontWeight(FontWeightItem* item) {
    if (!item || !SetProperty(selectedFontWeight_, item, "selectedFontWeight")) return;
    // The key is what is stored; the item stays a matter of this model's list.
    Write([&](const Style& s) { s.SetWeight(item->Key()); });
    UpdateUserBackgroundAndLockscreen();
}

void PictureOverlayViewModel::SetSelectedTextAlignment(TextAlignmentItem* item) {
    if (!item || !SetProperty(selectedTextAlignment_, item, "selectedTextAlignment")) return;
    Write([&](const Style& s) { s.SetAlignment(item->Key()); });
    UpdateUserBackgroundAndLockscreen();
}

// The four position setters share this body. The pointer to member picks the side, both in the
// model's copy and in the stored margins.
void PictureOverlayViewModel::SetThicknessSide(double Platform::Thickness::*side, double value, const char* name) {
    if (!std::isfinite(value) || thickness_.*side == value) return;
    thickness_.*side = value;
    // The side is assigned without SetProperty(), so the signal has to be raised separately.
    OnPropertyChanged(name);
    if (IsStyleTarget()) {
        // The edited target's stored margins with this side replaced; the
        // other target gets all four of them.
        Platform::Thickness margins = Style{target_}.Thickness();
        margins.*side = value;
        Style{target_}.SetThickness(margins);
        // With 10, 20, 10, 20 stored for the edited target, SetPositionLeft(30) gives both targets
        // 30, 20, 10, 20, whatever the other one had before.
        if (isApplySettingsToAllOptions_) Style{Other(target_)}.SetThickness(margins);
    }
    UpdateUserBackgroundAndLockscreen();
}

void PictureOverlayViewModel::SetPositionLeft(double value) {
    SetThicknessSide(&Platform::Thickness::Left, value, "positionLeft");
}
void PictureOverlayViewModel::SetPositionTop(double value) {
    SetThicknessSide(&Platform::Thickness::Top, value, "positionTop");
}
void PictureOverlayViewModel::SetPositionRight(double value) {
    SetThicknessSide(&Platform::Thickness::Right, value, "positionRight");
}
void PictureOverlayViewModel::SetPositionBottom(double value) {
    SetThicknessSide(&Platform::Thickness::Bottom, value, "positionBottom");
}

void PictureOverlayViewModel::SetHasShadowEffect(bool value) {
    if (!SetProperty(hasShadowEffect_, value, "hasShadowEffect")) return;
    Write([&](const Style& s) { s.SetShadow(value); });
    UpdatePreviewShadowColor();
    UpdateUserBackgroundAndLockscreen();
}

void PictureOverlayViewModel::SetShadowSize(double value) {
    if (!std::isfinite(value) || shadowSize_ == value) return;
    SetProperty(shadowSize_, value, "shadowSize");
    Write([&](const Style& s) { s.SetShadowAmount(static_cast<float>(value)); });
    UpdateUserBackgroundAndLockscreen();
}

void PictureOverlayViewModel::SetShadowColor(const QColor& value) {
    if (!SetProperty(shadowColor_, value, "shadowColor")) return;
    UpdatePreviewShadowColor();
    Write([&](const Style& s) { s.SetShadowColor(value); });
    UpdateUserBackgroundAndLockscreen();
}

// Switching the effect off makes the preview colour transparent but leaves shadowColor_ and the
// stored colour alone, so switching it on again brings the same colour back.
void PictureOverlayViewModel::UpdatePreviewShadowColor() {
    SetPreviewShadowColor(hasShadowEffect_ ? shadowColor_ : QColor(Qt::transparent));
}

void PictureOverlayViewModel::SetIsApplySettingsToAllOptions(bool value) {
    if (!SetProperty(isApplySettingsToAllOptions_, value, "isApplySettingsToAllOptions")) return;
    Overlay()->SetIsSyncSettingsEnabled(value);
    // Switching on brings the stored styles together once, with the edited target as the argument;
    // after that Write() keeps them in step value by value. Switching off changes neither style.
    if (value && IsStyleTarget()) Overlay()->SyncSettings(target_);
    // Asked for with either value. RenderAsync() reads the switch when its turn comes and draws
    // one target or two accordingly.
    UpdateUserBackgroundAndLockscreen();
}

// Neither reads the style again nor renders; the fields keep their values until Refresh().
void PictureOverlayViewModel::SetIsRoamingEnabled(bool value) {
    if (!SetProperty(isRoamingEnabled_, value, "isRoamingEnabled")) return;
    Overlay()->SwitchContextualDataContainer(value);
}

// --- fonts ------------------------------------------------------------------

QString PictureOverlayViewModel::RenderedFamilyOf(const QString& family) {
    // The renderer takes fontconfig's best match for the name.
    return Helpers::FontsHelper::MatchedFamily(family);
}

// The caller does not wait for the load; fontsLoaded() tells when its result is in the model. It
// runs once for the target's set and again for each Refresh().
void PictureOverlayViewModel::StartFontLoad() {
    QPointer<PictureOverlayViewModel> self(this);
    Core::Threading::FireAndForget(InitializeFontFamilies(), ExceptionCode::FNT001,
                                   QStringLiteral("PictureOverlayViewModel.Fonts"));
}

QCoro::Task<> PictureOverlayViewModel::InitializeFontFamilies() {
    QPointer<PictureOverlayViewModel> self(this);
    // Compared with the fresh list further down, so an unchanged set of fonts raises no signal.
    const QStringList old = fontFamilyNames_;
    auto read = Helpers::FontsHelper::GetAvailableFontFamiliesAsync();
    QStringList fresh = co_await std::move(read);
    // Compares names by the rules of the locale and not by character code, which gives the list
    // its reading order.
    QCollator collator;
    std::sort(fresh.begin(), fresh.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // Keeps the first of equal names and the order of the rest, so A, A, B becomes A, B.
    fresh.removeDuplicates();
    // The sorting above works on locals alone, so the check is needed from here on, before the
    // first member is read.
    if (!self) co_return;

    // What the renderer draws the stored family in, when it is not installed.
    QString stored;
    if (IsStyleTarget()) {
        const Style s{target_};
        stored = s.Family();
        if (!fresh.contains(stored)) {
            // An uninstalled family of the user's goes, so the default applies.
            if (stored != Imaging::PictureTextOverlayOptions::DefaultFontFamily()) {
                // The null name clears the choice, and the family is read back because the
                // settings decide what a cleared one yields. The default name is left alone even
                // when it is not installed; its match is looked up below.
                s.SetFamily(QString());
                stored = s.Family();
            }
        }
    }
    // From here stored is what goes to the settings and shown is what the model displays. If the
    // default family A is not installed and B is its match, the settings keep A while the model
    // shows B.
    QString shown = stored;
    if (!stored.isEmpty() && !fresh.contains(stored)) {
        // The lambda has its own copy of the name and calls a static method, so the lookup does
        // not depend on the model being alive.
        auto match = Platform::Threading::RunBlocking([stored] { return RenderedFamilyOf(stored); });
        shown = co_await std::move(match);
        if (!self) co_return;
    }

    // The list is announced before the selection, so a view bound to both has the new entries when
    // the selected name changes.
    if (old != fresh) {
        fontFamilyNames_ = fresh;
        Q_EMIT fontFamilyNamesChanged();
    }
    // Goes past SetSelectedFontFamilyName() on purpose: that would store the substitute's name and
    // could start a render.
    if (IsStyleTarget() && !shown.isEmpty()) SetProperty(selectedFontFamilyName_, shown, "selectedFontFamilyName");
    // The first load writes the family back, to the other target too when
    // applying to all; nothing is drawn for it. What is written is the stored
    // name, not the installed family shown for it.
    if (IsStyleTarget() && isFontsLoading_ && !stored.isEmpty()) Write([&](const Style& s) { s.SetFamily(stored); });
    if (isFontsLoading_) {
        isFontsLoading_ = false;
        Q_EMIT isFontsLoadingChanged();
    }
    // Comes last and after every load that gets this far, changed or not, so a listener finds the
    // list, the selection and the loading flag settled.
    Q_EMIT fontsLoaded();
}

// --- re-render --------------------------------------------------------------

void PictureOverlayViewModel::UpdateUserBackgroundAndLockscreen() {
    // While pending_ is set, a queued render has not started yet and will pick up this change too.
    // Ten changes during a running render therefore lead to one more run, not ten.
    if (!IsStyleTarget() || pending_ || disposing_ || disposed_) return;
    // The edited target's own switch decides, for both targets when applying
    // to all; the other target's switch is not asked.
    if (!(target_ == PersonalizationTarget::Background ? backgroundOverlayOn_ : lockscreenOverlayOn_)) return;
    // Must be set before the task is created. The coroutine starts running at the call and, with
    // the gate free, may clear the flag straight away; set afterwards, it would stay up and block
    // later requests.
    pending_ = true;
    SetProperty(isRendering_, true, "isRendering");
    QPointer<PictureOverlayViewModel> self(this);
    Core::Threading::FireAndForget(RenderAsync(), ExceptionCode::FNT001, QStringLiteral("PictureOverlayViewModel.Render"));
}

QCoro::Task<> PictureOverlayViewModel::RenderAsync() {
    QPointer<PictureOverlayViewModel> self(this);
    // An own reference keeps the lock alive until hold is released, even if the model is destroyed
    // during a wait.
    auto gate = gate_;
    auto hold = co_await gate->LockAsync();
    if (!self) co_return;
    // Cleared before any drawing, because this run may already have read the settings when the
    // next change arrives; that change then has to queue a run of its own.
    pending_ = false;
    std::vector<PersonalizationTarget> targets;
    // The targets are fixed for this run, so flipping the switch during a wait does not disturb
    // the loop.
    if (isApplySettingsToAllOptions_) {
        targets = {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen};
    } else {
        targets.push_back(target_);
    }
    for (auto target : targets) {
        try {
            auto render = RenderTargetAsync(target);
            co_await std::move(render);
        } catch (...) {
            // A failed re-render changes nothing of the model.
        }
        if (!self) co_return;
        // Sent after a failed render too, as the exception ends in the catch above.
        Q_EMIT targetRendered(static_cast<int>(target));
    }
    // A change came in during the drawing and its run waits for the gate. Keeping the gate for
    // another 200 ms lets further changes join that run.
    if (pending_) {
        auto wait = Platform::Delay::Current()->Wait(std::chrono::milliseconds(200));
        co_await std::move(wait);
        if (!self) co_return;
    }
    // With a run still queued the flag stays true, so it does not flicker between two runs.
    if (!pending_) SetProperty(isRendering_, false, "isRendering");
}

// Adds nothing of its own; an override replaces the drawing while the queueing in RenderAsync()
// stays as it is.
QCoro::Task<> PictureOverlayViewModel::RenderTargetAsync(PersonalizationTarget target) { return UpdateActionAsync(target); }

// Uses no model state, so it can finish after the model is gone and can be called without one.
QCoro::Task<> PictureOverlayViewModel::UpdateActionAsync(PersonalizationTarget target) {
    auto* container = ContainerOf(target);
    if (!container) co_return;
    std::shared_ptr<Data::Pictures::IPicture> picture;
    switch (container->SelectedOption()) {
    case PictureSourceOption::Photo:
    case PictureSourceOption::Slideshow: picture = container->CurrentLocalImage(); break;
    case PictureSourceOption::Bing:
    case PictureSourceOption::OneBing:
    case PictureSourceOption::OneWindowsSpotlight:
    case PictureSourceOption::WindowsSpotlight: picture = container->CurrentImage(); break;
    default: co_return;
    }
    // No picture is not an error: the task ends without telemetry and without the pause.
    if (!picture) co_return;
    Data::Pictures::PictureRefreshFlags flags;
    flags.throwByOverlayChange = true;
    auto use = Imaging::Helpers::PersonalizationHelper::UsePictureAsAsync(target, picture, flags);
    // An exception leaves the coroutine here, skipping the telemetry and the pause; RenderAsync()
    // catches it and goes on with the next target.
    co_await std::move(use);
    Core::Telemetry::TrackAction(QStringLiteral("PictureOverlaySettings"),
                                 QStringLiteral("Update.") + Platform::EnumName(target));
    // Part of the task, so RenderAsync() holds the gate meanwhile. A run that draws both targets
    // contains two such pauses, 1000 ms together.
    auto pause = Platform::Delay::Current()->Wait(std::chrono::milliseconds(500));
    co_await std::move(pause);
}

// --- refresh and disposal ---------------------------------------------------

void PictureOverlayViewModel::Refresh() {
    const bool roaming = Overlay()->IsRoamingEnabled();
    // Only the field is brought up to date. SetIsRoamingEnabled() would also call
    // SwitchContextualDataContainer() for a value that came from the settings.
    if (roaming != isRoamingEnabled_) SetProperty(isRoamingEnabled_, roaming, "isRoamingEnabled");
    // Comes before the style is read: if this turns the switch on, SyncSettings() runs first and
    // the reads below see its result.
    SetIsApplySettingsToAllOptions(Overlay()->IsSyncSettingsEnabled());
    StartFontLoad();
    if (IsStyleTarget()) {
        const Style s{target_};
        // The values go through the setters, so those that differ from the model are signalled,
        // stored and rendered, while equal ones stop at the comparison.
        SetFontSize(Stored(s.Size()));
        SetFontColor(s.Color());
        SetSelectedFontStyle(ItemOf(fontStyles_, s.FontStyle()));
        SetSelectedFontWeight(ItemOf(fontWeights_, s.Weight()));
        SetSelectedTextAlignment(ItemOf(textAlignments_, s.Alignment()));
        // Read once, because each position setter stores the margins again; the four sides thus
        // come from one reading.
        const auto margins = s.Thickness();
        SetPositionLeft(margins.Left);
        SetPositionTop(margins.Top);
        SetPositionRight(margins.Right);
        SetPositionBottom(margins.Bottom);
        SetHasShadowEffect(s.Shadow());
        SetShadowSize(Stored(s.ShadowAmount()));
        SetShadowColor(s.ShadowColor());
        ReadOverlaySwitches();
    }
    UpdatePreviewShadowColor();
}

void PictureOverlayViewModel::SendTelemetryData() { Overlay()->SendTelemetryData(); }

QCoro::Task<> PictureOverlayViewModel::DisposeAsync() {
    if (disposed_) co_return;
    QPointer<PictureOverlayViewModel> self(this);
    if (!disposing_) {
        // Raised before the wait, so that changes made during it queue no further render.
        disposing_ = true;
        auto gate = gate_;
        // The gate is taken just to wait for the render that holds it, and is given back at the
        // end of the block.
        auto hold = co_await gate->LockAsync();
    }
    // Sets a mark and frees nothing; deleting the model stays with its owner, who may have done so
    // during the wait.
    if (self) disposed_ = true;
}

void PictureOverlayViewModel::Dispose() {
    Core::Threading::FireAndForget(DisposeAsync(), ExceptionCode::FNT001, QStringLiteral("PictureOverlayViewModel.Dispose"));
}

} // namespace Quorvel::BrightmereApp::ViewModels
