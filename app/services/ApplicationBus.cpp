/*
 * Lets one process per session bus own the window's name and turns D-Bus calls into activations.
 * ClaimName exports the object and asks for the name; a process that gets Taken can send its own
 * activation through HandOver. In the owner, the adaptor's slots read a call with FromOpen or
 * FromAction, and Dispatch gives the result to the handler set by SetHandlers. A text over the
 * bounds comes back to the adaptor as an ArgumentException, which it answers with a D-Bus error.
 */
#include "app/services/ApplicationBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>

#include "platform/Exception.h"
#include "platform/Tasks/TaskHostProtocol.h"

Q_LOGGING_CATEGORY(lcBus, "brightmere.app.bus", QtInfoMsg)

namespace Quorvel::BrightmereApp::Services {

using Platform::Tasks::TaskHostProtocol;

namespace {
constexpr int kHandOverMs = 20000;
const QString kInterface = QStringLiteral("org.freedesktop.Application");

QString Service() { return QLatin1String(TaskHostProtocol::AppService); }
QString ObjectPath() { return QLatin1String(TaskHostProtocol::AppPath); }

// An "av" member arrives wrapped or not, depending on the sender's binding.
QString FirstText(const QVariantList& parameter) {
    // An empty list or a first member that is not a string gives a null text, not an error; only
    // the length check refuses a call.
    if (parameter.isEmpty()) return {};
    QVariant v = parameter.first();
    if (v.canConvert<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    if (v.typeId() != QMetaType::QString) return {};
    QString text = v.toString();
    TaskHostProtocol::CheckLength(text, TaskHostProtocol::MaxArgumentLength, QStringLiteral("action's argument"));
    return text;
}

QVariant Wrapped(const QString& text) { return QVariant::fromValue(QDBusVariant(text)); }
} // namespace

QDBusConnection ApplicationBus::ServingConnection() {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("brightmere-window"));
}

ApplicationBus::ApplicationBus(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    // The adaptors are children of this object, which deletes them. They have to exist before
    // ClaimName, since ExportAdaptors exports the adaptors it finds on the object.
    new ApplicationAdaptor(this);
    new WindowDiagnosticsAdaptor(this);
}

ApplicationBus::~ApplicationBus() {
    // served_ stays set only after ClaimName returned Owned, so an instance that lost the name
    // does not touch the bus here.
    if (!served_) return;
    bus_.unregisterService(Service());
    bus_.unregisterObject(ObjectPath());
}

ApplicationBus::Claim ApplicationBus::ClaimName() {
    if (!bus_.isConnected()) return Claim::NoBus;
    // Served before the name is had: a caller that finds the name finds the object.
    if (!served_ && !bus_.registerObject(ObjectPath(), this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcBus) << "the window's object cannot be served:" << bus_.lastError().message();
        return Claim::NoBus;
    }
    served_ = true;
    // Without queueing, a name owned elsewhere is answered at once and ends as Taken; without
    // replacement, a later process cannot take the name from this one.
    const auto reply = bus_.interface()->registerService(Service(), QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) return Claim::Owned;
    // Without the name the object is withdrawn and the flag cleared, so a later ClaimName starts
    // from the beginning.
    bus_.unregisterObject(ObjectPath());
    served_ = false;
    if (!reply.isValid()) {
        qCWarning(lcBus) << "the session bus refused the window's name:" << reply.error().message();
        return Claim::NoBus;
    }
    return Claim::Taken;
}

bool ApplicationBus::HandOver(const ActivationArguments& activation) {
    QDBusMessage call;
    auto method = [&](const QString& name) {
        return QDBusMessage::createMethodCall(Service(), ObjectPath(), kInterface, name);
    };
    // Each kind becomes the call that the owner's adaptor reads back into the same kind: a link
    // goes out through Open, a notification's argument or a tile id through ActivateAction.
    switch (activation.ActivationKind) {
    case ActivationArguments::Kind::Protocol:
        call = method(QStringLiteral("Open"));
        call << QStringList{activation.Uri.toString(QUrl::FullyEncoded)} << QVariantMap();
        break;
    case ActivationArguments::Kind::Toast:
        call = method(QStringLiteral("ActivateAction"));
        call << QLatin1String(TaskHostProtocol::ToastActivationAction) << QVariantList{Wrapped(activation.ToastArgument)}
             << QVariantMap();
        break;
    case ActivationArguments::Kind::Launch:
        // Tests for null, not for empty: a plain start has no argument and calls Activate, while a
        // tile id "abc" becomes ActivateAction with "tile" and a list holding "abc".
        if (activation.Arguments.isNull()) {
            call = method(QStringLiteral("Activate"));
            call << QVariantMap();
        } else {
            call = method(QStringLiteral("ActivateAction"));
            call << QLatin1String(TileAction) << QVariantList{Wrapped(activation.Arguments)} << QVariantMap();
        }
        break;
    }
    // Blocks the calling thread until the owner replies, for 20 seconds at most. A timeout also
    // arrives as an error message and so returns false.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kHandOverMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcBus) << "the running window did not take the activation:" << reply.errorMessage();
        return false;
    }
    return true;
}

