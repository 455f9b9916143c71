/*
 * Declares the QML-facing title row, whose visibility and style properties are read-only results
 * of the writable ones. QML sets the glyph kind, the text-glyph flag and the window state, and the
 * control answers with grouped signals, so one notification covers both glyph flags and another
 * covers alignment and padding. The results are first calculated when the component completes.
 */
#pragma once
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Controls {

// The title row of a settings page: its title and a glyph that shows as text
// or, in a narrow window, as the button home.
class TitleBarControl : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TitleBarControlCore)
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(QString glyph READ Glyph WRITE SetGlyph NOTIFY glyphChanged)
    Q_PROPERTY(GlyphKind glyphType READ GlyphType WRITE SetGlyphType NOTIFY glyphTypeChanged)
    Q_PROPERTY(bool hasTextGlyph READ HasTextGlyph WRITE SetHasTextGlyph NOTIFY hasTextGlyphChanged)
    Q_PROPERTY(bool hasGlyph READ HasGlyph NOTIFY glyphVisibilityChanged)
    Q_PROPERTY(bool hasNavigationGlyph READ HasNavigationGlyph NOTIFY glyphVisibilityChanged)
    Q_PROPERTY(bool titleCentered READ IsTitleCentered NOTIFY contentStyleChanged)
    Q_PROPERTY(double titleBottomPadding READ TitleBottomPadding NOTIFY contentStyleChanged)
    Q_PROPERTY(QString windowState READ WindowState WRITE SetWindowState NOTIFY windowStateChanged)
    Q_PROPERTY(double wideWidth READ wideWidth CONSTANT)
public:
    // TitleGlyphType.
    enum class GlyphKind { None = 0, Text = 1, Navigation = 2 };
    Q_ENUM(GlyphKind)

    explicit TitleBarControl(QQuickItem* parent = nullptr);

    const QString& Title() const { return title_; }
    void SetTitle(const QString& value);
    // The text plays no part in visibility: HasGlyph can be true while this is empty.
    const QString& Glyph() const { return glyph_; }
    void SetGlyph(const QString& value);
    GlyphKind GlyphType() const { return glyphType_; }
    void SetGlyphType(GlyphKind value);
    bool HasTextGlyph() const { return hasTextGlyph_; }
    void SetHasTextGlyph(bool value);
    bool HasGlyph() const { return hasGlyph_; }
    bool HasNavigationGlyph() const { return hasNavigationGlyph_; }
    bool IsTitleCentered() const { return titleCentered_; }
    double TitleBottomPadding() const { return titleBottomPadding_; }
    // "WideState" or "NarrowState", from the window's width.
    const QString& WindowState() const { return windowState_; }
    // Only the exact text "NarrowState" counts as narrow; any other value, the initial empty one
    // included, is treated as wide.
    void SetWindowState(const QString& state);

    // Takes the state as an argument but does not store it, so the next setter call calculates
    // from windowState_ again.
    void UpdateGlyphVisibility(const QString& state);
    // Reads the stored hasGlyph_, so it has to run after the visibility has been updated.
    void UpdateContentStyle();
    Q_INVOKABLE void homeButtonClicked();

    // The narrowest window whose title row is wide.
    static constexpr double WideWidth = 720.0;
    // A CONSTANT property needs a getter, so this hands the compile-time value to QML. The control
    // itself never compares a width with it; the state arrives through SetWindowState.
    double wideWidth() const { return WideWidth; }

Q_SIGNALS:
    void titleChanged();
    void glyphChanged();
    void glyphTypeChanged();
    void hasTextGlyphChanged();
    void glyphVisibilityChanged();
    void contentStyleChanged();
    void windowStateChanged();

protected:
    // An override must call the base version first, since isComponentComplete, which the setters
    // test, depends on it.
    void componentComplete() override;

private:
    QString title_ = QStringLiteral("Title");
    QString glyph_;
    GlyphKind glyphType_ = GlyphKind::None;
    bool hasTextGlyph_ = false;
    bool hasGlyph_ = false;
    bool hasNavigationGlyph_ = false;
    bool titleCentered_ = false;
    // Together with titleCentered_ this equals what UpdateContentStyle yields for a row without a
    // glyph, so a default control completes without emitting contentStyleChanged.
    double titleBottomPadding_ = 7.0;
    QString windowState_;
};

} // namespace Quorvel::BrightmereApp::Controls
