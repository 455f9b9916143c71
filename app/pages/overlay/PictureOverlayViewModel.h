/*
 * Gives QML a two-way view of one target's overlay style: the properties read plain fields, and
 * writes go through setters that signal, store and ask for a render. Two coroutines do the slow
 * work, one loading the font list and one rendering, and isFontsLoading and isRendering show their
 * state. A model gets its target once, is edited and refreshed, and is then disposed. gate_ puts
 * renders and the disposal in order and does not guard the other fields.
 */
#pragma once
#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "app/controls/ControlEnums.h"
#include "app/helpers/AsyncLock.h"
#include "app/mvvm/BindableBase.h"
#include "app/pages/overlay/OverlayOptionItems.h"
#include "data/Enums/DataEnums.h"

namespace Quorvel::BrightmereApp::ViewModels {

// The model of the text-overlay editor of one target: the style the picture
// layer draws the picture's texts in, written at once, and the target's
// picture drawn again with it while the target shows its overlay.
class PictureOverlayViewModel : public BindableBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int target READ TargetValue WRITE SetTargetValue NOTIFY targetChanged)
    Q_PROPERTY(bool isFontsLoading READ IsFontsLoading NOTIFY isFontsLoadingChanged)
    Q_PROPERTY(bool isRoamingEnabled READ IsRoamingEnabled WRITE SetIsRoamingEnabled NOTIFY isRoamingEnabledChanged)
    Q_PROPERTY(bool isApplySettingsToAllOptions READ IsApplySettingsToAllOptions WRITE SetIsApplySettingsToAllOptions
                   NOTIFY isApplySettingsToAllOptionsChanged)
    Q_PROPERTY(QString selectedFontFamilyName READ SelectedFontFamilyName WRITE SetSelectedFontFamilyName NOTIFY
                   selectedFontFamilyNameChanged)
    Q_PROPERTY(QStringList fontFamilyNames READ FontFamilyNames NOTIFY fontFamilyNamesChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Models::FontStyleItem* selectedFontStyle READ SelectedFontStyle WRITE
                   SetSelectedFontStyle NOTIFY selectedFontStyleChanged)
    Q_PROPERTY(QList<QObject*> fontStyles READ FontStyleObjects CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Models::FontWeightItem* selectedFontWeight READ SelectedFontWeight WRITE
                   SetSelectedFontWeight NOTIFY selectedFontWeightChanged)
    Q_PROPERTY(QList<QObject*> fontWeights READ FontWeightObjects CONSTANT)
    Q_PROPERTY(Quorvel::BrightmereApp::Models::TextAlignmentItem* selectedTextAlignment READ SelectedTextAlignment WRITE
                   SetSelectedTextAlignment NOTIFY selectedTextAlignmentChanged)
    Q_PROPERTY(QList<QObject*> textAlignments READ TextAlignmentObjects CONSTANT)
    Q_PROPERTY(double fontSize READ FontSize WRITE SetFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QColor fontColor READ FontColor WRITE SetFontColor NOTIFY fontColorChanged)
    Q_PROPERTY(double positionLeft READ PositionLeft WRITE SetPositionLeft NOTIFY positionLeftChanged)
    Q_PROPERTY(double positionTop READ PositionTop WRITE SetPositionTop NOTIFY positionTopChanged)
    Q_PROPERTY(double positionRight READ PositionRight WRITE SetPositionRight NOTIFY positionRightChanged)
    Q_PROPERTY(double positionBottom READ PositionBottom WRITE SetPositionBottom NOTIFY positionBottomChanged)
    Q_PROPERTY(bool hasShadowEffect READ HasShadowEffect WRITE SetHasShadowEffect NOTIFY hasShadowEffectChanged)
    Q_PROPERTY(double shadowSize READ ShadowSize WRITE SetShadowSize NOTIFY shadowSizeChanged)
    Q_PROPERTY(QColor shadowColor READ ShadowColor WRITE SetShadowColor NOTIFY shadowColorChanged)
    Q_PROPERTY(QColor previewShadowColor READ PreviewShadowColor NOTIFY previewShadowColorChanged)
    Q_PROPERTY(Quorvel::BrightmereApp::Enums::SystemPreviewMode previewMode READ PreviewMode NOTIFY previewModeChanged)
    Q_PROPERTY(bool isRendering READ IsRendering NOTIFY isRenderingChanged)

