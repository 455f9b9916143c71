#include "app/shell/ShellStandIns.h"

#include <QHash>

#include "app/dialogs/TroubleshootingDialog.h"

namespace Quorvel::BrightmereApp::Shell::StandIns {

std::function<bool()> IsHighContrast;
std::function<void()> ShowTroubleshootingDialog = [] { Dialogs::TroubleshootingDialog::Open(); };

bool HighContrast() { return IsHighContrast && IsHighContrast(); }

QString IconNameOfGlyph(const QString& glyph) {
    static const QHash<QString, QString> names{
        {QStringLiteral("\uEB9F"), QStringLiteral("preferences-desktop-wallpaper-symbolic")},
        {QStringLiteral("\uEE3F"), QStringLiteral("system-lock-screen-symbolic")},
        {QStringLiteral("\uE74C"), QStringLiteral("image-x-generic-symbolic")},
        {QStringLiteral("\uE12B"), QStringLiteral("network-wireless-symbolic")},
        {QStringLiteral("\uE946"), QStringLiteral("help-about-symbolic")},
        {QStringLiteral("\uE209"), QStringLiteral("emblem-favorite-symbolic")},
        {QStringLiteral("\uE895"), QStringLiteral("software-update-available-symbolic")},
        {QStringLiteral("\uE7BA"), QStringLiteral("dialog-warning-symbolic")},
    };
    return names.value(glyph);
}

} // namespace Quorvel::BrightmereApp::Shell::StandIns
