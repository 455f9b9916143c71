#include "app/theme/AppTheme.h"

#include <atomic>

#include "app/helpers/WindowLogging.h"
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
    static std::atomic<bool> reported{false};
    const ApplicationTheme stored = Data::Settings::GeneralSettingsContainer()->ApplicationTheme();
    switch (stored) {
    case ApplicationTheme::Light:
    case ApplicationTheme::Dark:
    case ApplicationTheme::Default:
        return stored;
    }
    if (!reported.exchange(true))
        qCWarning(Logging::Theme).noquote() << "The stored theme" << static_cast<int>(stored)
                                            << "is none of Light, Dark and Default; the system's theme is used.";
    return ApplicationTheme::Default;
}

} // namespace Quorvel::BrightmereApp::Themes
