#pragma once
#include <QString>
#include <QUuid>

namespace Quorvel::BrightmereApp::Models {

// A reference to an existing support ticket, as a support link names it.
class TicketItem {
public:
    TicketItem() = default;
    // Each text that is no GUID leaves its part all-zero; never fails.
    TicketItem(const QString& id, const QString& key);

    QUuid Id() const { return id_; }
    QUuid Key() const { return key_; }

    // 32 hex digits plain, grouped 8-4-4-4-12 (optionally in braces or
    // parentheses), or the braced form of hexadecimal fields
    // {0x…,0x…,0x…,{0x…,…}}; anything else gives the null GUID.
    static QUuid ParseGuid(const QString& text);

private:
    QUuid id_;
    QUuid key_;
};

} // namespace Quorvel::BrightmereApp::Models
