/*
 * Makes calls to the desktop portal, whose real answer comes later as a Response signal on a
 * separate Request object. RequestAsync subscribes to that signal, sends the call, moves the
 * subscription if the portal names another path, and then waits for the signal or the time limit.
 * Both ends meet in a shared Waiter, which keeps whichever comes first. OffersInterface is a
 * separate, blocking probe for whether an interface can be used.
 */
#include "platform/Portal/PortalRequest.h"

#include <QCoroDBusPendingCall>
#include <QCoroDBusPendingReply>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QObject>
#include <memory>

#include "platform/Clock.h"
#include "platform/Storage/SecureRandom.h"
#include "platform/Wallpaper/BusNames.h"

namespace Quorvel::BrightmereApp::Platform::Portal {

namespace {

constexpr int kCallTimeoutMs = 10000;
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kResponse = QStringLiteral("Response");

// The end of one request: the portal's answer, or none when the time limit
// came first. The first of the two wins.
class Waiter : public QObject {
    Q_OBJECT
public:
    std::optional<RequestAnswer> answer;
    bool done = false;

    // done is set before the signal is emitted, so code resumed by finished() already sees the
    // final state, and a later answer or timeout is dropped.
    void Finish(std::optional<RequestAnswer> value) {
        if (done) return;
        done = true;
        answer = std::move(value);
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();

public Q_SLOTS:
    void onResponse(uint code, const QVariantMap& results) { Finish(RequestAnswer{code, results}); }
};

// The Request object the portal makes for a token (its documented naming).
QString RequestPath(const QDBusConnection& bus, const QString& token) {
    // Bus names hold characters that an object path does not allow: the unique name ":1.42"
    // becomes "1_42" in the path.
    QString sender = bus.baseService();
    if (sender.startsWith(u':')) sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// Disconnecting has to repeat exactly the arguments used to connect, so both are kept together
// here; callers must pass the path currently listened to.
void Listen(QDBusConnection& bus, const QString& path, Waiter* waiter, bool on) {
    if (on)
        bus.connect(QString::fromLatin1(Service), path, kRequestInterface, kResponse, waiter,
                    SLOT(onResponse(uint, QVariantMap)));
    else
        bus.disconnect(QString::fromLatin1(Service), path, kRequestInterface, kResponse, waiter,
                       SLOT(onResponse(uint, QVariantMap)));
}

// Shares ownership of the waiter, because the delay may end after RequestAsync has returned.
// Finish then does nothing if an answer came first.
QCoro::Task<> FinishAfter(std::shared_ptr<Waiter> waiter, std::chrono::milliseconds limit) {
    co_await Delay::Wait(limit);
    waiter->Finish(std::nullopt);
}

} // namespace

bool OffersInterface(const QString& interface) {
    if (!Wallpaper::IsServiceAvailable(QString::fromLatin1(Service))) return false;
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
    // The value of the version does not matter: any reply shows that the interface is there, and
    // an error or a timeout counts as absent.
    message.setArguments({interface, QStringLiteral("version")});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<RequestOutcome> RequestAsync(QString interface, QString method, QVariantList arguments, QVariantMap options,
                                         std::optional<std::chrono::milliseconds> limit) {
    // failure starts as CallRefused, so the early returns below need to fill in only the error
    // text.
    RequestOutcome outcome;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        outcome.error = QStringLiteral("no session bus");
        co_return outcome;
    }
    // The token becomes the last element of an object path, so it is limited to letters and
    // digits; the random number keeps concurrent requests apart.
    const QString token = QStringLiteral("brightmere%1").arg(Storage::SecureRandomUInt32());
    auto waiter = std::make_shared<Waiter>();
    QString requestPath = RequestPath(bus, token);
    // Subscribed before the call is sent, since the Response could otherwise arrive before anyone
    // listens.
    Listen(bus, requestPath, waiter.get(), true);

    // Replaces a handle_token the caller may have put in, as the path listened to is built from
    // this one.
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                                          interface, method);
    arguments.append(options);
    message.setArguments(arguments);
    // This timeout covers the portal's reply with the Request path, not the time the user takes to
    // answer.
    QDBusPendingReply<QDBusObjectPath> call = bus.asyncCall(message, kCallTimeoutMs);
    co_await call;
    if (call.isError()) {
        Listen(bus, requestPath, waiter.get(), false);
        outcome.error = call.error().message();
        co_return outcome;
    }
    // An older portal names its Request object otherwise.
    if (const QString actual = call.value().path(); actual != requestPath && !waiter->done) {
        Listen(bus, requestPath, waiter.get(), false);
        requestPath = actual;
        Listen(bus, requestPath, waiter.get(), true);
    }
    // The Response may already have arrived while the call was awaited; finished() would then not
    // come again, and waiting for it would hang.
    if (!waiter->done) {
        std::optional<QCoro::Task<>> timer; // runs on by itself
        if (limit) timer.emplace(FinishAfter(waiter, *limit));
        // Checked again because the timer task starts running as soon as it is created and could
        // already have finished the waiter.
        if (!waiter->done) co_await qCoro(waiter.get(), &Waiter::finished);
    }
    Listen(bus, requestPath, waiter.get(), false);
    outcome.answer = waiter->answer;
    // An answer with a non-zero response code, such as a cancellation, is still an answer and does
    // not count as a failure.
    if (!outcome.answer) outcome.failure = RequestFailure::NoAnswerInTime;
    co_return outcome;
}

} // namespace Quorvel::BrightmereApp::Platform::Portal

#include "PortalRequest.moc"
