#include "data/Settings/SettingsEncodings.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "platform/Exception.h"
#include "platform/TextExcerpt.h"

namespace Quorvel::BrightmereApp::Data::Containers::Encodings {

using Platform::ArgumentException;
using Platform::FormatException;

namespace {
const QChar Separator = QLatin1Char(';');

void RefuseSeparator(const QString& text, const QString& what) {
    if (text.contains(Separator))
        throw ArgumentException(
            QStringLiteral("The %1 \"%2\" contains \";\", which separates the stored folders; it cannot be kept.")
                .arg(what, text),
            QStringLiteral("value"));
}

// The shortest text that reads back as the same number, in the invariant format.
QString InvariantNumber(double value) { return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest); }
} // namespace

FolderMap ReadFolderMap(const std::optional<QString>& pathsText, const std::optional<QString>& tokensText,
                        const QString& picturesPath) {
    FolderMap map;
    QSet<QString> keys; // a long stored list is read in one pass
    if (pathsText && !pathsText->isEmpty()) {
        const QStringList paths = pathsText->split(Separator, Qt::KeepEmptyParts);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // The Pictures folder is written as a blank path (" ") or, by the
            // album, as its own path: either reads back under its own key, so
            // the list of switched-off folders, which names it by that key,
            // still finds it. A second one keeps its place as a plain path.
            const bool blank = !paths[i].isEmpty() && paths[i].trimmed().isEmpty();
            const bool pictures = blank || (!picturesPath.trimmed().isEmpty() && paths[i] == picturesPath);
            const QString key = pictures && !keys.contains(DefaultFolderKey) ? DefaultFolderKey
                                                                             : PathKeyPrefix + QString::number(i + 1);
            keys.insert(key);
            map.append(key, paths[i]);
        }
    }
    if (tokensText && !tokensText->trimmed().isEmpty()) {
        // A token repeated in the text (never written so) keeps its first place.
        for (const QString& token : tokensText->split(Separator, Qt::KeepEmptyParts))
            if (!keys.contains(token)) {
                keys.insert(token);
                map.append(token, std::nullopt);
            }
    }
    return map;
}

FolderMapTexts WriteFolderMap(const FolderMap& map) {
    QStringList paths, tokens;
    for (const auto& [key, value] : map) {
        if (value) {
            RefuseSeparator(*value, QStringLiteral("folder path"));
            paths << *value;
        } else {
            RefuseSeparator(key, QStringLiteral("folder token"));
            tokens << key;
        }
    }
    FolderMapTexts texts;
    if (!paths.isEmpty()) texts.Paths = paths.join(Separator);
    if (!tokens.isEmpty()) texts.Tokens = tokens.join(Separator);
    return texts;
}

QString FolderId(const QString& key, const std::optional<QString>& value) {
    if (!key.isEmpty() && (key == DefaultFolderKey || !key.startsWith(PathKeyPrefix))) return key;
    return value.value_or(QString());
}

QStringList ReadFolderIds(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return {};
    return text->split(Separator, Qt::KeepEmptyParts);
}

std::optional<QString> WriteFolderIds(const QStringList& ids) {
    if (ids.isEmpty()) return std::nullopt;
    for (const QString& id : ids) RefuseSeparator(id, QStringLiteral("folder id"));
    return ids.join(Separator);
}

QStringList FolderIds(const QString& key, const std::optional<QString>& value) {
    QStringList ids{FolderId(key, value)};
    // Earlier releases named the Pictures folder by the path it was stored with.
    if (key == DefaultFolderKey && value && !value->trimmed().isEmpty()) ids << *value;
    return ids;
}

FolderMap ActiveFolders(const FolderMap& map, const QStringList& disabledIds) {
    const QSet<QString> disabled(disabledIds.begin(), disabledIds.end());
    FolderMap active;
    for (const auto& [key, value] : map) {
        const bool isPathEntry = key.isEmpty() || (key != DefaultFolderKey && key.startsWith(PathKeyPrefix));
        // A path entry without path has no id: nothing can switch it off.
        if (isPathEntry && !value) {
            active.append(key, value);
            continue;
        }
        const QStringList ids = FolderIds(key, value);
        if (std::none_of(ids.begin(), ids.end(), [&](const QString& id) { return disabled.contains(id); }))
            active.append(key, value);
    }
    return active;
}

