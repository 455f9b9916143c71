/*
 * Sets properties on the title bar and inner page controls from C++, without a QML engine, and
 * reads back what they derive. The title bar works out its glyph flags from glyph kind, text glyph
 * and window state, either when asked directly or, once loading is complete, when the state
 * changes. The inner page passes its width on to its model.
 */
#include <QQmlParserStatus>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/shell/InnerPageControl.h"
#include "app/shell/TitleBarControl.h"

namespace {

using Quorvel::BrightmereApp::Controls::InnerPageControl;
using Quorvel::BrightmereApp::Controls::TitleBarControl;
using Kind = TitleBarControl::GlyphKind;

// One combination of inputs (kind, textGlyph, state) and the three flags expected from it.
struct GlyphCase {
    const char* name;
    Kind kind;
    bool textGlyph;
    const char* state;
    bool hasGlyph;
    bool hasNavigationGlyph;
    bool centered;
};

TEST(TitleBarControlTest, TheGlyphShowsAsTextOrAsTheHomeButtonByStateAndKind) {
    // A page's text glyph shows in both states and whatever the kind, while the kinds Text and
    // Navigation show theirs only when narrow. In each row the title is centred exactly when a
    // text glyph shows.
    const GlyphCase cases[] = {
        {"navigation glyph, narrow", Kind::Navigation, false, "NarrowState", false, true, false},
        {"navigation glyph, wide", Kind::Navigation, false, "WideState", false, false, false},
        {"text glyph kind, narrow", Kind::Text, false, "NarrowState", true, false, true},
        {"text glyph kind, wide", Kind::Text, false, "WideState", false, false, false},
        {"page's text glyph, narrow", Kind::Navigation, true, "NarrowState", true, false, true},
        {"page's text glyph, wide", Kind::None, true, "WideState", true, false, true},
        {"no glyph, narrow", Kind::None, false, "NarrowState", false, false, false},
        {"no state", Kind::Navigation, false, "", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TitleBarControl bar;
        bar.SetGlyphType(c.kind);
        bar.SetHasTextGlyph(c.textGlyph);
        // Called directly, so the result does not depend on the control having been loaded.
        bar.UpdateGlyphVisibility(QString::fromLatin1(c.state));
        EXPECT_EQ(bar.HasGlyph(), c.hasGlyph);
        EXPECT_EQ(bar.HasNavigationGlyph(), c.hasNavigationGlyph);
        EXPECT_EQ(bar.IsTitleCentered(), c.centered);
    }
}

TEST(TitleBarControlTest, StateChangesCountOnlyAfterLoading) {
    TitleBarControl bar;
    // What the QML engine does when it loads the control.
    QQmlParserStatus& loading = bar;
    loading.classBegin();
    bar.SetGlyphType(Kind::Navigation);
    bar.SetWindowState(QStringLiteral("NarrowState"));
    // Nothing is decided before the control is loaded.
    EXPECT_FALSE(bar.HasNavigationGlyph());
    // The kind and state set earlier are kept and take effect here, without being set again.
    loading.componentComplete();
    EXPECT_TRUE(bar.HasNavigationGlyph());
    // Attached after loading, so the count of 1 below stands for the change to wide alone.
    QSignalSpy changed(&bar, &TitleBarControl::glyphVisibilityChanged);
    bar.SetWindowState(QStringLiteral("WideState"));
    EXPECT_FALSE(bar.HasNavigationGlyph());
    EXPECT_EQ(changed.count(), 1);
}

TEST(InnerPageControlTest, TheModelFollowsTheWidth) {
    InnerPageControl inner;
    QSignalSpy changed(inner.Model(), &Quorvel::BrightmereApp::Controls::InnerPageControlModel::actualWidthChanged);
    inner.setWidth(640);
    // The same width again must not raise a second signal: two calls with 640, one change counted.
    inner.setWidth(640);
    EXPECT_EQ(inner.Model()->ActualWidth(), 640);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
