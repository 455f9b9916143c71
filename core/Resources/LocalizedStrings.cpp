/*
 * Looks up texts in tables parsed from embedded JSON and fills in their placeholders. The Get
 * overloads without a map name use "Resources"; those with arguments pass the text they find to
 * Format. The tables are built on first use and then shared, unchanged, for the rest of the run.
 */
#include "core/Resources/LocalizedStrings.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "core/Resources/StringTables.h"

namespace Quorvel::BrightmereApp::Core::Resources {

namespace {
using Table = QHash<QString, QString>;

const QHash<QString, Table>& Tables() {
    // A function-local static is initialized once, even when several threads arrive together.
    static const QHash<QString, Table> tables = [] {
        QHash<QString, Table> all;
        for (const auto& [map, text] : Generated::StringTables()) {
            Table& table = all[QString::fromUtf8(map)];
            // Parsing without exceptions turns broken JSON into a value that is no object. Its
            // table then stays empty, and the other maps still load.
            auto json = nlohmann::json::parse(text, nullptr, false);
            if (json.is_object())
                for (auto it = json.begin(); it != json.end(); ++it)
                    if (it.value().is_string())
                        table.insert(QString::fromStdString(it.key()),
                                     QString::fromStdString(it.value().get<std::string>()));
        }
        return all;
    }();
    return tables;
}

} // namespace

// In an English locale "{0}: {1:n2}" with "Total" and 3.5 gives "Total: 3.50". Inserted values are
// not scanned again, so braces inside an argument stay as they are.
QString LocalizedStrings::Format(const QString& pattern, const QVariantList& args) {
    // The doubled braces come first in the pattern, so "{{0}}" yields the literal "{0}" and not an
    // argument.
    static const QRegularExpression item(QStringLiteral("\\{\\{|\\}\\}|\\{(\\d+)(?::([^}]*))?\\}"));
    QString out;
    qsizetype last = 0;
    auto it = item.globalMatch(pattern);
    QLocale locale;
    while (it.hasNext()) {
        auto m = it.next();
        out += pattern.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        if (m.captured(0) == QLatin1String("{{")) {
            out += QLatin1Char('{');
            continue;
        }
        if (m.captured(0) == QLatin1String("}}")) {
            out += QLatin1Char('}');
            continue;
        }
        int index = m.captured(1).toInt();
        // last has already moved past the item, so a placeholder without an argument disappears
        // from the result.
        if (index >= args.size()) continue;
        const QVariant& v = args.at(index);
        QString format = m.captured(2);
        if (format.startsWith(QLatin1Char('n'), Qt::CaseInsensitive) && v.canConvert<double>()) {
            // A bare "n" means two places; "n0" gives none, so 1234.5 loses its fraction.
            int places = format.size() > 1 ? format.mid(1).toInt() : 2;
            out += locale.toString(v.toDouble(), 'f', places);
        } else if ((v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)) {
            // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
            out += locale.toString(v.toDouble(), 'g', 15);
        } else {
            out += v.toString();
        }
    }
    out += pattern.mid(last);
    return out;
}

QString LocalizedStrings::Get(const QString& key) { return Get(QStringLiteral("Resources"), key); }

// Arguments must come as a QVariantList. A plain QString in second place selects the overload
// below, which reads the first text as the map name.
QString LocalizedStrings::Get(const QString& key, const QVariantList& args) {
    return Get(QStringLiteral("Resources"), key, args);
}

QString LocalizedStrings::Get(const QString& resourceMap, const QString& key) {
    auto table = Tables().constFind(resourceMap);
    if (table == Tables().constEnd()) return {};
    return table->value(key);
}

// A missing text gives an empty pattern, so the result is empty and the arguments are lost.
QString LocalizedStrings::Get(const QString& resourceMap, const QString& key, const QVariantList& args) {
    return Format(Get(resourceMap, key), args);
}

} // namespace Quorvel::BrightmereApp::Core::Resources
