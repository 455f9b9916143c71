#include "app/services/AppLanguagesHelper.h"

#include <chrono>

#include "app/services/CurrentApp.h"
#include "app/helpers/ApplicationLanguages.h"
#include "app/helpers/GuiThreadHop.h"
#include "app/services/NavigationService.h"
#include "app/base/PageType.h"
#include "platform/Clock.h"

namespace Quorvel::BrightmereApp::Helpers {

QCoro::Task<> AppLanguagesHelper::SetPrimaryOverrideLanguage(QString language) {
    if (ApplicationLanguages::PrimaryLanguageOverride() == language) co_return;
    ApplicationLanguages::SetPrimaryLanguageOverride(language);
    // The texts are read from the string table at each use: nothing is cached to reset.
    auto wait = Platform::Delay::Wait(std::chrono::milliseconds(50));
    co_await wait;
    co_await ResumeOnGuiThread();
    if (auto* navigation = Services::CurrentApp::Navigation()) navigation->Reload(PageTypes::AboutPage);
}

} // namespace Quorvel::BrightmereApp::Helpers
