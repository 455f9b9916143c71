#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace Quorvel::BrightmereApp::Themes {

// The symbols the program names by a code point of the original symbol font,
// as icon names of the freedesktop theme (Adwaita's symbolic icons, which the
// window falls back to). In QML: `icon.name: Glyphs.iconName(item.icon)`.
class Glyphs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Glyphs(QObject* parent = nullptr) : QObject(parent) {}

    // The icon name of a glyph (a one-character string such as "\uE8B7");
    // empty for a glyph the table does not know.
    static QString IconName(const QString& glyph);
    static QString IconName(char16_t codePoint) { return IconName(QString(QChar(codePoint))); }
    Q_INVOKABLE QString iconName(const QString& glyph) const { return IconName(glyph); }

    // Every code point of the table, in order (for the tests).
    static QList<char16_t> CodePoints();
};

} // namespace Quorvel::BrightmereApp::Themes
