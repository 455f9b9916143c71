#pragma once
#include "tests/support/TestChild.h"

namespace Brightmere::Test {

// A child that holds or waits for a lock, told what to do by environment
// variables and by lines on its standard input, and answering with lines
// "LOCK:<word>" on its standard output.
class LockChild : public TestChild {
public:
    LockChild(const QString& helperCase, const QMap<QString, QString>& environment)
        : TestChild(helperCase, environment) {}

    // The next word the child says ("HELD", "TAKEN", …); "NO ANSWER" when it
    // says nothing more.
    QString Answer();
    void Tell(const char* line) { WriteLine(line); }
};

} // namespace Brightmere::Test
