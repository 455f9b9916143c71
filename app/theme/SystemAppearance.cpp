/*
 * Follows the desktop's colour scheme and contrast over the session bus. The constructor
 * subscribes to changes and sends three asynchronous reads; replies and later signals both go
 * through Unwrap into Apply, which updates the cached state and emits only on a real change. Until
 * the replies arrive the getters return the defaults, and read() tells when the last of them has
 * been handled.
 */
#include "app/theme/SystemAppearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace Quorvel::BrightmereApp::Themes {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kContrast = QStringLiteral("contrast");
const QString kGnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kHighContrast = QStringLiteral("high-contrast");

// Older portals answer Read with the value wrapped twice.
QVariant Unwrap(QVariant value) {
    // Each pass removes one layer. A number 1 wrapped twice takes two passes and the third stops
    // at the plain value; the bound keeps odd nesting from looping on.
    for (int i = 0; i < 3; ++i) {
        if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        else if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
            // A value that is still in marshalled form has to be streamed out before its content
            // can be reached.
            QDBusVariant inner;
            value.value<QDBusArgument>() >> inner;
            value = inner.variant();
        } else
            break;
    }
    return value;
}
} // namespace

SystemAppearance* SystemAppearance::Instance() {
    static SystemAppearance* instance = new SystemAppearance(); // lives as long as the process
    return instance;
}

SystemAppearance::SystemAppearance() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus no read is started: pending_ stays 0, so IsRead is true at once and read() is
    // never emitted.
    if (!bus.isConnected()) return;
    // Subscribing before reading means a change made while the reads are under way is not missed.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(OnSettingChanged(QDBusMessage)));
    ReadSetting(kAppearance, kColorScheme);
    ReadSetting(kAppearance, kContrast);
    ReadSetting(kGnomeA11y, kHighContrast);
}

QString SystemAppearance::HighContrastScheme() const {
    if (!highContrast_) return {};
    return prefersDark_ ? QStringLiteral("High Contrast Black") : QStringLiteral("High Contrast White");
}

void SystemAppearance::ReadSetting(const QString& nameSpace, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << nameSpace << key;
    // Watchers report through the event loop, so the constructor raises the count to 3 before any
    // reply can lower it.
    ++pending_;
    // The call gives up after 2000 ms and then finishes with an error, so a silent portal cannot
    // keep the count above 0.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, nameSpace, key] {
        watcher->deleteLater();
        QDBusPendingReply<QDBusVariant> reply = *watcher;
        // A missing portal or setting leaves the default.
        if (!reply.isError()) Apply(nameSpace, key, Unwrap(reply.argumentAt(0)));
        // Counts failed replies too, and comes after Apply so that listeners of read() find the
        // final values.
        if (--pending_ == 0) Q_EMIT read();
    });
}

void SystemAppearance::OnSettingChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() != 3) return; // not the portal's signal
    Apply(args.at(0).toString(), args.at(1).toString(), Unwrap(args.at(2)));
}

void SystemAppearance::Apply(const QString& nameSpace, const QString& key, const QVariant& value) {
    if (nameSpace == kAppearance && key == kColorScheme) {
        // 0 no preference, 1 prefer dark, 2 prefer light.
        SetPrefersDark(value.toUInt() == 1);
    } else if (nameSpace == kAppearance && key == kContrast) {
        // Each source keeps its own flag because either one is enough: with contrast at 1,
        // switching GNOME's setting on and off again leaves high contrast on.
        portalContrast_ = value.toUInt() == 1;
        SetHighContrast(portalContrast_ || gnomeHighContrast_);
    } else if (nameSpace == kGnomeA11y && key == kHighContrast) {
        gnomeHighContrast_ = value.toBool();
        SetHighContrast(portalContrast_ || gnomeHighContrast_);
    }
}

void SystemAppearance::SetPrefersDark(bool dark) {
    if (prefersDark_ == dark) return;
    prefersDark_ = dark;
    Q_EMIT colorSchemeChanged();
    // HighContrastScheme depends on both flags, so its listeners need a signal although high
    // contrast itself stayed on.
    if (highContrast_) Q_EMIT highContrastChanged(); // the scheme's name follows
}

void SystemAppearance::SetHighContrast(bool on) {
    if (highContrast_ == on) return;
    highContrast_ = on;
    Q_EMIT highContrastChanged();
}

} // namespace Quorvel::BrightmereApp::Themes
