#pragma once
#include <QMetaType>
#include <QString>
#include <QUuid>

namespace Quorvel::BrightmereApp::Dialogs {

// A reference to an existing support ticket: its id and access key. A ticket
// that came from a support link opened from outside is marked so: nothing
// may be posted into it before the user has seen whose ticket it is and
// agreed.
class TicketItem {
    Q_GADGET
    Q_PROPERTY(QUuid id READ Id CONSTANT)
    Q_PROPERTY(QUuid key READ Key CONSTANT)
    Q_PROPERTY(bool fromLink READ FromLink CONSTANT)
public:
    TicketItem() = default;
    // Each text is read as a GUID (32 hexadecimal digits, plain or grouped
    // 8-4-4-4-12, the grouped form optionally in braces or parentheses, or
    // the braced form of hexadecimal fields); what does not read, a missing
    // text included, stays all-zero. Never fails.
    TicketItem(const QString& id, const QString& key, bool fromLink = false);

    QUuid Id() const { return id_; }
    QUuid Key() const { return key_; }
    bool FromLink() const { return fromLink_; }

    // The text as a GUID, all-zero when it does not read.
    static QUuid ParseGuid(const QString& text);

    friend bool operator==(const TicketItem&, const TicketItem&) = default;

private:
    QUuid id_;
    QUuid key_;
    bool fromLink_ = false;
};

} // namespace Quorvel::BrightmereApp::Dialogs

Q_DECLARE_METATYPE(Quorvel::BrightmereApp::Dialogs::TicketItem)
