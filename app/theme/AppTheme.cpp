#include "app/theme/AppTheme.h"

#include "data/Settings.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Themes {

using Data::Enums::ApplicationTheme;

ElementTheme ToElementTheme(ApplicationTheme theme) {
    switch (theme) {
    case ApplicationTheme::Light:
        return ElementTheme::Light;
    case ApplicationTheme::Dark:
        return ElementTheme::Dark;
    case ApplicationTheme::Default:
        return ElementTheme::Default;
    }
    throw Platform::NotSupportedException(QString::number(static_cast<int>(theme)));
}

ApplicationTheme StoredApplicationTheme() {
    // A stored number that names no theme reads as Default, reported once, by the settings themselves.
    return Data::Settings::GeneralSettingsContainer()->ApplicationTheme();
}

} // namespace Quorvel::BrightmereApp::Themes
