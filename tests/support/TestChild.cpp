#include "tests/support/TestChild.h"

#include <QCoreApplication>

namespace Brightmere::Test {

namespace {
constexpr int kSilenceMs = 60000; // a bound for a stuck child, not a measure
}

TestChild::TestChild(const QString& testName) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_also_run_disabled_tests")});
}

TestChild::~TestChild() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kSilenceMs);
    }
}

bool TestChild::WaitForLine(const QByteArray& line) {
    if (!process_.waitForStarted(kSilenceMs)) return false;
    for (;;) {
        output_ += process_.readAllStandardOutput();
        for (qsizetype end = output_.indexOf('\n', scanned_); end >= 0; end = output_.indexOf('\n', scanned_)) {
            const QByteArray got = output_.mid(scanned_, end - scanned_).trimmed();
            scanned_ = end + 1;
            if (got == line) return true;
        }
        if (!process_.waitForReadyRead(kSilenceMs)) return false;
    }
}

void TestChild::WriteLine(const QByteArray& line) {
    process_.write(line + '\n');
    process_.waitForBytesWritten(kSilenceMs);
}

bool TestChild::Passed() {
    process_.closeWriteChannel();
    // An end already seen counts: waitForFinished gives false for it.
    const bool finished = process_.state() == QProcess::NotRunning || process_.waitForFinished(kSilenceMs);
    output_ += process_.readAllStandardOutput();
    return finished && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0 &&
           output_.contains("[  PASSED  ] 1 test");
}

} // namespace Brightmere::Test
