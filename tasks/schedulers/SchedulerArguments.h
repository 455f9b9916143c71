#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "data/Enums/DataEnums.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

// A scheduler's constructor argument, refused with an ArgumentNullException
// naming the parameter when it is null.
template <typename Pointer>
Pointer ThrowIfNull(Pointer value, const char* paramName) {
    if (!value) throw Platform::ArgumentNullException(QString::fromLatin1(paramName));
    return value;
}

// Whether the desktop shows a picture of its own on a target; one it does not
// show (GNOME's lock screen) takes no part in the background runs, as if its
// source were not in use. Empty: every target is shown.
using TargetShownCheck = std::function<bool(Data::Enums::PersonalizationTarget)>;
// The session desktop's own answer.
TargetShownCheck DesktopTargetShown();
bool IsShown(const TargetShownCheck& check, Data::Enums::PersonalizationTarget target);

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
