/*
 * Reads the two texts of a ticket reference as GUIDs. ParseGuid trims its text and tries the
 * plain, the grouped and the hexadecimal-fields form in that order. Whichever form fits is reduced
 * to 32 bare hex digits, and FromHex makes the QUuid from those. A text that fits no form gives
 * the null GUID, so the result does not tell a malformed text from an empty one.
 */
#include "app/dialogs/FeedbackTicketItem.h"

#include <QRegularExpression>

namespace Quorvel::BrightmereApp::Models {

namespace {

// Does not check its input: callers pass exactly 32 hex digits, which their patterns and padding
// have already ensured.
QUuid FromHex(const QString& hex32) {
    // QUuid reads the grouped form; build it from the 32 digits.
    const QString grouped = hex32.mid(0, 8) + u'-' + hex32.mid(8, 4) + u'-' + hex32.mid(12, 4) + u'-' +
                            hex32.mid(16, 4) + u'-' + hex32.mid(20, 12);
    return QUuid::fromString(grouped);
}

// One field of the hexadecimal-fields form: "0x" and 1 to `digits` hex digits.
bool Field(const QString& text, int digits, QString& out) {
    static const QRegularExpression hex(QStringLiteral("^0[xX]([0-9a-fA-F]+)$"));
    const auto match = hex.match(text.trimmed());
    // The capture leaves out the "0x", so the limit counts digits alone. A failed field leaves
    // `out` as it was.
    if (!match.hasMatch() || match.captured(1).size() > digits) return false;
    // Padding keeps the later digits in their places: "0x1F" read with 4 digits appends "001F".
    out += match.captured(1).rightJustified(digits, u'0');
    return true;
}

} // namespace

TicketItem::TicketItem(const QString& id, const QString& key) : id_(ParseGuid(id)), key_(ParseGuid(key)) {}

QUuid TicketItem::ParseGuid(const QString& input) {
    const QString text = input.trimmed();
    if (text.isEmpty()) return {};
    static const QRegularExpression plain(QStringLiteral("^[0-9a-fA-F]{32}$"));
    static const QRegularExpression grouped(
        QStringLiteral("^([{(]?)([0-9a-fA-F]{8})-([0-9a-fA-F]{4})-([0-9a-fA-F]{4})-([0-9a-fA-F]{4})-([0-9a-fA-F]{12})([})]?)$"));
    if (plain.match(text).hasMatch()) return FromHex(text);
    if (const auto m = grouped.match(text); m.hasMatch()) {
        // The pattern accepts either bracket independently of the other, so "{...)" gets this far
        // and has to be turned down here.
        const QString open = m.captured(1), close = m.captured(7);
        const bool paired = (open.isEmpty() && close.isEmpty()) || (open == QLatin1String("{") && close == QLatin1String("}")) ||
                            (open == QLatin1String("(") && close == QLatin1String(")"));
        if (!paired) return {};
        return FromHex(m.captured(2) + m.captured(3) + m.captured(4) + m.captured(5) + m.captured(6));
    }
    // {0xdddddddd,0xdddd,0xdddd,{0xdd,0xdd,0xdd,0xdd,0xdd,0xdd,0xdd,0xdd}}
    static const QRegularExpression fields(QStringLiteral("^\\{([^,{}]+),([^,{}]+),([^,{}]+),\\{([^{}]+)\\}\\}$"));
    // White space goes first, so the fields may be spaced out or spread over lines.
    const auto m = fields.match(QString(text).remove(QRegularExpression(QStringLiteral("\\s"))));
    if (!m.hasMatch()) return {};
    QString hex;
    // The widths add up to what FromHex needs: 8 + 4 + 4 digits here and 8 bytes of 2 below make
    // 32.
    if (!Field(m.captured(1), 8, hex) || !Field(m.captured(2), 4, hex) || !Field(m.captured(3), 4, hex)) return {};
    const QStringList bytes = m.captured(4).split(u',');
    if (bytes.size() != 8) return {};
    for (const QString& byte : bytes)
        if (!Field(byte, 2, hex)) return {};
    return FromHex(hex);
}

} // namespace Quorvel::BrightmereApp::Models
