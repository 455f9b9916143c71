#pragma once
#include <QString>
#include <memory>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

// A scheduler's constructor argument, refused with an ArgumentNullException
// naming the parameter when it is null.
template <typename Pointer>
Pointer ThrowIfNull(Pointer value, const char* paramName) {
    if (!value) throw Platform::ArgumentNullException(QString::fromLatin1(paramName));
    return value;
}

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
