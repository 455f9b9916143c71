#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <condition_variable>
#include <mutex>

#include "tests/support/HttpFixtureServer.h"

// The daily archive and the Spotlight services on a loopback port, so the
// source pages' syncs stay on this machine. The services are down (503);
// the archive can hold its answers until the test lets them go, so the
// pages' busy state can be seen. Retries wait no real time.
class DailySourceServer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool holding READ holding WRITE setHolding NOTIFY holdingChanged)
public:
    explicit DailySourceServer(QObject* parent = nullptr);
    ~DailySourceServer() override;

    bool holding() const;
    // Off lets every held answer go.
    void setHolding(bool hold);
    // Archive requests that have arrived, answered or held.
    Q_INVOKABLE int archiveRequests() const;
    Q_INVOKABLE int heldRequests() const;

Q_SIGNALS:
    void holdingChanged();

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = false;
    int held_ = 0;
    Brightmere::Test::HttpFixtureServer server_;
};
