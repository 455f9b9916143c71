/*
 * Converts triggers, conditions, runs and cancellation reasons between typed values and the forms
 * in which they travel. Triggers and conditions cross the bus as maps and name lists; a run goes
 * to the task process as a command line, and a cancellation as a line of text. Writers do not
 * check their values. Readers throw ArgumentException on bad input, except
 * CancellationLine::Decode, which returns nothing. ValidateRegistration judges values that are
 * already typed, including whether name and entry point belong together.
 */
#include "platform/Tasks/TaskHostProtocol.h"

#include "platform/Exception.h"
#include "platform/Tasks/TaskEntryPoints.h"
#include "platform/TextExcerpt.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

namespace {
// Shared by TriggerToMap and TriggerFromMap; changing a text here changes what goes over the bus.
const QString kKind = QStringLiteral("Kind");
const QString kFreshness = QStringLiteral("FreshnessTime");
const QString kType = QStringLiteral("TriggerType");
const QString kOneShot = QStringLiteral("OneShot");
const QString kTime = QStringLiteral("Time");
const QString kSystem = QStringLiteral("System");
const QString kToast = QStringLiteral("ToastNotificationAction");

// The stored type must match exactly, with no conversion: a FreshnessTime sent as the string "15"
// or as a signed integer is refused.
template <typename T>
T Required(const QVariantMap& map, const QString& key, QMetaType::Type type) {
    const QVariant v = map.value(key);
    if (!v.isValid() || v.metaType().id() != type)
        throw ArgumentException(QStringLiteral("The trigger's %1 is missing or of the wrong type.").arg(key),
                                QStringLiteral("trigger"));
    return v.value<T>();
}

// A missing OneShot means false, but one of the wrong type still throws.
bool OptionalOneShot(const QVariantMap& map) {
    if (!map.contains(kOneShot)) return false;
    return Required<bool>(map, kOneShot, QMetaType::Bool);
}

const QString kRegistrationOption = QStringLiteral("--registration");
const QString kTriggerOption = QStringLiteral("--trigger");
const QString kArgumentOption = QStringLiteral("--argument");
const QString kFirstRun = QStringLiteral("first-run");
const QString kTimeRun = QStringLiteral("time");
const QString kToastRun = QStringLiteral("toast-action");
const QString kSystemRun = QStringLiteral("system:");
} // namespace

QVariantMap TaskHostProtocol::TriggerToMap(const BackgroundTrigger& trigger) {
    if (const auto* t = std::get_if<TimeTrigger>(&trigger))
        return {{kKind, kTime}, {kFreshness, t->FreshnessTime}, {kOneShot, t->OneShot}};
    if (const auto* s = std::get_if<SystemTrigger>(&trigger))
        return {{kKind, kSystem}, {kType, EnumName(s->TriggerType)}, {kOneShot, s->OneShot}};
    // Reached by elimination: a new kind of trigger without its own branch above would be sent as
    // a notification action.
    return {{kKind, kToast}};
}

void TaskHostProtocol::CheckLength(const QString& value, qsizetype limit, const QString& what) {
    // The limit itself is allowed: with 256, a text of 256 UTF-16 units passes and one of 257
    // throws.
    if (value.size() <= limit) return;
    throw ArgumentException(
        QStringLiteral("The %1 is longer than %2 characters: %3").arg(what, QString::number(limit), Quoted(value)),
        what);
}

QString TaskHostProtocol::Quoted(const QString& text) { return QuotedExcerpt(text); }

BackgroundTrigger TaskHostProtocol::TriggerFromMap(const QVariantMap& map) {
    const QString kind = Required<QString>(map, kKind, QMetaType::QString);
    if (kind == kTime) return TimeTrigger{Required<quint32>(map, kFreshness, QMetaType::UInt), OptionalOneShot(map)};
    if (kind == kSystem) {
        const auto type = EnumFromName<SystemTriggerType>(Required<QString>(map, kType, QMetaType::QString));
        // "Invalid" is a member's name, so the lookup finds it and it has to be refused
        // separately.
        if (!type || *type == SystemTriggerType::Invalid)
            throw ArgumentException(QStringLiteral("Unknown system trigger type."), QStringLiteral("trigger"));
        return SystemTrigger{*type, OptionalOneShot(map)};
    }
    if (kind == kToast) return ToastNotificationActionTrigger{};
    throw ArgumentException(QStringLiteral("Unknown trigger kind %1.").arg(Quoted(kind)), QStringLiteral("trigger"));
}

