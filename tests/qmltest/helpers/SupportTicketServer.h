#pragma once
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <memory>

#include "tests/support/HttpFixtureServer.h"
#include "tests/support/NetworkManagerMock.h"

// The maker's support server on a loopback port, answering ticket reads with
// the answers recorded in a JSON fixture, on a wired network, so the about
// page's support entry and support links take their real road.
//
// The fixture: {"tickets": [{"name", "id", "key", "status", and "body" (a
// JSON answer) or "text" (an answer as it stands)}]}.
class SupportTicketServer : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SupportTicketServer(QObject* parent = nullptr);
    ~SupportTicketServer() override;

    // Routes every ticket of the fixture; the names of the tickets read, in
    // the fixture's order (empty when the fixture cannot be read).
    Q_INVOKABLE QStringList serve(const QUrl& fixture);
    // The reference a support link (or the program itself) holds for that ticket.
    Q_INVOKABLE QVariant ticket(const QString& name, bool fromLink) const;
    // Whether the program sees the internet now.
    Q_INVOKABLE bool online() const;
    // Reads of that ticket, and requests of any kind that wrote something.
    Q_INVOKABLE int readsOf(const QString& name) const;
    Q_INVOKABLE int writes() const;

private:
    struct Ticket {
        QString id, key;
    };
    Brightmere::Test::HttpFixtureServer server_;
    std::unique_ptr<Brightmere::Test::NetworkManagerMock> network_;
    std::map<QString, Ticket> tickets_;
};