void ApplicationBus::SetHandlers(std::function<void(const ActivationArguments&)> activate,
                                 std::function<QStringList()> routes) {
    activate_ = std::move(activate);
    routes_ = std::move(routes);
}

std::optional<ActivationArguments> ApplicationBus::FromAction(const QString& name, const QVariantList& parameter) {
    // Checked before the name is compared, so an overlong name is refused with an error and not
    // passed over as an unknown action.
    TaskHostProtocol::CheckLength(name, TaskHostProtocol::MaxNameLength, QStringLiteral("action's name"));
    if (name == QLatin1String(TaskHostProtocol::ToastActivationAction))
        return ActivationArguments::Toast(FirstText(parameter));
    if (name == QLatin1String(TileAction)) {
        // A missing, non-string or empty parameter becomes a null id, which makes this a launch
        // without an argument.
        const QString id = FirstText(parameter);
        return ActivationArguments::Launch(id.isEmpty() ? QString() : id);
    }
    return std::nullopt;
}

std::optional<ActivationArguments> ApplicationBus::FromOpen(const QStringList& uris) {
    // Eight links pass, nine refuse the whole call.
    if (uris.size() > MaxLinks)
        throw Platform::ArgumentException(
            QStringLiteral("%1 links are more than the %2 one call may open.").arg(uris.size()).arg(MaxLinks),
            QStringLiteral("uris"));
    // Measures the whole list before a link is parsed, so one overlong entry refuses the call even
    // if an earlier link is the program's own.
    for (const QString& text : uris)
        TaskHostProtocol::CheckLength(text, TaskHostProtocol::MaxPathLength, QStringLiteral("link"));
    // The first link of the program's own scheme; others are not ours to open.
    for (const QString& text : uris) {
        // A link that strict parsing rejects is skipped, not reported. With a web link first and
        // the program's own second, the second is opened; links after it are ignored.
        const QUrl uri(text, QUrl::StrictMode);
        if (uri.isValid() && uri.scheme().compare(QLatin1String(ActivationArguments::Scheme), Qt::CaseInsensitive) == 0)
            return ActivationArguments::Protocol(uri);
    }
    return std::nullopt;
}

void ApplicationBus::Dispatch(const std::optional<ActivationArguments>& activation) {
    // The caller still gets a normal reply here; only a text or list over the bounds is answered
    // with an error.
    if (!activation) {
        qCInfo(lcBus) << "an activation that is not the window's was left alone";
        return;
    }
    if (activate_) activate_(*activation);
}

ApplicationAdaptor::ApplicationAdaptor(ApplicationBus* owner) : QDBusAbstractAdaptor(owner), owner_(owner) {}

void ApplicationAdaptor::Take(const QDBusMessage& call, const std::function<std::optional<ActivationArguments>()>& read) {
    std::optional<ActivationArguments> activation;
    // Only the reading is inside the try: an ArgumentException thrown later by the activation
    // handler is not answered as a refused call.
    try {
        activation = read();
    } catch (const Platform::ArgumentException& e) {
        qCWarning(lcBus).noquote() << "refused an activation from" << call.service() << "-" << e.Message();
        // Stops Qt from sending its own reply when the slot returns, since the error sent by hand
        // is the one answer to this call. It goes out on the connection that serves the object.
        call.setDelayedReply(true);
        owner_->Bus().send(call.createErrorReply(QDBusError::InvalidArgs, e.Message()));
        return;
    }
    owner_->Dispatch(activation);
}

void ApplicationAdaptor::Activate(const QVariantMap&) { owner_->Dispatch(ActivationArguments::Launch()); }

void ApplicationAdaptor::Open(const QStringList& uris, const QVariantMap&, const QDBusMessage& call) {
    Take(call, [&] { return ApplicationBus::FromOpen(uris); });
}

void ApplicationAdaptor::ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap&,
                                        const QDBusMessage& call) {
    Take(call, [&] { return ApplicationBus::FromAction(actionName, parameter); });
}

WindowDiagnosticsAdaptor::WindowDiagnosticsAdaptor(ApplicationBus* owner) : QDBusAbstractAdaptor(owner), owner_(owner) {}

QStringList WindowDiagnosticsAdaptor::Routes() { return owner_->Routes(); }

} // namespace Quorvel::BrightmereApp::Services
