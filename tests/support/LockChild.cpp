#include "tests/support/LockChild.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace Brightmere::Test {

LockChild::LockChild(const QString& helperCase, const QMap<QString, QString>& environment) {
    auto env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it) env.insert(it.key(), it.value());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + helperCase});
    EXPECT_TRUE(process_.waitForStarted(30000));
}

LockChild::~LockChild() {
    if (process_.state() != QProcess::NotRunning) Kill();
}

QString LockChild::Answer() {
    for (;;) {
        const qsizetype at = output_.indexOf('\n');
        if (at >= 0) {
            const QString line = QString::fromUtf8(output_.left(at)).trimmed();
            output_.remove(0, at + 1);
            if (line.startsWith(QLatin1String("LOCK:"))) return line.mid(5);
            continue; // gtest's own lines
        }
        if (!process_.waitForReadyRead(30000)) return QStringLiteral("NO ANSWER");
        output_ += process_.readAllStandardOutput();
    }
}

void LockChild::Tell(const char* line) {
    process_.write(line);
    process_.write("\n");
    process_.waitForBytesWritten(30000);
}

void LockChild::Kill() {
    process_.kill();
    process_.waitForFinished(30000);
}

bool LockChild::Finished() { return process_.waitForFinished(30000); }

} // namespace Brightmere::Test