FolderMapEntry DefaultFolderMapEntry() { return {DefaultFolderKey, std::nullopt}; }

std::optional<QString> NormalizedAutoSaveText(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString mended = *text;
    mended.replace(QStringLiteral("$v2-$v1"), QStringLiteral("$v1"));
    if (mended == DefaultFolderKey) return std::nullopt;
    return mended;
}

FolderMapEntry ReadAutoSaveFolder(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return DefaultFolderMapEntry();
    const auto mended = NormalizedAutoSaveText(text);
    if (!mended) return DefaultFolderMapEntry();
    if (mended->startsWith(TokenTextPrefix)) return {mended->mid(TokenTextPrefix.size()), std::nullopt};
    return {PathKeyPrefix + QStringLiteral("1"), *mended};
}

std::optional<QString> WriteAutoSaveFolder(const FolderMapEntry& entry) {
    const auto& [key, path] = entry;
    if (path) return *path;
    if (key.contains(QStringLiteral("$v1"))) return std::nullopt;
    if (key.trimmed().isEmpty())
        throw ArgumentException(QStringLiteral("An auto-save folder without a path needs its access token."),
                                QStringLiteral("value"));
    return TokenTextPrefix + key;
}

QString ColorText(const QColor& color) {
    return QStringLiteral("#%1%2%3%4")
        .arg(color.alpha(), 2, 16, QLatin1Char('0'))
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString ThicknessText(const Platform::Thickness& t) {
    for (double v : {t.Left, t.Top, t.Right, t.Bottom})
        if (!std::isfinite(v))
            throw ArgumentException(QStringLiteral("A margin must be a finite number."), QStringLiteral("value"));
    return QStringLiteral("%1|%2|%3|%4")
        .arg(InvariantNumber(t.Left), InvariantNumber(t.Top), InvariantNumber(t.Right), InvariantNumber(t.Bottom));
}

namespace {
double ReadMargin(const QString& part) {
    // Group separators are never written: "1,125" is a decimal comma, not 1125.
    QLocale invariant = QLocale::c();
    invariant.setNumberOptions(QLocale::RejectGroupSeparator);
    const QString text = part.trimmed();
    bool ok = false;
    double value = invariant.toDouble(text, &ok);
    if (!ok && text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.'))) {
        QString dotted = text;
        value = invariant.toDouble(dotted.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    }
    if (!ok || !std::isfinite(value))
        throw FormatException(QStringLiteral("The stored margin %1 is not a number.").arg(Platform::QuotedExcerpt(part)));
    return value;
}
} // namespace

Platform::Thickness ReadThickness(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() != 4) return {};
    return {ReadMargin(parts[0]), ReadMargin(parts[1]), ReadMargin(parts[2]), ReadMargin(parts[3])};
}

QString FontWeightText(const Platform::FontWeight& weight) { return QString::number(weight.Weight); }

QString FontStyleText(Platform::FontStyle style) {
    switch (style) {
    case Platform::FontStyle::Oblique: return QStringLiteral("Oblique");
    case Platform::FontStyle::Italic: return QStringLiteral("Italic");
    default: return QStringLiteral("Normal");
    }
}

Platform::FontStyle ReadFontStyle(const QString& text) {
    if (text == QLatin1String("Italic")) return Platform::FontStyle::Italic;
    if (text == QLatin1String("Oblique")) return Platform::FontStyle::Oblique;
    return Platform::FontStyle::Normal;
}

QString StoredText(const Platform::SettingsValue& value) {
    using Platform::SettingsValueType;
    switch (value.type()) {
    case SettingsValueType::String: return value.toString();
    case SettingsValueType::Double: return InvariantNumber(value.toDouble());
    default: return value.displayText();
    }
}

} // namespace Quorvel::BrightmereApp::Data::Containers::Encodings
