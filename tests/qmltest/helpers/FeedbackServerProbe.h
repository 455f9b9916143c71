#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "tests/support/HttpFixtureServer.h"

// The maker's support server on a loopback port for the feedback dialog,
// and a way to open that dialog (with a support link's ticket, or without).
class FeedbackServerProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int requests READ requests NOTIFY requestsChanged)
public:
    explicit FeedbackServerProbe(QObject* parent = nullptr);
    ~FeedbackServerProbe() override;

    // The ticket the support link names; answers for reading it and adding to it.
    static inline const QString TicketId = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    static inline const QString TicketKey = QStringLiteral("9b2c1e7a-0d4f-4c55-8e21-7a6b5c4d3e2f");

    // Opens a new form, or the ticket of the support link when `withTicket`.
    Q_INVOKABLE void open(bool withTicket);
    // Requests that wrote something (a new ticket or a message).
    Q_INVOKABLE int writes() const;
    // The body of the last of them, as the server received it.
    Q_INVOKABLE QString lastWrite() const;
    int requests() const;

Q_SIGNALS:
    void requestsChanged();

private:
    Brightmere::Test::HttpFixtureServer server_;
};