public:
    using PersonalizationTarget = Data::Enums::PersonalizationTarget;
    using SystemPreviewMode = Enums::SystemPreviewMode;

    // From QML: a model without target until `target` is set (once).
    explicit PictureOverlayViewModel(QObject* parent = nullptr);
    // The stored style is in the fields when this returns, and the font load has been started.
    // Nobody can be connected to the signals raised meanwhile, so the creator has to read the
    // first values itself.
    explicit PictureOverlayViewModel(PersonalizationTarget target, QObject* parent = nullptr);
    ~PictureOverlayViewModel() override;

    PersonalizationTarget Target() const { return target_; }
    // QML sees the target as a number, the same one that targetRendered() carries.
    int TargetValue() const { return static_cast<int>(target_); }
    // Only the first set of a model made without target takes effect.
    void SetTargetValue(int value);

    // True from the start, even before a target is set, until the first font list has been
    // applied. Later loads started by Refresh() do not raise it again.
    bool IsFontsLoading() const { return isFontsLoading_; }
    bool IsRoamingEnabled() const { return isRoamingEnabled_; }
    void SetIsRoamingEnabled(bool value);
    bool IsApplySettingsToAllOptions() const { return isApplySettingsToAllOptions_; }
    void SetIsApplySettingsToAllOptions(bool value);
    // May differ from the stored family: if that one is not installed, this is the family the
    // renderer uses for it.
    QString SelectedFontFamilyName() const { return selectedFontFamilyName_; }
    void SetSelectedFontFamilyName(const QString& value);
    QStringList FontFamilyNames() const { return fontFamilyNames_; }

    // May be null, either because no style target has been loaded or because the stored style is
    // not among fontStyles_. The selected weight and alignment behave the same way.
    Models::FontStyleItem* SelectedFontStyle() const { return selectedFontStyle_; }
    // Expects an item from this model's own list, since the selection is compared by pointer; null
    // is ignored.
    void SetSelectedFontStyle(Models::FontStyleItem* item);
    const QList<Models::FontStyleItem*>& FontStyles() const { return fontStyles_; }
    Models::FontWeightItem* SelectedFontWeight() const { return selectedFontWeight_; }
    void SetSelectedFontWeight(Models::FontWeightItem* item);
    const QList<Models::FontWeightItem*>& FontWeights() const { return fontWeights_; }
    Models::TextAlignmentItem* SelectedTextAlignment() const { return selectedTextAlignment_; }
    void SetSelectedTextAlignment(Models::TextAlignmentItem* item);
    const QList<Models::TextAlignmentItem*>& TextAlignments() const { return textAlignments_; }

    // Sizes and margins take finite numbers only; others are refused.
    double FontSize() const { return fontSize_; }
    void SetFontSize(double value);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& value);
    // The four positions have their own properties and signals, although the settings store them
    // together as one thickness.
    double PositionLeft() const { return thickness_.Left; }
    void SetPositionLeft(double value);
    double PositionTop() const { return thickness_.Top; }
    void SetPositionTop(double value);
    double PositionRight() const { return thickness_.Right; }
    void SetPositionRight(double value);
    double PositionBottom() const { return thickness_.Bottom; }
    void SetPositionBottom(double value);
    bool HasShadowEffect() const { return hasShadowEffect_; }
    void SetHasShadowEffect(bool value);
    double ShadowSize() const { return shadowSize_; }
    void SetShadowSize(double value);
    QColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const QColor& value);
    // Read-only for QML, as it follows from hasShadowEffect and shadowColor.
    QColor PreviewShadowColor() const { return previewShadowColor_; }
    // Worked out in Load() from the picture source selected at that moment.
    SystemPreviewMode PreviewMode() const { return previewMode_; }
    // A re-render runs or waits.
    bool IsRendering() const { return isRendering_; }

    // Reloads every value from the settings.
    Q_INVOKABLE void Refresh();
    // Starts the disposal: a running or waiting re-render ends first.
    Q_INVOKABLE void Dispose();
    // For callers that can wait for the end of the disposal. On a model already disposed it
    // returns at once.
    QCoro::Task<> DisposeAsync();
    Q_INVOKABLE void SendTelemetryData();
    bool IsDisposed() const { return disposed_; }

    // The target's current picture drawn again with the overlay as stored.
    static QCoro::Task<> UpdateActionAsync(PersonalizationTarget target);
    // The family the renderer draws `family` in (fontconfig's match).
    static QString RenderedFamilyOf(const QString& family);

Q_SIGNALS:
    // Raised before the style is loaded, so a handler that reads the style here still gets the
    // earlier values; the style's own signals follow.
    void targetChanged();
    void isFontsLoadingChanged();
    void isRoamingEnabledChanged();
    void isApplySettingsToAllOptionsChanged();
    void selectedFontFamilyNameChanged();
    void fontFamilyNamesChanged();
    void selectedFontStyleChanged();
    void selectedFontWeightChanged();
    void selectedTextAlignmentChanged();
    // The style signals are not emitted directly in the model: SetProperty() and
    // OnPropertyChanged() get the property's name as a string. Renaming a property means changing
    // those strings too, and the compiler does not check them.
    void fontSizeChanged();
    void fontColorChanged();
    void positionLeftChanged();
    void positionTopChanged();
    void positionRightChanged();
    void positionBottomChanged();
    void hasShadowEffectChanged();
    void shadowSizeChanged();
    void shadowColorChanged();
    void previewShadowColorChanged();
    void previewModeChanged();
    // Stays quiet between two runs that follow each other, because the flag is lowered only when
    // no further run is queued.
    void isRenderingChanged();
    // A font list load has been applied.
    void fontsLoaded();
    // A re-render of one target has ended.
    void targetRendered(int target);

