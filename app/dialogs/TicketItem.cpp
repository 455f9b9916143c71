/*
 * Reads a ticket's id and key as GUIDs and keeps them with the mark for its origin. ParseGuid
 * tells the forms apart step by step: 32 plain digits, then a bracketed or bare grouped text, with
 * braces around "0x" leading to ParseHexFields. Whatever fits none of them ends as the null GUID.
 */
#include "app/dialogs/TicketItem.h"

#include <QRegularExpression>

namespace Quorvel::BrightmereApp::Dialogs {

namespace {
// {0xXXXXXXXX,0xXXXX,0xXXXX,{0xXX,0xXX,0xXX,0xXX,0xXX,0xXX,0xXX,0xXX}}
QUuid ParseHexFields(const QString& text) {
    // The digit limits match the widths of the QUuid fields, so the number conversions cannot
    // overflow and the narrowing casts below lose nothing. Shorter fields count by value: 0x1F in
    // a four-digit place is 0x001F.
    static const QRegularExpression form(QStringLiteral(
        "^\\{0[xX]([0-9a-fA-F]{1,8}),0[xX]([0-9a-fA-F]{1,4}),0[xX]([0-9a-fA-F]{1,4}),"
        "\\{0[xX]([0-9a-fA-F]{1,2}),0[xX]([0-9a-fA-F]{1,2}),0[xX]([0-9a-fA-F]{1,2}),0[xX]([0-9a-fA-F]{1,2}),"
        "0[xX]([0-9a-fA-F]{1,2}),0[xX]([0-9a-fA-F]{1,2}),0[xX]([0-9a-fA-F]{1,2}),0[xX]([0-9a-fA-F]{1,2})\\}\\}$"));
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral("\\s")));
    const auto m = form.match(compact);
    if (!m.hasMatch()) return {};
    auto field = [&](int i) { return m.captured(i).toUInt(nullptr, 16); };
    return QUuid(field(1), ushort(field(2)), ushort(field(3)), uchar(field(4)), uchar(field(5)), uchar(field(6)),
                 uchar(field(7)), uchar(field(8)), uchar(field(9)), uchar(field(10)), uchar(field(11)));
}
} // namespace

TicketItem::TicketItem(const QString& id, const QString& key, bool fromLink)
    : id_(ParseGuid(id)), key_(ParseGuid(key)), fromLink_(fromLink) {}

QUuid TicketItem::ParseGuid(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[0-9a-fA-F]{32}$"));
    static const QRegularExpression grouped(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (plain.match(t).hasMatch()) {
        // Plain digits get the 8-4-4-4-12 dashes first, so that fromString is given the grouped
        // form.
        const QString d = t.mid(0, 8) + u'-' + t.mid(8, 4) + u'-' + t.mid(12, 4) + u'-' + t.mid(16, 4) + u'-' +
                          t.mid(20);
        return QUuid::fromString(d);
    }
    QString inner = t;
    // Only a matching pair is taken off. A text such as "{...)" keeps its brackets and then fails
    // the grouped pattern, which allows none.
    if ((t.startsWith(u'{') && t.endsWith(u'}')) || (t.startsWith(u'(') && t.endsWith(u')'))) {
        inner = t.mid(1, t.size() - 2);
        // Looks at the text inside the brace but passes on the whole of it, because the fields
        // pattern expects the outer braces too.
        if (t.startsWith(u'{') && inner.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            return ParseHexFields(t);
    }
    if (grouped.match(inner).hasMatch()) return QUuid::fromString(inner);
    return {};
}

} // namespace Quorvel::BrightmereApp::Dialogs
