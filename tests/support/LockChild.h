#pragma once
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>

namespace Brightmere::Test {

// Another process of the program: this test program run again on one of its
// DISABLED_ helper cases (so that only a parent starts it), told what to do by
// environment variables and by lines on its standard input, and answering with
// lines "LOCK:<word>" on its standard output. Killed if still running at the end.
class LockChild {
public:
    LockChild(const QString& helperCase, const QMap<QString, QString>& environment);
    ~LockChild();
    LockChild(const LockChild&) = delete;
    LockChild& operator=(const LockChild&) = delete;

    // The next word the child says ("HELD", "TAKEN", …); "NO ANSWER" when it
    // says nothing more.
    QString Answer();
    void Tell(const char* line);
    void Kill();
    bool Finished();

private:
    QProcess process_;
    QByteArray output_;
};

} // namespace Brightmere::Test