protected:
    // One target's re-render; tests may record it.
    virtual QCoro::Task<> RenderTargetAsync(PersonalizationTarget target);

private:
    // Builds a new list at each read, but with the same objects in it. The CONSTANT in the
    // property holds because the option lists are filled in the constructor alone.
    QList<QObject*> FontStyleObjects() const { return {fontStyles_.begin(), fontStyles_.end()}; }
    QList<QObject*> FontWeightObjects() const { return {fontWeights_.begin(), fontWeights_.end()}; }
    QList<QObject*> TextAlignmentObjects() const { return {textAlignments_.begin(), textAlignments_.end()}; }

    bool IsStyleTarget() const;
    // Runs once, from SetTargetValue(); Refresh() uses the setters instead, so that differences
    // are also stored and rendered.
    void Load();
    void ReadOverlaySwitches();
    // The name has to be the property that belongs to the side; nothing checks that the two fit
    // together.
    void SetThicknessSide(double Platform::Thickness::*side, double value, const char* name);
    void UpdatePreviewShadowColor();
    // Private because the colour is derived; UpdatePreviewShadowColor() is the way to bring it up
    // to date.
    void SetPreviewShadowColor(const QColor& value) { SetProperty(previewShadowColor_, value, "previewShadowColor"); }
    QCoro::Task<> InitializeFontFamilies();
    void StartFontLoad();
    void UpdateUserBackgroundAndLockscreen();
    // To be started through UpdateUserBackgroundAndLockscreen(), which checks the conditions and
    // raises pending_ first.
    QCoro::Task<> RenderAsync();
    // Writes to the target, and to the other one when applying to all.
    template <typename F>
    void Write(F write);

    // Written by SetTargetValue() alone and at most once, so a coroutine started after that finds
    // the same target after each wait.
    PersonalizationTarget target_ = PersonalizationTarget::None;
    // Kept apart from target_, because None can be set as well and then counts as the one set.
    bool targetSet_ = false;
    bool isFontsLoading_ = true;
    bool isRoamingEnabled_ = false;
    bool isApplySettingsToAllOptions_ = false;
    QString selectedFontFamilyName_;
    // Empty until the first load is applied, then sorted and without duplicates.
    QStringList fontFamilyNames_;
    // The selected pointers below point into these lists, which stay unchanged after the
    // constructor.
    QList<Models::FontStyleItem*> fontStyles_;
    QList<Models::FontWeightItem*> fontWeights_;
    QList<Models::TextAlignmentItem*> textAlignments_;
    Models::FontStyleItem* selectedFontStyle_ = nullptr;
    Models::FontWeightItem* selectedFontWeight_ = nullptr;
    Models::TextAlignmentItem* selectedTextAlignment_ = nullptr;
    double fontSize_ = 0;
    // A valid, fully transparent colour, unlike a default QColor, which is invalid.
    QColor fontColor_ = QColor::fromRgba(0);
    // Its sides are doubles, so margins are handed to the settings without the narrowing that the
    // font and shadow sizes go through.
    Platform::Thickness thickness_;
    bool hasShadowEffect_ = false;
    double shadowSize_ = 0;
    QColor shadowColor_ = QColor::fromRgba(0);
    QColor previewShadowColor_ = QColor::fromRgba(0);
    SystemPreviewMode previewMode_ = SystemPreviewMode::CustomPhoto;
    bool isRendering_ = false;

    // The overlay switches of the two targets' own settings.
    bool backgroundOverlayOn_ = false;
    // Together with the background's switch this decides whether a change is rendered; storing a
    // change does not depend on either.
    bool lockscreenOverlayOn_ = false;
    // Held by RenderAsync() for a whole run, pauses included, and taken by DisposeAsync() to wait
    // for such a run.
    std::shared_ptr<Helpers::AsyncLock> gate_;
    // A render has been asked for and has not got the gate yet; there is at most one of these.
    bool pending_ = false;
    // Never lowered once raised. It stops new renders as disposed_ does, but the setters go on
    // changing and storing values.
    bool disposing_ = false;
    bool disposed_ = false;
};

} // namespace Quorvel::BrightmereApp::ViewModels
