#include "tests/support/LockChild.h"

namespace Brightmere::Test {

QString LockChild::Answer() {
    for (auto line = NextLine(); line; line = NextLine())
        if (line->startsWith("LOCK:")) return QString::fromUtf8(line->mid(5)); // gtest's own lines skipped
    return QStringLiteral("NO ANSWER");
}

} // namespace Brightmere::Test
