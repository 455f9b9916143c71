/*
 * Edits KDE configuration text line by line and leaves the lines it does not set as they were. Set
 * joins the group's parts into one header, finds its first occurrence, and replaces the key there
 * or adds it. Repeated calls build on each other's result.
 */
#include "platform/Wallpaper/KdeConfigFile.h"

#include <QList>

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

namespace {

// KDE escapes a value's backslashes and line breaks.
QByteArray EscapeValue(const QString& value) {
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    // Blanks after the "=" are trimmed on reading, so a leading space is written as "\s": " a"
    // becomes "\sa".
    if (out.startsWith(' ')) out.replace(0, 1, "\\s");
    return out;
}

bool IsGroupLine(const QByteArray& line) { return line.trimmed().startsWith('['); }

} // namespace

void KdeConfigFile::Set(const QStringList& group, const QString& key, const QString& value) {
    QByteArray header;
    for (const QString& part : group) header += '[' + part.toUtf8() + ']';
    const QByteArray entry = key.toUtf8() + '=' + EscapeValue(value);

    QList<QByteArray> lines = text_.split('\n');
    // Splitting "a\n" gives "a" and an empty piece. Dropping that piece keeps the newline added at
    // the end from growing the text by a blank line on each call.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();

    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed() == header) {
            start = i;
            break;
        }
    if (start < 0) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines.append(QByteArray());
        lines.append(header);
        lines.append(entry);
    } else {
        qsizetype end = start + 1;
        while (end < lines.size() && !IsGroupLine(lines[end])) ++end;
        bool replaced = false;
        for (qsizetype i = start + 1; i < end; ++i) {
            const qsizetype eq = lines[i].indexOf('=');
            if (eq < 0) continue;
            // A localised or marked key ("Image[$e]") is another entry.
            if (lines[i].left(eq).trimmed() == key.toUtf8()) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // Steps back over blank lines so the entry joins its group: with "[A]", "x=1", "",
            // "[B]" the group ends at 3 and the entry goes in at 2.
            qsizetype at = end;
            while (at > start + 1 && lines[at - 1].trimmed().isEmpty()) --at;
            lines.insert(at, entry);
        }
    }
    text_ = lines.join('\n') + '\n';
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
