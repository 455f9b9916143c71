#pragma once
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <optional>

namespace Brightmere::Test {

// One test of this test program (a DISABLED_ one, so that only a parent
// starts it) run as a second process with this process's environment plus
// `environment`, spoken to line by line over its standard input and output.
// Killed when dropped.
class TestChild {
public:
    explicit TestChild(const QString& testName, const QMap<QString, QString>& environment = {});
    ~TestChild();
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    // The child's next output line, trimmed; none when the child ended (or
    // fell silent for a minute) first.
    std::optional<QByteArray> NextLine();
    // Reads the child's output until a line equal to `line`; false when the
    // child ended (or fell silent for a minute) first.
    bool WaitForLine(const QByteArray& line);
    void WriteLine(const QByteArray& line);
    // Waits for the child's end; true when its test passed.
    bool Passed();
    // Waits for the child's end, whatever its result.
    bool Finished();
    void Kill();
    // Everything read from the child so far.
    const QByteArray& Output() const { return output_; }

private:
    QProcess process_;
    QByteArray output_;
    qsizetype scanned_ = 0;
};

} // namespace Brightmere::Test
