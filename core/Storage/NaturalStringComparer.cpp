/*
 * Compares two names by the platform's collation, with digits as numbers and case counting; a null
 * name ties with everything.
 */
#include "core/Storage/NaturalStringComparer.h"

#include "platform/Storage/Collation.h"

namespace Quorvel::BrightmereApp::Core::Storage {

int NaturalStringComparer::Compare(const QString& x, const QString& y) {
    if (x.isNull() || y.isNull()) return 0;
    return Platform::Storage::Compare(x, y, {.digitsAsNumbers = true, .ignoreCase = false});
}

} // namespace Quorvel::BrightmereApp::Core::Storage