QStringList TaskHostProtocol::ConditionsToNames(const std::vector<SystemCondition>& conditions) {
    QStringList names;
    // Order and duplicates are kept. A value without a member becomes an empty name, which
    // ConditionsFromNames refuses.
    for (const auto& c : conditions) names << EnumName(c.ConditionType);
    return names;
}

std::vector<SystemCondition> TaskHostProtocol::ConditionsFromNames(const QStringList& names) {
    // Counted before any name is looked up: eight conditions pass, nine are refused whole.
    if (names.size() > MaxConditions)
        throw ArgumentException(QStringLiteral("More than %1 conditions.").arg(MaxConditions),
                                QStringLiteral("conditions"));
    std::vector<SystemCondition> out;
    for (const QString& n : names) {
        const auto type = EnumFromName<SystemConditionType>(n);
        if (!type || *type == SystemConditionType::Invalid)
            throw ArgumentException(QStringLiteral("Unknown condition %1.").arg(Quoted(n)),
                                    QStringLiteral("conditions"));
        out.push_back({*type});
    }
    return out;
}

void TaskHostProtocol::ValidateRegistration(const QString& name, const QString& entryPoint,
                                            const BackgroundTrigger& trigger,
                                            const std::vector<SystemCondition>& conditions) {
    // Lengths come first, so the lookups below work on bounded text.
    CheckLength(name, MaxNameLength, QStringLiteral("name"));
    CheckLength(entryPoint, MaxNameLength, QStringLiteral("entryPoint"));
    if (!TaskEntryPoints::IsKnown(entryPoint))
        throw ArgumentException(QStringLiteral("%1 is not an entry point of the program.").arg(Quoted(entryPoint)),
                                QStringLiteral("entryPoint"));
    const QString cls = TaskEntryPoints::ClassOfRegistration(name);
    // The name "PicturesSyncBackgroundTask_2" fits only the entry point ending in
    // "PicturesSyncBackgroundTask"; paired with another known entry point it is refused.
    if (cls.isEmpty() || TaskEntryPoints::EntryPointOf(cls) != entryPoint)
        throw ArgumentException(
            QStringLiteral("%1 is not a registration name of %2.").arg(Quoted(name), Quoted(entryPoint)),
            QStringLiteral("name"));
    ValidateTrigger(trigger, conditions);
}

void TaskHostProtocol::ValidateTrigger(const BackgroundTrigger& trigger,
                                       const std::vector<SystemCondition>& conditions) {
    // Holds for one-shot triggers too: 14 minutes throws, 15 passes.
    if (const auto* t = std::get_if<TimeTrigger>(&trigger); t && t->FreshnessTime < MinimumFreshnessMinutes)
        throw ArgumentException(QStringLiteral("A time trigger fires every 15 minutes at the most."),
                                QStringLiteral("trigger"));
    if (const auto* s = std::get_if<SystemTrigger>(&trigger); s && EnumName(s->TriggerType).isEmpty())
        throw ArgumentException(QStringLiteral("Unknown system trigger type."), QStringLiteral("trigger"));
    for (const auto& c : conditions)
        if (c.ConditionType == SystemConditionType::Invalid || EnumName(c.ConditionType).isEmpty())
            throw ArgumentException(QStringLiteral("Unknown condition."), QStringLiteral("conditions"));
}

