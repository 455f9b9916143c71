#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Stands for the program's update driver on the pages' update road: raises
// what an installation announces, from a thread of its own as a driver does,
// and records the checks the pages ask for.
class UpdateDriverProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int forcedChecks READ forcedChecks NOTIFY forcedChecksChanged)
public:
    explicit UpdateDriverProbe(QObject* parent = nullptr);
    ~UpdateDriverProbe() override;

    // An installation's progress: its state number (Pending 0 … ErrorWiFiRequired 8),
    // bytes downloaded of the total, and the overall progress from 0 to 1.
    Q_INVOKABLE void progress(int state, double downloadedBytes, double totalBytes, double total, bool mandatory);
    Q_INVOKABLE void abort(bool mandatory);
    int forcedChecks() const { return forcedChecks_; }

Q_SIGNALS:
    void forcedChecksChanged();

private:
    int forcedChecks_ = 0;
};
