/*
 * Formats the build configuration's UTF-8 page template with the application's short version, in
 * the current string at the time of each call.
 */
#include "app/helpers/HelpPage.h"

#include "BuildConfig.h"
#include "core/Application.h"
#include "core/Resources/LocalizedStrings.h"

namespace Quorvel::BrightmereApp::Helpers {

QString FrequentlyAskedQuestionsAddress() {
    return Core::Resources::LocalizedStrings::Format(QString::fromUtf8(BuildConfig::HelpPage),
                                                     {Core::Application::ShortStoreVersion()});
}

} // namespace Quorvel::BrightmereApp::Helpers
