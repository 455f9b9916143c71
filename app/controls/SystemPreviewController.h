#pragma once
#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "app/controls/ControlEnums.h"
#include "data/Enums/DataEnums.h"
#include "data/Pictures/PictureEventArgs.h"
#include "app/converters/LockscreenDateConverters.h"
#include "platform/Clock.h"
#include "platform/Event.h"

class QQuickItem;

namespace Quorvel::BrightmereApp::Controls {

class ConnectedAnimation;

// The addresses of one picture the preview may show.
struct PreviewPictureAddresses {
    bool Present = false;
    std::optional<Data::Pictures::PictureType> Type;
    QUrl PictureUri;
    QUrl PreviewUri;
    QUrl BackgroundPreviewUri;
    QUrl LockscreenPreviewUri;
};

// The current pictures the preview chooses from.
struct PreviewPictures {
    PreviewPictureAddresses BackgroundLocal, LockscreenLocal; // the targets' current local pictures
    PreviewPictureAddresses BackgroundCurrent, LockscreenCurrent; // what the targets show now
    PreviewPictureAddresses Bing, WindowsSpotlight; // the online sources' current pictures
    // From the settings containers; a picture whose address cannot be had
    // gives an empty address.
    static PreviewPictures FromSettings();
};

// What the system's own look says about the mock desktop layer.
struct SystemLook {
    bool LightTheme = false;
    bool Transparency = true;
    bool AccentOnSurfaces = false;
    bool HighContrast = false;
    QColor Accent;
    // The page's own colours, which the layer takes in high contrast.
    QColor PageBackground;
    QColor PageText;
};

// The colours of the mock desktop layer.
struct SystemLayerColors {
    QColor Taskbar;
    QColor StartMenuBackground;
    QColor StartMenuForeground;
};

// The rules of the live preview (SystemPreviewControl.qml shows it): which
// file of which picture it shows for the mode, the target and the layer, when
// it reloads, the clock of the lock-screen layer, the desktop layer's tints,
// and waiting for a connected animation before a picture is swapped.
class SystemPreviewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Enums::SystemPreviewMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool hasSystemLayer READ hasSystemLayer WRITE setHasSystemLayer NOTIFY hasSystemLayerChanged)
    // "BackgroundSystemPreviewDesktopLayer", "LockscreenSystemPreviewLayer" (or
    // their older-layout names), or empty for no layer.
    Q_PROPERTY(QString systemLayerTemplate READ systemLayerTemplate NOTIFY systemLayerTemplateChanged)
    Q_PROPERTY(double pictureMargin READ pictureMargin NOTIFY systemLayerTemplateChanged)
    Q_PROPERTY(bool newerLayout READ newerLayout CONSTANT)
    Q_PROPERTY(QColor taskbarBackground READ taskbarBackground NOTIFY systemLayerColorsChanged)
    Q_PROPERTY(QColor startMenuBackground READ startMenuBackground NOTIFY systemLayerColorsChanged)
    Q_PROPERTY(QColor startMenuForeground READ startMenuForeground NOTIFY systemLayerColorsChanged)
    Q_PROPERTY(QDateTime currentDateTime READ currentDateTime NOTIFY currentDateTimeChanged)
    // The clock and the date as the lock screen writes them.
    Q_PROPERTY(QString currentTimeText READ currentTimeText NOTIFY currentDateTimeChanged)
    Q_PROPERTY(QString currentDateText READ currentDateText NOTIFY currentDateTimeChanged)
    Q_PROPERTY(double currentHourFontSize READ currentHourFontSize CONSTANT)
    Q_PROPERTY(double currentDateFontSize READ currentDateFontSize CONSTANT)
    Q_PROPERTY(QUrl pictureSource READ pictureSource NOTIFY pictureSourceChanged)
    Q_PROPERTY(QSizeF previewSize READ previewSize CONSTANT)
    // The size of the picture the target is given (the display's), which the
    // preview shows scaled down: what is drawn over the picture is drawn over
    // the preview at that scale.
    Q_PROPERTY(QSizeF displaySize READ displaySize CONSTANT)
    Q_PROPERTY(bool animationRunning READ animationRunning NOTIFY animationRunningChanged)
    // The system's look, bound by the view to its palette.
    Q_PROPERTY(bool lightTheme READ lightTheme WRITE setLightTheme NOTIFY lookChanged)
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY lookChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY lookChanged)
    Q_PROPERTY(bool accentOnSurfaces READ accentOnSurfaces WRITE setAccentOnSurfaces NOTIFY lookChanged)
    Q_PROPERTY(QColor pageBackground READ pageBackground WRITE setPageBackground NOTIFY lookChanged)
    Q_PROPERTY(QColor pageText READ pageText WRITE setPageText NOTIFY lookChanged)

