#include "platform/TaskHost/RunLedger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <csignal>

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/TaskHost/StateFile.h"

Q_LOGGING_CATEGORY(lcTaskHostLedger, "brightmere.platform.taskhost.ledger")

namespace Quorvel::BrightmereApp::Platform::TaskHost {

RunLedger::RunLedger(QString path) : path_(std::move(path)) {}

QString RunLedger::DefaultPath() { return Paths::RuntimeDir() + QStringLiteral("/taskhost-runs.json"); }

qint64 RunLedger::StartTimeOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // The name in parentheses may hold blanks: count fields after its end.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0) return -1;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // Field 22 of the line is the start time; fields here start at field 3.
    if (fields.size() < 20) return -1;
    bool ok = false;
    const qint64 t = fields[19].toLongLong(&ok);
    return ok ? t : -1;
}

void RunLedger::Add(qint64 pid) {
    entries_.push_back({pid, StartTimeOf(pid)});
    Save();
}

void RunLedger::Remove(qint64 pid) {
    std::erase_if(entries_, [&](const Entry& e) { return e.pid == pid; });
    Save();
}

int RunLedger::EndLeftovers() {
    QFile file(path_);
    int killed = 0;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
            const qint64 pid = v.toObject().value(QStringLiteral("pid")).toInteger();
            const qint64 start = v.toObject().value(QStringLiteral("start")).toInteger();
            if (pid <= 1 || start < 0 || StartTimeOf(pid) != start) continue;
            qCWarning(lcTaskHostLedger) << "ending task process" << pid << "left by an earlier host";
            if (::kill(pid_t(pid), SIGKILL) == 0) ++killed;
        }
    }
    entries_.clear();
    Save();
    return killed;
}

void RunLedger::Save() const {
    QJsonArray list;
    for (const auto& e : entries_)
        list.append(QJsonObject{{QStringLiteral("pid"), e.pid}, {QStringLiteral("start"), e.startTime}});
    WriteStateFileOrWarn(path_, QJsonDocument(list), "the list of running tasks");
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