// Details decide the trigger word, and FirstRun counts only when there are none. A system trigger
// for InternetAvailable gives "--trigger", "system:InternetAvailable".
QStringList TaskRunArguments::ToArguments() const {
    QStringList out{EntryPoint, kRegistrationOption, RegistrationName, kTriggerOption};
    if (const auto* s = std::get_if<SystemTriggerDetails>(&Details)) {
        out << kSystemRun + EnumName(s->TriggerType);
    } else if (const auto* t = std::get_if<ToastNotificationActionTriggerDetail>(&Details)) {
        // The argument is a list element of its own, so spaces in it need no quoting.
        out << kToastRun << kArgumentOption << t->Argument;
    } else {
        out << (FirstRun ? kFirstRun : kTimeRun);
    }
    return out;
}

// Reads the options as pairs in any order, then interprets the trigger; a repeated option keeps
// its last value.
TaskRunArguments TaskRunArguments::FromArguments(const QStringList& arguments) {
    auto fail = [](const QString& why) {
        return ArgumentException(QStringLiteral("Bad task command line: %1").arg(why), QStringLiteral("arguments"));
    };
    if (arguments.isEmpty() || arguments.first().startsWith(QLatin1Char('-')))
        throw fail(QStringLiteral("no entry point"));
    TaskRunArguments run;
    run.EntryPoint = arguments.first();
    // Optional, so that an empty argument can be told from an absent one.
    std::optional<QString> trigger, argument;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // Guards the step to the value below, which would otherwise run past the end of the list.
        if (i + 1 >= arguments.size()) throw fail(QStringLiteral("%1 without a value").arg(option));
        // The value is taken as it stands, even if it looks like an option: "--argument",
        // "--trigger" gives the argument "--trigger".
        const QString& value = arguments[++i];
        if (option == kRegistrationOption) run.RegistrationName = value;
        else if (option == kTriggerOption) trigger = value;
        else if (option == kArgumentOption) argument = value;
        else throw fail(QStringLiteral("unknown option %1").arg(option));
    }
    if (run.RegistrationName.isEmpty()) throw fail(QStringLiteral("no registration"));
    if (!trigger) throw fail(QStringLiteral("no trigger"));
    // A time run needs no more: Details stays empty and FirstRun false, the state ToArguments
    // writes as "time".
    if (*trigger == kTimeRun) {
    } else if (*trigger == kFirstRun) {
        run.FirstRun = true;
    } else if (*trigger == kToastRun) {
        if (!argument) throw fail(QStringLiteral("a notification action without its argument"));
        run.Details = ToastNotificationActionTriggerDetail{*argument};
    } else if (trigger->startsWith(kSystemRun)) {
        const auto type = EnumFromName<SystemTriggerType>(trigger->mid(kSystemRun.size()));
        if (!type || *type == SystemTriggerType::Invalid) throw fail(QStringLiteral("unknown system trigger"));
        run.Details = SystemTriggerDetails{*type};
    } else {
        throw fail(QStringLiteral("unknown trigger %1").arg(*trigger));
    }
    // Checked only now because "--argument" may stand before "--trigger".
    if (argument && !std::holds_alternative<ToastNotificationActionTriggerDetail>(run.Details))
        throw fail(QStringLiteral("an argument without a notification action"));
    return run;
}

QByteArray CancellationLine::Encode(BackgroundTaskCancellationReason reason) {
    // The line break is what ReadInput splits on; without it the task would go on waiting for the
    // rest of the line.
    return "Cancel " + EnumName(reason).toLatin1() + '\n';
}

std::optional<BackgroundTaskCancellationReason> CancellationLine::Decode(const QByteArray& line) {
    // Trimming also drops the space after "Cancel" when no reason follows, so such a line fails
    // the prefix test.
    const QByteArray text = line.trimmed();
    if (!text.startsWith("Cancel ")) return std::nullopt;
    // Skips the 7 characters of "Cancel ": "Cancel ConditionLoss" gives ConditionLoss. An unknown
    // reason gives nothing, and ReadInput passes over the line.
    return EnumFromName<BackgroundTaskCancellationReason>(QString::fromLatin1(text.mid(7)));
}

} // namespace Quorvel::BrightmereApp::Platform::Tasks
