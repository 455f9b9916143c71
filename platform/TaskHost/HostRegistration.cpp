/*
 * Converts a host registration to JSON and back, treating the stored form as input to be checked.
 * ToJson puts the host's own fields beside the registration's in one object and leaves out those
 * that hold nothing. FromJson repairs the number type JSON loses, rebuilds the registration and
 * validates it, then reads the host's fields. Bad times, intervals, registrations and latched
 * details end in a FormatException.
 */
#include "platform/TaskHost/HostRegistration.h"

#include <QJsonArray>
#include <cmath>
#include <limits>

#include "platform/Exception.h"
#include "platform/Tasks/TaskEntryPoints.h"
#include "platform/Tasks/TaskHostProtocol.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

using namespace Tasks;

namespace {
// The key that is present tells the kinds apart: "system" for a system trigger, "argument" for a
// notification action. Details of neither kind become an empty object, which DetailsFromJson turns
// back into monostate.
QJsonObject DetailsToJson(const TriggerDetails& details) {
    if (const auto* s = std::get_if<SystemTriggerDetails>(&details))
        return {{QStringLiteral("system"), EnumName(s->TriggerType)}};
    if (const auto* t = std::get_if<ToastNotificationActionTriggerDetail>(&details))
        return {{QStringLiteral("argument"), t->Argument}};
    return {};
}

TriggerDetails DetailsFromJson(const QJsonObject& o) {
    if (o.contains(QStringLiteral("system"))) {
        const auto type = EnumFromName<SystemTriggerType>(o.value(QStringLiteral("system")).toString());
        // A name that matches no trigger type is refused, not dropped, since an empty result would
        // pass for a firing without details.
        if (!type) throw FormatException(QStringLiteral("A latched firing of an unknown system trigger."));
        return SystemTriggerDetails{*type};
    }
    if (o.contains(QStringLiteral("argument"))) {
        const QString argument = o.value(QStringLiteral("argument")).toString();
        // The text comes from a file, so the length bound is checked again here.
        if (argument.size() > TaskHostProtocol::MaxArgumentLength)
            throw FormatException(QStringLiteral("A latched firing with an argument over its bound."));
        return ToastNotificationActionTriggerDetail{argument};
    }
    return std::monostate{};
}

QString Iso(const QDateTime& t) { return t.toString(Qt::ISODateWithMs); }
QDateTime FromIso(const QJsonValue& v) {
    // A missing key gives empty text, which is no valid time and throws as well; optional times
    // therefore need a contains check before this call.
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid()) throw FormatException(QStringLiteral("A registration with a bad time."));
    return t;
}
} // namespace

QJsonObject HostRegistration::ToJson() const {
    // The registration's own map goes in first, so a host field of the same name would replace its
    // entry.
    QJsonObject o = QJsonObject::fromVariantMap(Registration.ToMap());
    o.insert(QStringLiteral("Registered"), Iso(Registered));
    if (LastFired) o.insert(QStringLiteral("LastFired"), Iso(*LastFired));
    if (Spent) o.insert(QStringLiteral("Spent"), true);
    // The key is written even for a firing without details, as an empty object: its presence alone
    // says that a firing is waiting.
    if (Latched) o.insert(QStringLiteral("Latched"), DetailsToJson(*Latched));
    return o;
}

HostRegistration HostRegistration::FromJson(const QJsonObject& o) {
    HostRegistration r;
    QVariantMap map = o.toVariantMap();
    // JSON numbers come back as doubles; the trigger wants its own types.
    QVariantMap trigger = o.value(QStringLiteral("Trigger")).toObject().toVariantMap();
    if (const QJsonValue v = o.value(QStringLiteral("Trigger")).toObject().value(QStringLiteral("FreshnessTime"));
        !v.isUndefined()) {
        // Text or other non-numbers fail the type test. Of the numbers, 15 passes, 15.5 fails the
        // floor test, and 4294967296 is over the 32-bit maximum. The range must be settled before
        // the cast below, because converting a double that does not fit is undefined.
        const double minutes = v.toDouble(-1);
        if (!v.isDouble() || minutes < 0 || minutes > double(std::numeric_limits<quint32>::max()) ||
            minutes != std::floor(minutes))
            throw FormatException(QStringLiteral("A stored registration with a bad interval."));
        trigger.insert(QStringLiteral("FreshnessTime"), quint32(minutes));
    }
    // Puts the corrected trigger back over the one from toVariantMap; this has to happen before
    // FromMap reads the map.
    map.insert(QStringLiteral("Trigger"), trigger);
    try {
        r.Registration = BackgroundTaskRegistration::FromMap(map);
        // What the host would refuse to register it does not take from its
        // file either. The entry point may be a retired task's: a migration
        // step removes those through the host, so they are kept until then.
        const BackgroundTaskRegistration& stored = r.Registration;
        TaskHostProtocol::CheckLength(stored.TaskId, TaskHostProtocol::MaxNameLength, QStringLiteral("id"));
        // A retired entry point takes this narrower path, but its name length and trigger are
        // still checked.
        if (TaskEntryPoints::IsRetired(stored.TaskEntryPoint)) {
            TaskHostProtocol::CheckLength(stored.Name, TaskHostProtocol::MaxNameLength, QStringLiteral("name"));
            TaskHostProtocol::ValidateTrigger(stored.Trigger, stored.Conditions);
        } else {
            TaskHostProtocol::ValidateRegistration(stored.Name, stored.TaskEntryPoint, stored.Trigger,
                                                   stored.Conditions);
        }
    } catch (const Exception& e) {
        // Whatever Exception the rebuilding or the checks raise becomes a FormatException with the
        // cause in its text, so callers have one type to handle.
        throw FormatException(QStringLiteral("A stored registration cannot be read: %1").arg(e.Message()));
    }
    // Required, unlike LastFired: a registration without this time is refused.
    r.Registered = FromIso(o.value(QStringLiteral("Registered")));
    if (o.contains(QStringLiteral("LastFired"))) r.LastFired = FromIso(o.value(QStringLiteral("LastFired")));
    // A missing key reads as false, which matches ToJson writing it only when true.
    r.Spent = o.value(QStringLiteral("Spent")).toBool();
    if (o.contains(QStringLiteral("Latched")))
        r.Latched = DetailsFromJson(o.value(QStringLiteral("Latched")).toObject());
    return r;
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
