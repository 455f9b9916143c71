/*
 * Sets the XFCE desktop background by writing to the xfconf service on the session bus. Set first
 * asks for the properties below "/backdrop", picks the image and style keys out of the answer,
 * then writes the styles and after them the images, one call at a time. It changes only keys that
 * are already there and creates none. Bus errors are logged and come back as false.
 */
#include "platform/Wallpaper/XfconfBackend.h"

#include <QCoroDBusPendingCall>
#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariantMap>

#include "platform/Wallpaper/BusNames.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

namespace {

// The limit holds for each call alone; Set waits for one call after another, so a whole change can
// take longer.
constexpr int kCallTimeoutMs = 10000;
const QString kBackdrop = QStringLiteral("/backdrop");
const QString kImageProperty = QStringLiteral("/last-image");
const QString kStyleProperty = QStringLiteral("/image-style");
constexpr int kStyleZoomed = 5; // the picture is already fitted to the display

QDBusMessage Method(const QString& name, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(XfconfBackend::Service),
                                                          QString::fromLatin1(XfconfBackend::Path),
                                                          QString::fromLatin1(XfconfBackend::Interface), name);
    message.setArguments(arguments);
    return message;
}

// Both parameters are taken by value, because the coroutine still uses them after it has been
// suspended.
QCoro::Task<bool> SetProperty(QString property, QVariant value) {
    // The value is wrapped in a QDBusVariant so that it travels as a D-Bus variant; a bare value
    // would be sent under its own type, and the call's signature would differ.
    QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(
        Method(QStringLiteral("SetProperty"),
               {QString::fromLatin1(XfconfBackend::Channel), property, QVariant::fromValue(QDBusVariant(value))}),
        kCallTimeoutMs);
    co_await call;
    if (call.isError()) qCWarning(lcWallpaper) << "xfconf refused" << property << call.error().message();
    co_return !call.isError();
}

} // namespace

bool XfconfBackend::IsSupported(WallpaperTarget target) {
    return target == WallpaperTarget::Background && IsServiceAvailable(QString::fromLatin1(Service));
}

QString XfconfBackend::WhyUnsupported(WallpaperTarget target) {
    if (!ShowsTarget(target)) return QStringLiteral("Xfce shows no lock-screen picture of its own");
    return QStringLiteral("the Xfce settings service %1 is not on the session bus").arg(QLatin1String(Service));
}

QCoro::Task<bool> XfconfBackend::Set(WallpaperTarget target, QString file) {
    // WithPortalBackend passes lock-screen requests on to this method, so the target has to be
    // tested here too.
    if (target != WallpaperTarget::Background) co_return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The answer maps full property paths to values; only the paths are used below.
    QDBusPendingReply<QVariantMap> all = bus.asyncCall(
        Method(QStringLiteral("GetAllProperties"), {QString::fromLatin1(Channel), kBackdrop}), kCallTimeoutMs);
    co_await all;
    if (all.isError()) {
        qCWarning(lcWallpaper) << "xfconf gave no backdrop properties:" << all.error().message();
        co_return false;
    }

    QStringList images, styles;
    const QVariantMap properties = all.value();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // The suffix begins with a slash, so just a last path part of exactly "last-image" counts,
        // under whatever monitor or workspace it stands.
        if (it.key().endsWith(kImageProperty)) images << it.key();
        else if (it.key().endsWith(kStyleProperty)) styles << it.key();
    }
    // The desktop writes one per monitor and workspace when it starts; with
    // none there is nothing the desktop would read.
    if (images.isEmpty()) {
        qCWarning(lcWallpaper) << "xfconf holds no backdrop image of any monitor";
        co_return false;
    }

    bool ok = true;
    // Styles are written before images, so that the zoomed style is already asked for when the
    // picture changes.
    for (const QString& style : styles) {
        auto step = SetProperty(style, kStyleZoomed);
        // The await stands left of "&&" so that it runs even after an earlier failure; turned
        // round, one refused property would skip the rest. A false result can therefore mean that
        // some monitors took the picture.
        ok = (co_await std::move(step)) && ok;
    }
    for (const QString& image : images) {
        auto step = SetProperty(image, file);
        ok = (co_await std::move(step)) && ok;
    }
    co_return ok;
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
