/*
 * Changes the dark and high-contrast settings that the portal reports and waits until
 * SystemAppearance shows them. All DesktopLook objects share one portal, and each puts the light,
 * normal-contrast look back when destroyed.
 */
#include "tests/qmltest/helpers/DesktopLook.h"

#include <memory>
#include <exception>

#include "app/theme/SystemAppearance.h"
#include "tests/qmltest/helpers/TestBus.h"
#include "tests/support/PortalSettings.h"
#include "tests/support/WaitUntil.h"

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kA11y = QStringLiteral("org.gnome.desktop.a11y.interface");

// One portal for the run: only one service owns its name on the bus.
Brightmere::Test::PortalSettings& Portal() {
    // Made on first use because it needs the bus of TestBus; later calls get the same object.
    static std::unique_ptr<Brightmere::Test::PortalSettings> portal;
    if (!portal)
        portal = std::make_unique<Brightmere::Test::PortalSettings>(
            Brightmere::Testing::TestBus::Bus(),
            std::vector<Brightmere::Test::PortalSettings::Value>{
                {kAppearance, QStringLiteral("color-scheme"), quint32(Brightmere::Test::PortalSettings::PreferLight)},
                {kA11y, QStringLiteral("high-contrast"), false}});
    return *portal;
}

} // namespace

DesktopLook::DesktopLook(QObject* parent) : QObject(parent) { Portal(); }

DesktopLook::~DesktopLook() {
    // An exception that leaves a destructor ends the program, so it is caught here.
    try {
        set(false, false);
    } catch (const std::exception&) {
        // The run's bus is already gone: nothing is left to put back.
    }
}

bool DesktopLook::set(bool dark, bool highContrast) {
    using Brightmere::Test::PortalSettings;
    Portal().Change(kAppearance, QStringLiteral("color-scheme"),
                    quint32(dark ? PortalSettings::PreferDark : PortalSettings::PreferLight));
    Portal().Change(kA11y, QStringLiteral("high-contrast"), highContrast);
    auto* system = Quorvel::BrightmereApp::Themes::SystemAppearance::Instance();
    // The changes travel over the bus and may arrive one after the other, so both values must
    // match before the wait succeeds.
    return Brightmere::Test::WaitUntil(
        [&] { return system->PrefersDark() == dark && system->IsHighContrast() == highContrast; });
}
