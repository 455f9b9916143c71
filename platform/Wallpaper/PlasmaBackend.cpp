/*
 * Sets the Plasma desktop picture by sending a script to the running shell, and the lock-screen
 * picture by editing the locker's configuration file. Set chooses between the two by target, so
 * the lock screen needs no shell on the bus. Both ways pass the picture as an encoded file URI.
 * The desktop way suspends until the shell answers, while the lock-screen way does its file work
 * directly on the calling thread.
 */
#include "platform/Wallpaper/PlasmaBackend.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QUrl>

#include "platform/Storage/AtomicFile.h"
#include "platform/Wallpaper/KdeConfigFile.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

namespace {

// The shell answers at once; a hung one must not hold the change for the
// bus's default 25 s.
constexpr int kCallTimeoutMs = 10000;

// A text as a script literal: JSON's quoting, plus the two line separators
// that older script engines end a literal at.
QString ScriptLiteral(const QString& text) {
    // A JSON document holds an array or an object at its top, so the text is wrapped in an array
    // and the brackets are cut off again: ["a"] becomes "a" with its quotes.
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    json = json.mid(1, json.size() - 2);
    json.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

bool ShellOnBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The interface pointer is tested before it is used, as it can be null without a connection.
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QString::fromLatin1(PlasmaBackend::Service)).value();
}

bool SetLockscreen(const QString& file) {
    const QString path = PlasmaBackend::LockscreenConfigPath();
    // Stays empty when there is no file yet, and the groups are then created from nothing.
    QByteArray text;
    if (QFile in(path); in.exists()) {
        // Stops when an existing file cannot be read; going on with empty text would replace the
        // user's other locker settings.
        if (!in.open(QIODevice::ReadOnly)) {
            qCWarning(lcWallpaper) << "Cannot read" << path;
            return false;
        }
        text = in.readAll();
    }
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    KdeConfigFile config(text);
    // The plugin is named as well as the picture, because the picture's group belongs to
    // org.kde.image and has no effect under another plugin.
    config.Set({QStringLiteral("Greeter")}, QStringLiteral("WallpaperPlugin"), QStringLiteral("org.kde.image"));
    const QStringList group{QStringLiteral("Greeter"), QStringLiteral("Wallpaper"), QStringLiteral("org.kde.image"),
                            QStringLiteral("General")};
    config.Set(group, QStringLiteral("Image"), uri);
    config.Set(group, QStringLiteral("PreviewImage"), uri);
    try {
        // On a fresh account the configuration directory may not exist yet, so it is made before
        // the write.
        QDir().mkpath(QFileInfo(path).absolutePath());
        Storage::WriteFileAtomically(path, config.Text());
    } catch (const std::exception& e) {
        qCWarning(lcWallpaper) << "Cannot write" << path << e.what();
        return false;
    }
    return true;
}

} // namespace

QString PlasmaBackend::LockscreenConfigPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kscreenlockerrc");
}

QString PlasmaBackend::DesktopScript(const QString& file) {
    // The literal brings its own quotes, so %1 stands bare in the script. The config group must be
    // selected before writeConfig, which writes into the current group of that desktop.
    return QStringLiteral("var image = %1;\n"
                          "var all = desktops();\n"
                          "for (var i = 0; i < all.length; i++) {\n"
                          "    var d = all[i];\n"
                          "    d.wallpaperPlugin = \"org.kde.image\";\n"
                          "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
                          "    d.writeConfig(\"Image\", image);\n"
                          "}\n")
        .arg(ScriptLiteral(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)));
}

bool PlasmaBackend::IsSupported(WallpaperTarget target) {
    // The locker shows its own picture whether or not the shell runs.
    if (target == WallpaperTarget::Lockscreen) return true;
    return ShellOnBus();
}

// The target does not matter here: IsSupported accepts the lock screen unconditionally, which
// leaves the absent shell as the reason.
QString PlasmaBackend::WhyUnsupported(WallpaperTarget) {
    return QStringLiteral("the Plasma shell %1 is not on the session bus").arg(QLatin1String(Service));
}

QCoro::Task<bool> PlasmaBackend::Set(WallpaperTarget target, QString file) {
    if (target == WallpaperTarget::Lockscreen) co_return SetLockscreen(file);
    // Checked again here, since the shell may have left the bus after an earlier IsSupported.
    if (!ShellOnBus()) co_return false;
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                       QString::fromLatin1(Interface), QStringLiteral("evaluateScript"));
    message.setArguments({DesktopScript(file)});
    // The call is asynchronous, so the awaiting thread's event loop keeps running. With no answer
    // after 10000 ms it ends as an error and takes the failure path below.
    QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(message, kCallTimeoutMs);
    co_await call;
    if (call.isError()) {
        // Also the answer when the user has locked the desktop's widgets.
        qCWarning(lcWallpaper) << "The Plasma shell refused the picture:" << call.error().message();
        co_return false;
    }
    co_return true;
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