public:
    using PersonalizationTarget = Data::Enums::PersonalizationTarget;
    using SystemPreviewMode = Enums::SystemPreviewMode;

    // The longest wait for a connected animation, and its step.
    static constexpr int FreezeLimitMs = 120000;
    static constexpr int FreezeStepMs = 150;

    explicit SystemPreviewController(QObject* parent = nullptr);
    ~SystemPreviewController() override;

    int target() const { return static_cast<int>(target_); }
    void setTarget(int target);
    SystemPreviewMode mode() const { return mode_; }
    void setMode(SystemPreviewMode mode);
    bool hasSystemLayer() const { return hasSystemLayer_; }
    void setHasSystemLayer(bool value);
    QString systemLayerTemplate() const { return systemLayerTemplate_; }
    double pictureMargin() const { return pictureMargin_; }
    bool newerLayout() const { return newerLayout_; }
    QColor taskbarBackground() const { return colors_.Taskbar; }
    QColor startMenuBackground() const { return colors_.StartMenuBackground; }
    QColor startMenuForeground() const { return colors_.StartMenuForeground; }
    QDateTime currentDateTime() const { return currentDateTime_; }
    QString currentTimeText() const { return timeText_; }
    QString currentDateText() const { return dateText_; }
    double currentHourFontSize() const { return hourFontSize_; }
    double currentDateFontSize() const { return dateFontSize_; }
    QUrl pictureSource() const { return pictureSource_; }
    QSizeF previewSize() const;
    QSizeF displaySize() const;
    bool animationRunning() const { return animationRunning_; }
    bool lightTheme() const { return look_.LightTheme; }
    void setLightTheme(bool value);
    bool highContrast() const { return look_.HighContrast; }
    void setHighContrast(bool value);
    QColor accentColor() const { return look_.Accent; }
    void setAccentColor(const QColor& value);
    bool accentOnSurfaces() const { return look_.AccentOnSurfaces; }
    void setAccentOnSurfaces(bool value);
    QColor pageBackground() const { return look_.PageBackground; }
    void setPageBackground(const QColor& value);
    QColor pageText() const { return look_.PageText; }
    void setPageText(const QColor& value);
    bool IsClockRunning() const { return clock_.isActive(); }
    bool IsLoaded() const { return loaded_ && !unloaded_; }

    // ---- the rules, as plain functions

    // The address to show, or an empty one for no picture. A target showing an
    // online source with no picture of that source of its own (a lock screen
    // the desktop does not show is never given one) shows the source's.
    static QUrl PreviewAddress(SystemPreviewMode mode, PersonalizationTarget target, bool hasSystemLayer,
                               const PreviewPictures& pictures);
    // Darker towards -1 (black), lighter towards 1 (white); alpha kept.
    static QColor ChangeColorBrightness(const QColor& color, float factor);
    static SystemLayerColors ThemedColors(const SystemLook& look, bool newerLayout);
    // Whether a picture change concerns a preview of that target and mode.
    static bool IsPictureChangeFor(PersonalizationTarget target, SystemPreviewMode mode,
                                   const Data::Pictures::PictureChangingEventArgs& args);
    // The same by the event's target and its picture's kind (none: no picture).
    static bool IsPictureChangeFor(PersonalizationTarget target, SystemPreviewMode mode,
                                   PersonalizationTarget eventTarget, std::optional<Data::Pictures::PictureType> kind);
    // The preview's size in device-independent pixels for the settings'
    // preview size, under the width cap of the layout.
    static QSizeF PreviewContentSize(const QSizeF& displayPreviewSize, double rawPixelsPerViewPixel, bool newerLayout);

    // ---- life of the view

    Q_INVOKABLE void load();
    Q_INVOKABLE void unload();
    Q_INVOKABLE void refresh();
    // The same, only when the address to show has changed.
    void RefreshIfMoved();
    // Before the picture viewer opens: the animation starts from `element`.
    Q_INVOKABLE void prepareToAnimate(const QString& key, QQuickItem* element);
    // Back from the viewer: the animation under the key ends on `element`.
    Q_INVOKABLE void animate(const QString& key, QQuickItem* element);
    // The view's intro has played: the picture may come in.
    Q_INVOKABLE void introFinished(const QUrl& source);

    // Waits while a connected animation runs (at most FreezeLimitMs, in
    // FreezeStepMs steps) and while the view is loaded.
    QCoro::Task<> EnsureNotFrozenAsync();
    // Waits go here; the process-wide delay unless set.
    void SetDelay(std::shared_ptr<Platform::IDelay> delay) { delay_ = std::move(delay); }
    void SetAnimationRunning(bool value);
    // The picture change the view plays, as it would start it.
    QCoro::Task<> OnPictureSourceChangedAsync(QUrl source);
    // The process-wide first-picture state, for a fresh start in tests.
    static void ResetFirstPicture();

