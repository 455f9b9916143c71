/*
 * Starts the running test executable again with a cleaned environment and waits up to a minute for
 * it to end.
 */
#include "tests/support/LocaleChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace Brightmere::Test {

ChildRun RunTestInLocale(const QString& lang, const QString& testName) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables take precedence over LANG, so one left over from the parent would decide the
    // child's locale. keys() returns a copy, which makes removing entries inside the loop
    // possible.
    for (const QString& name : env.keys())
        if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE")) env.remove(name);
    env.insert(QStringLiteral("LANG"), lang);
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_also_run_disabled_tests")});
    ChildRun run;
    run.finished = child.waitForFinished(60000);
    run.output = QString::fromUtf8(child.readAllStandardOutput());
    return run;
}

} // namespace Brightmere::Test
