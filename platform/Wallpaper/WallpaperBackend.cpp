/*
 * Decides which wallpaper backend serves the session and lets the desktop portal stand in for the
 * Plasma and xfconf ones. ChooseBackend() collects two texts, the forced name from the local
 * settings and the desktop list from the environment, and passes them to the two-argument
 * overload, which decides from those texts alone. A forced name wins, then the desktop list, then
 * the portal. WithPortalBackend probes the desktop's own service again on every call, so a service
 * that starts or stops later changes the route without a new choice.
 */
#include "platform/Wallpaper/WallpaperBackend.h"

#include "platform/AppData/ApplicationData.h"
#include "platform/Wallpaper/GSettingsBackend.h"
#include "platform/Wallpaper/PlasmaBackend.h"
#include "platform/Wallpaper/PortalBackend.h"
#include "platform/Wallpaper/XfconfBackend.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

Q_LOGGING_CATEGORY(lcWallpaper, "brightmere.platform.wallpaper")

bool IWallpaperBackend::ShowsTarget(WallpaperTarget) const { return true; }

// Both texts go in with one arg call, so a "%2" inside a backend name would not be taken for a
// placeholder.
QString IWallpaperBackend::WhyUnsupported(WallpaperTarget target) {
    return QStringLiteral("the wallpaper backend \"%1\" cannot set the %2").arg(Name(), TargetName(target));
}

namespace {

// A desktop's own service first; while it is missing, the portal.
class WithPortalBackend final : public IWallpaperBackend {
public:
    explicit WithPortalBackend(std::unique_ptr<IWallpaperBackend> own) : own_(std::move(own)) {}
    QString Name() const override { return own_->Name(); }
    bool ShowsTarget(WallpaperTarget target) const override { return own_->ShowsTarget(target); }
    // The portal is probed only after the desktop's own service said no.
    bool IsSupported(WallpaperTarget target) override {
        return own_->IsSupported(target) || (UsesPortal(target) && portal_.IsSupported(target));
    }
    QCoro::Task<bool> Set(WallpaperTarget target, QString file) override {
        // A target the portal may not serve still goes to the own backend, whose answer stands:
        // the lock screen under xfconf ends in XfconfBackend::Set, which returns false. Once the
        // own backend is asked, its refusal is final and the portal is not tried after it.
        if (own_->IsSupported(target) || !UsesPortal(target)) {
            auto set = own_->Set(target, file);
            co_return co_await std::move(set);
        }
        qCInfo(lcWallpaper).noquote() << own_->WhyUnsupported(target) + QStringLiteral("; the desktop portal is asked");
        auto set = portal_.Set(target, file);
        co_return co_await std::move(set);
    }
    QString WhyUnsupported(WallpaperTarget target) override {
        QString why = own_->WhyUnsupported(target);
        if (UsesPortal(target)) why += QStringLiteral(", and ") + portal_.WhyUnsupported(target);
        return why;
    }

private:
    // Only the desktop background: the lock screens of these desktops are
    // their own (a file the locker reads) or none.
    bool UsesPortal(WallpaperTarget target) const {
        return target == WallpaperTarget::Background && own_->ShowsTarget(target);
    }
    // Must not be null, since the methods call through it without a check.
    std::unique_ptr<IWallpaperBackend> own_;
    PortalBackend portal_;
};

const QString kSettingsContainer = QStringLiteral("Wallpaper");
const QString kBackendKey = QStringLiteral("Backend");

// Expects upper-case names and returns null when none fits. The whole list is searched for
// Cinnamon and MATE before GNOME is considered, so "GNOME:MATE" gives the MATE family although
// GNOME stands first.
std::unique_ptr<IWallpaperBackend> GSettingsFor(const QStringList& desktops) {
    using Family = GSettingsBackend::Family;
    for (const QString& desktop : desktops) {
        if (desktop == QLatin1String("X-CINNAMON") || desktop == QLatin1String("CINNAMON"))
            return std::make_unique<GSettingsBackend>(Family::Cinnamon);
        if (desktop == QLatin1String("MATE")) return std::make_unique<GSettingsBackend>(Family::Mate);
    }
    for (const QString& desktop : desktops)
        if (desktop == QLatin1String("GNOME") || desktop == QLatin1String("BUDGIE") ||
            desktop == QLatin1String("UNITY"))
            return std::make_unique<GSettingsBackend>(Family::Gnome);
    return nullptr;
}

} // namespace

std::unique_ptr<IWallpaperBackend> ChooseBackend(const QString& forced, const QString& currentDesktop) {
    // XDG_CURRENT_DESKTOP is a list, most specific first ("ubuntu:GNOME").
    const QStringList desktops = currentDesktop.toUpper().split(u':', Qt::SkipEmptyParts);
    const QString force = forced.trimmed().toLower();
    // Forcing gsettings fixes only the kind of backend; the family still follows the desktop list.
    // With "KDE" no family matches, and the GNOME one is used.
    if (force == QLatin1String("gsettings")) {
        if (auto chosen = GSettingsFor(desktops)) return chosen;
        return std::make_unique<GSettingsBackend>(GSettingsBackend::Family::Gnome);
    }
    if (force == QLatin1String("plasma")) return std::make_unique<WithPortalBackend>(std::make_unique<PlasmaBackend>());
    if (force == QLatin1String("xfconf")) return std::make_unique<WithPortalBackend>(std::make_unique<XfconfBackend>());
    if (force == QLatin1String("portal")) return std::make_unique<PortalBackend>();
    // An unknown name is no failure: after the warning the choice goes on as if nothing had been
    // forced.
    if (!force.isEmpty()) qCWarning(lcWallpaper) << "Unknown wallpaper backend" << forced << "- choosing by desktop";

    // The gsettings families are tested before KDE and XFCE, so a list naming both "GNOME" and
    // "XFCE" gets gsettings.
    if (auto chosen = GSettingsFor(desktops)) return chosen;
    if (desktops.contains(QLatin1String("KDE")))
        return std::make_unique<WithPortalBackend>(std::make_unique<PlasmaBackend>());
    if (desktops.contains(QLatin1String("XFCE")))
        return std::make_unique<WithPortalBackend>(std::make_unique<XfconfBackend>());
    return std::make_unique<PortalBackend>();
}

std::unique_ptr<IWallpaperBackend> ChooseBackend() {
    QString forced;
    try {
        const auto value = AppData::ApplicationData::Current().LocalSettings().Lookup(kSettingsContainer, kBackendKey);
        // A missing value or one of another type leaves the text empty, which means no forced
        // backend.
        if (value && value->type() == SettingsValueType::String) forced = value->toString();
    } catch (const std::exception& e) {
        // Without the settings the desktop still decides.
        qCWarning(lcWallpaper) << "Cannot read the wallpaper backend setting:" << e.what();
    }
    // An unset variable reads as an empty text; the list is then empty too, and without a forced
    // name the portal is chosen.
    return ChooseBackend(forced, qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
