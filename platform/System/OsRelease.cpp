/*
 * Reads the first os-release file that opens and parses it line by line into a hash. A file that
 * opens ends the search even if it yields no entries.
 */
#include "platform/System/OsRelease.h"

#include <QFile>
#include <QRegularExpression>

namespace Quorvel::BrightmereApp::Platform::System {

QHash<QString, QString> OsRelease::Read() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) return Parse(file.readAll());
    }
    return {};
}

QHash<QString, QString> OsRelease::Parse(const QByteArray& text) {
    static const QRegularExpression keyPattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QHash<QString, QString> result;
    for (const QString& rawLine : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines that start with it, which have no key.
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        if (!keyPattern.match(key).hasMatch()) continue;
        QString raw = line.mid(eq + 1).trimmed();
        QString value;
        // The size check keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (raw.size() >= 2 && raw.front() == QLatin1Char('"') && raw.back() == QLatin1Char('"')) {
            raw = raw.mid(1, raw.size() - 2);
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) ++i;
                value += raw[i];
            }
        } else if (raw.size() >= 2 && raw.front() == QLatin1Char('\'') && raw.back() == QLatin1Char('\'')) {
            value = raw.mid(1, raw.size() - 2);
        } else {
            value = raw;
        }
        // When a key is repeated, its last line wins.
        result.insert(key, value);
    }
    return result;
}

} // namespace Quorvel::BrightmereApp::Platform::System
