#pragma once
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/helpers/ProcessSingleton.h"

#include "app/base/ElementTheme.h"

class QQmlEngine;
class QJSEngine;

namespace Quorvel::BrightmereApp::Themes {

// The window's colours: light or dark by the theme the program asks for
// (Default follows the desktop's colour scheme, live), in a high-contrast
// form when the desktop asks for it. The program's window (ProgramWindow)
// sets its palette from these; controls use `palette.*`, never colours of
// their own.
class WindowTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY changed)
    Q_PROPERTY(int requestedTheme READ requestedThemeValue NOTIFY changed)
    Q_PROPERTY(QColor window READ window NOTIFY changed)
    Q_PROPERTY(QColor windowText READ windowText NOTIFY changed)
    Q_PROPERTY(QColor base READ base NOTIFY changed)
    Q_PROPERTY(QColor alternateBase READ alternateBase NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor button READ button NOTIFY changed)
    Q_PROPERTY(QColor buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(QColor brightText READ brightText NOTIFY changed)
    Q_PROPERTY(QColor highlight READ highlight NOTIFY changed)
    Q_PROPERTY(QColor highlightedText READ highlightedText NOTIFY changed)
    Q_PROPERTY(QColor link READ link NOTIFY changed)
    Q_PROPERTY(QColor linkVisited READ linkVisited NOTIFY changed)
    Q_PROPERTY(QColor toolTipBase READ toolTipBase NOTIFY changed)
    Q_PROPERTY(QColor toolTipText READ toolTipText NOTIFY changed)
    Q_PROPERTY(QColor placeholderText READ placeholderText NOTIFY changed)
    Q_PROPERTY(QColor light READ light NOTIFY changed)
    Q_PROPERTY(QColor midlight READ midlight NOTIFY changed)
    Q_PROPERTY(QColor mid READ mid NOTIFY changed)
    Q_PROPERTY(QColor shadeDark READ shadeDark NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(QColor disabledText READ disabledText NOTIFY changed)
    // A state colour for text and symbols: success and error.
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    // Fusion draws the outline of a button, a combo box, a spin box, a text
    // field, a check box or a radio circle a shade darker than the control's
    // window colour, which fades into a light row and vanishes on a dark one:
    // a control given this as its window colour has the control border as
    // its outline, 3:1 from its row in every look. Given to the controls
    // themselves, never to the window, whose colour popups and pages wear.
    Q_PROPERTY(QColor rimSource READ rimSource NOTIFY changed)
    // Fusion draws a focused field's rim from the highlight, lightened, which
    // fades on a light row: a field given this as its highlight keeps its
    // focused rim apart from the row (3:1) too.
    Q_PROPERTY(QColor rimHighlight READ rimHighlight NOTIFY changed)
    // What sets a control apart from its row (3:1 against the row, the window,
    // the alternate rows and a dialog's surface): a switch's off track, the
    // rims drawn here and, through rimSource, Fusion's own outlines.
    Q_PROPERTY(QColor controlBorder READ controlBorder NOTIFY changed)
    // A dialog's own surface, apart from the page under it, and the veil over that page.
    Q_PROPERTY(QColor dialogBackground READ dialogBackground NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY changed)
public:
    struct Surfaces {
        QColor controlBorder, dialogBackground, scrim;
    };
    struct Colors {
        QColor window, windowText, base, alternateBase, text, button, buttonText, brightText, highlight,
            highlightedText, link, linkVisited, toolTipBase, toolTipText, placeholderText, light, midlight, mid,
            dark, shadow, disabledText, success, error;
    };

    static WindowTheme* Instance();
    static WindowTheme* create(QQmlEngine*, QJSEngine*) { return Helpers::ForQml(Instance()); }

    // The colours of a look (for the tests and the screenshots).
    static const Colors& ColorsFor(bool dark, bool highContrast);
    static const Surfaces& SurfacesFor(bool dark, bool highContrast);
    // Fusion's outline is the window colour darker by 140 %: the colour whose
    // outline is the look's control border.
    static QColor RimSourceFor(const Surfaces& surfaces);
    static QColor RimHighlightFor(const Colors& colors, bool dark) {
        return dark ? colors.highlight : colors.highlight.darker(140);
    }

    ElementTheme RequestedTheme() const { return requested_; }
    void SetRequestedTheme(ElementTheme theme);
    int requestedThemeValue() const { return static_cast<int>(requested_); }

    bool dark() const;
    bool highContrast() const;
    const Colors& Current() const { return ColorsFor(dark(), highContrast()); }

    QColor window() const { return Current().window; }
    QColor windowText() const { return Current().windowText; }
    QColor base() const { return Current().base; }
    QColor alternateBase() const { return Current().alternateBase; }
    QColor text() const { return Current().text; }
    QColor button() const { return Current().button; }
    QColor buttonText() const { return Current().buttonText; }
    QColor brightText() const { return Current().brightText; }
    QColor highlight() const { return Current().highlight; }
    QColor highlightedText() const { return Current().highlightedText; }
    QColor link() const { return Current().link; }
    QColor linkVisited() const { return Current().linkVisited; }
    QColor toolTipBase() const { return Current().toolTipBase; }
    QColor toolTipText() const { return Current().toolTipText; }
    QColor placeholderText() const { return Current().placeholderText; }
    QColor light() const { return Current().light; }
    QColor midlight() const { return Current().midlight; }
    QColor mid() const { return Current().mid; }
    QColor shadeDark() const { return Current().dark; }
    QColor shadow() const { return Current().shadow; }
    QColor disabledText() const { return Current().disabledText; }
    QColor success() const { return Current().success; }
    QColor error() const { return Current().error; }
    QColor rimSource() const { return RimSourceFor(SurfacesFor(dark(), highContrast())); }
    QColor rimHighlight() const { return RimHighlightFor(Current(), dark()); }
    QColor controlBorder() const { return SurfacesFor(dark(), highContrast()).controlBorder; }
    QColor dialogBackground() const { return SurfacesFor(dark(), highContrast()).dialogBackground; }
    QColor scrim() const { return SurfacesFor(dark(), highContrast()).scrim; }

Q_SIGNALS:
    void changed();

private:
    WindowTheme();
    ElementTheme requested_ = ElementTheme::Default;
};

} // namespace Quorvel::BrightmereApp::Themes
