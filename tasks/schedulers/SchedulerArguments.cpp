/*
 * Connects the schedulers to the personalization helper's answer on which targets the desktop
 * shows.
 */
#include "tasks/schedulers/SchedulerArguments.h"

#include "imaging/helpers/PersonalizationHelper.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

TargetShownCheck DesktopTargetShown() {
    return [](Data::Enums::PersonalizationTarget target) {
        return Imaging::Helpers::PersonalizationHelper::IsShownByDesktop(target);
    };
}

bool IsShown(const TargetShownCheck& check, Data::Enums::PersonalizationTarget target) {
    // The empty case is tested first because calling an empty std::function throws
    // std::bad_function_call.
    return !check || check(target);
}

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
