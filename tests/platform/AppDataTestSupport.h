#pragma once
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <functional>
#include <gtest/gtest.h>

#include "platform/AppData/ApplicationData.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"

namespace Brightmere::Test {

// Runs the event loop until `done` holds; false when it never did.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 15000) {
    return Brightmere::Test::WaitUntil(done, timeoutMs);
}

// Starts this test program again as a second process of the program, running
// the peer test case with the task written to $HOME/peer-task.txt. The peer
// inherits the temporary home and the bus address.
inline QProcess* StartPeer(QObject* parent, const QString& task) {
    // Replaced whole, so that a peer started just before never reads it half written.
    QSaveFile f(qEnvironmentVariable("HOME") + QStringLiteral("/peer-task.txt"));
    if (!f.open(QIODevice::WriteOnly)) return nullptr;
    f.write(task.toUtf8());
    if (!f.commit()) return nullptr;
    auto* p = new QProcess(parent);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AppDataPeer.DISABLED_Run"),
                                                       QStringLiteral("--gtest_also_run_disabled_tests")});
    return p;
}

inline bool FinishedWell(QProcess* p) {
    return p && p->waitForFinished(60000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
}

} // namespace Brightmere::Test
