/*
 * Starts the running test program a second time with a filter for one test and exchanges lines
 * with it over pipes. All output collects in one buffer, and an offset marks how far lines were
 * handed out, so reading lines and judging the result work on the same bytes. Passed closes the
 * child's input, so lines must be written before it.
 */
#include "tests/support/TestChild.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace Brightmere::Test {

namespace {
constexpr int kSilenceMs = 60000; // a bound for a stuck child, not a measure
}

TestChild::TestChild(const QString& testName, const QMap<QString, QString>& environment) {
    // QProcess replaces the whole environment with the one it is given, so the additions go on top
    // of a copy of the parent's.
    if (!environment.isEmpty()) {
        auto env = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.begin(); it != environment.end(); ++it) env.insert(it.key(), it.value());
        process_.setProcessEnvironment(env);
    }
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_also_run_disabled_tests")});
}

TestChild::~TestChild() {
    if (process_.state() != QProcess::NotRunning) Kill();
}

std::optional<QByteArray> TestChild::NextLine() {
    if (!process_.waitForStarted(kSilenceMs)) return std::nullopt;
    for (;;) {
        output_ += process_.readAllStandardOutput();
        // With "ab\ncd" buffered and scanned_ at 0, end is 2: "ab" is returned and scanned_
        // becomes 3. The unfinished "cd" stays for a later round.
        if (const qsizetype end = output_.indexOf('\n', scanned_); end >= 0) {
            QByteArray got = output_.mid(scanned_, end - scanned_).trimmed();
            scanned_ = end + 1;
            return got;
        }
        if (!process_.waitForReadyRead(kSilenceMs)) return std::nullopt;
    }
}

bool TestChild::WaitForLine(const QByteArray& line) {
    for (auto got = NextLine(); got; got = NextLine())
        if (*got == line) return true;
    return false;
}

void TestChild::WriteLine(const QByteArray& line) {
    process_.write(line + '\n');
    process_.waitForBytesWritten(kSilenceMs);
}

bool TestChild::Finished() {
    // An end already seen counts: waitForFinished gives false for it.
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(kSilenceMs);
}

bool TestChild::Passed() {
    // A child that reads its input to the end would otherwise wait on while the parent waits for
    // it.
    process_.closeWriteChannel();
    const bool finished = Finished();
    output_ += process_.readAllStandardOutput();
    // A filter that matches no test also exits with 0, so the summary must name one passed test.
    return finished && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0 &&
           output_.contains("[  PASSED  ] 1 test");
}

void TestChild::Kill() {
    process_.kill();
    process_.waitForFinished(kSilenceMs);
}

} // namespace Brightmere::Test
