#pragma once
// What a person sees in a picture of the window: the colour a region stands
// on, how strongly its marks stand out from it, and the texts that are too
// faint to read.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QStringList>
#include <functional>
#include <map>

#include "tests/support/Contrast.h"

namespace Brightmere::Test {

// The item's rectangle in the window's picture, cut to what its clipping ancestors let show.
inline QRect ShownRect(const QQuickItem* item, const QImage& image) {
    QRectF rect = item->mapRectToScene(item->boundingRect());
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->clip()) rect &= p->mapRectToScene(p->boundingRect());
    return rect.toAlignedRect() & image.rect();
}

// The item of that name under `root` in the visual tree (where a Repeater's
// and a popup's items are), depth first.
inline QQuickItem* FindItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = FindItem(child, name)) return found;
    return nullptr;
}

// The colour most of the rectangle shows: what its text and marks stand on.
inline QColor Dominant(const QImage& image, const QRect& rect) {
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) best = colour, most = count;
    return QColor::fromRgb(best);
}

// The strongest contrast a pixel of the rectangle makes with the rectangle's dominant colour.
inline double Ink(const QImage& image, const QRect& rect) {
    if (rect.isEmpty()) return 1.0;
    const QColor ground = Dominant(image, rect);
    double ink = 1.0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ink = std::max(ink, Contrast(QColor::fromRgb(image.pixel(x, y)), ground));
    return ink;
}

inline bool IsDark(const QColor& c) { return Contrast(c, Qt::black) < Contrast(c, Qt::white); }

// The shown, enabled texts under `root` whose ink stays below `minimum`, as
// "text (contrast)"; `skip` leaves a subtree out (text over a picture).
inline QStringList FaintTexts(QQuickItem* root, const QImage& image, double minimum,
                              const std::function<bool(QQuickItem*)>& skip = {}) {
    QStringList faint;
    std::function<void(QQuickItem*, double)> walk = [&](QQuickItem* item, double opacity) {
        opacity *= item->opacity();
        if (!item->isVisible() || opacity < 0.99 || (skip && skip(item))) return;
        if (item->inherits("QQuickText") && item->isEnabled()) {
            const QString text = item->property("text").toString().trimmed();
            const QRect rect = ShownRect(item, image);
            // Half shown (scrolled under an edge) is not judged.
            const QRectF whole = item->mapRectToScene(item->boundingRect());
            if (!text.isEmpty() && rect.width() * rect.height() >= whole.width() * whole.height() / 2 && rect.height() > 4) {
                const double ink = Ink(image, rect);
                if (ink < minimum) faint << QStringLiteral("%1 (%2)").arg(text).arg(ink, 0, 'f', 2);
            }
        }
        for (QQuickItem* child : item->childItems()) walk(child, opacity);
    };
    walk(root, 1.0);
    return faint;
}

} // namespace Brightmere::Test
