#pragma once
#include <QString>

namespace Brightmere::Test {

// What a child test run printed, and whether it finished in time.
struct ChildRun {
    bool finished = false;
    QString output;
};

// Runs one test of this test program (a DISABLED_ one, so that only a parent
// starts it) again in a child process whose locale is `lang` alone: LANG set,
// LANGUAGE and every LC_ variable removed. Its standard output is collected.
ChildRun RunTestInLocale(const QString& lang, const QString& testName);

} // namespace Brightmere::Test
