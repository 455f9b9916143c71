#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <deque>

namespace Quorvel::BrightmereApp::Platform::AppData {

class ApplicationData;

// Lives on the main thread: delivers DataChanged there, sends and receives the
// session-bus signal, and watches the roaming database for outside changes.
class DataChangedRelay : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/com/quorvel/Brightmere/ApplicationData";
    static constexpr const char* kInterface = "com.quorvel.Brightmere.ApplicationData";
    static constexpr const char* kSignal = "DataChanged";

    DataChangedRelay(ApplicationData& owner, QString roamingPath);
    ~DataChangedRelay() override;
    // Connects to the bus and starts watching; runs on the relay's thread.
    void Start();
    // Delivers DataChanged on the relay's thread.
    void Post();
    // Sends the bus signal to the other processes; from any thread.
    void Broadcast();

private Q_SLOTS:
    // `origin` names the sending process, `id` the signal: a copy passed on
    // by another process (the task host) is delivered once. Only the
    // program's own processes are heard.
    void OnBusSignal(const QString& origin, const QString& id, const QDBusMessage& message);

private:
    void SchedulePoll();
    void Poll();
    void Watch();

    ApplicationData& owner_;
    QString roamingPath_;
    QString origin_;
    // A session-bus connection of its own, opened on the bus of the moment.
    QDBusConnection bus_;
    QFileSystemWatcher* watcher_ = nullptr;
    bool pollPending_ = false;
    std::deque<QString> seen_; // ids of the last signals delivered
};

} // namespace Quorvel::BrightmereApp::Platform::AppData
