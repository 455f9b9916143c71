#include "platform/Wallpaper/PortalBackend.h"

#include <QCoroDBusPendingCall>
#include <QCoroDBusPendingReply>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QFile>
#include <QObject>
#include <QVariantMap>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/Storage/SecureRandom.h"
#include "platform/Wallpaper/BusNames.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

namespace {

constexpr int kCallTimeoutMs = 10000;
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The end of one request: the portal's answer code, or none when the time
// limit came first. The first of the two wins.
class RequestOutcome : public QObject {
    Q_OBJECT
public:
    std::optional<uint> response;
    bool done = false;

    void Finish(std::optional<uint> code) {
        if (done) return;
        done = true;
        response = code;
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();

public Q_SLOTS:
    void onResponse(uint code, const QVariantMap&) { Finish(code); }
};

// The Request object the portal makes for a token (its documented naming),
// so that its answer is listened for before the call is made.
QString RequestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService();
    if (sender.startsWith(u':')) sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

bool ListenTo(QDBusConnection& bus, const QString& path, RequestOutcome* outcome) {
    return bus.connect(QString::fromLatin1(PortalBackend::Service), path, kRequestInterface, QStringLiteral("Response"),
                       outcome, SLOT(onResponse(uint, QVariantMap)));
}

QCoro::Task<> FinishAfterLimit(std::shared_ptr<RequestOutcome> outcome) {
    co_await Delay::Wait(std::chrono::duration_cast<std::chrono::milliseconds>(PortalBackend::AnswerTimeLimit));
    outcome->Finish(std::nullopt);
}

QString SetOn(WallpaperTarget target) {
    return target == WallpaperTarget::Lockscreen ? QStringLiteral("lockscreen") : QStringLiteral("background");
}

} // namespace

bool PortalBackend::IsSupported(WallpaperTarget) {
    if (!IsServiceAvailable(QString::fromLatin1(Service))) return false;
    // The front end offers the interface only when a desktop back end does.
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message.setArguments({QString::fromLatin1(Interface), QStringLiteral("version")});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString PortalBackend::WhyUnsupported(WallpaperTarget) {
    if (!IsServiceAvailable(QString::fromLatin1(Service)))
        return QStringLiteral("the desktop portal %1 is not on the session bus").arg(QLatin1String(Service));
    return QStringLiteral("the desktop portal offers no %1 interface").arg(QLatin1String(Interface));
}

QCoro::Task<bool> PortalBackend::Set(WallpaperTarget target, QString file) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) co_return false;

    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcWallpaper) << "Cannot open" << file << "for the portal";
        co_return false;
    }
    const QDBusUnixFileDescriptor descriptor(fd); // keeps its own duplicate
    ::close(fd);

    const QString token = QStringLiteral("brightmere%1").arg(Storage::SecureRandomUInt32());
    auto outcome = std::make_shared<RequestOutcome>();
    QString requestPath = RequestPath(bus, token);
    ListenTo(bus, requestPath, outcome.get());

    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("show-preview"), false},
                              {QStringLiteral("set-on"), SetOn(target)}};
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                       QString::fromLatin1(Interface), QStringLiteral("SetWallpaperFile"));
    message.setArguments({QString(), QVariant::fromValue(descriptor), options});
    QDBusPendingReply<QDBusObjectPath> call = bus.asyncCall(message, kCallTimeoutMs);
    co_await call;
    if (call.isError()) {
        qCWarning(lcWallpaper) << "The portal refused the picture:" << call.error().message();
        bus.disconnect(QString::fromLatin1(Service), requestPath, kRequestInterface, QStringLiteral("Response"),
                       outcome.get(), SLOT(onResponse(uint, QVariantMap)));
        co_return false;
    }
    // An older portal names its Request object otherwise.
    if (const QString actual = call.value().path(); actual != requestPath && !outcome->done) {
        bus.disconnect(QString::fromLatin1(Service), requestPath, kRequestInterface, QStringLiteral("Response"),
                       outcome.get(), SLOT(onResponse(uint, QVariantMap)));
        requestPath = actual;
        ListenTo(bus, requestPath, outcome.get());
    }

    if (!outcome->done) {
        [[maybe_unused]] auto limit = FinishAfterLimit(outcome); // runs on by itself
        if (!outcome->done) co_await qCoro(outcome.get(), &RequestOutcome::finished);
    }
    bus.disconnect(QString::fromLatin1(Service), requestPath, kRequestInterface, QStringLiteral("Response"),
                   outcome.get(), SLOT(onResponse(uint, QVariantMap)));

    if (!outcome->response) {
        qCWarning(lcWallpaper) << "The portal gave no answer in time";
        co_return false;
    }
    if (*outcome->response != 0) {
        qCWarning(lcWallpaper) << "The portal did not set the picture, answer" << *outcome->response;
        co_return false;
    }
    co_return true;
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper

#include "PortalBackend.moc"