Q_SIGNALS:
    void targetChanged();
    void modeChanged();
    void hasSystemLayerChanged();
    void systemLayerTemplateChanged();
    void systemLayerColorsChanged();
    void currentDateTimeChanged();
    void pictureSourceChanged();
    void animationRunningChanged();
    void lookChanged();
    // Play the intro, then call introFinished(source).
    void introRequested(const QUrl& source);
    // Cross-fade from what is shown to `source` (empty: to nothing).
    void crossFadeRequested(const QUrl& source);
    // After the intro: fade `source` in.
    void fadeInRequested(const QUrl& source);

private:
    void RefreshSystemLayer();
    void RefreshThemedSystemLayer();
    // A change of the system's look redraws the desktop layer.
    template <typename T>
    void SetLook(T SystemLook::*member, const T& value);
    void ResetPictureSource();
    QCoro::Task<> SetPictureSourceAsync(QUrl address);
    void Tick();
    void SetCurrentDateTime(const QDateTime& now);
    void WatchAnimation(ConnectedAnimation* animation);

    PersonalizationTarget target_ = PersonalizationTarget::None;
    SystemPreviewMode mode_ = SystemPreviewMode::None;
    bool hasSystemLayer_ = true;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool animationRunning_ = false;
    bool introSkip_ = false;
    bool showsPicture_ = false;
    bool newerLayout_ = true;
    QString systemLayerTemplate_;
    double pictureMargin_ = 0;
    SystemLayerColors colors_;
    SystemLook look_;
    QDateTime currentDateTime_;
    Converters::DateToLockscreenShortTimeConverter timeConverter_;
    Converters::DateToLockscreenLongDateConverter dateConverter_;
    QString timeText_;
    QString dateText_;
    double hourFontSize_ = 0;
    double dateFontSize_ = 0;
    QUrl pictureSource_;
    QTimer clock_;
    std::shared_ptr<Platform::IDelay> delay_;
    QPointer<ConnectedAnimation> animation_;
    Platform::Event<const Data::Pictures::PictureChangingEventArgs&>::Subscription pictureChanging_;
    Platform::Event<const Data::Pictures::PicturePreviewChangingEventArgs&>::Subscription previewChanging_;
};

} // namespace Quorvel::BrightmereApp::Controls
