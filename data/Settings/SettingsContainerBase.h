#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/Telemetry.h"
#include "data/Enums/DataEnums.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Settings/SettingsEncodings.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/BooleanText.h"
#include "platform/EnumName.h"
#include "platform/Event.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Data::Pictures {
class IPicture;
}

namespace Quorvel::BrightmereApp::Data::Containers {

// How a property type is kept in the store: enumerations as their 32-bit
// number, single-precision numbers as numbers, everything else as the value
// type of the same kind.
template <typename T>
struct SettingsEncoding {
    static Platform::SettingsValue Box(const T& value) {
        if constexpr (std::is_enum_v<T>) return Platform::SettingsValue(static_cast<std::int32_t>(value));
        else if constexpr (std::is_same_v<T, float>) return Platform::SettingsValue(static_cast<double>(value));
        else return Platform::SettingsValue(value);
    }
    // A stored value of another type, or a number that names no member of
    // the enumeration, throws InvalidCastException.
    static T Unbox(const Platform::SettingsValue& value) {
        if constexpr (std::is_enum_v<T>) {
            const auto member = static_cast<T>(value.toInt32());
            if constexpr (QtPrivate::IsQEnumHelper<T>::Value)
                if (!Platform::EnumKey(member))
                    throw Platform::InvalidCastException(QStringLiteral("The stored number %1 names no %2.")
                                                             .arg(value.toInt32())
                                                             .arg(QLatin1String(QMetaEnum::fromType<T>().name())));
            return member;
        } else if constexpr (std::is_same_v<T, float>) return static_cast<float>(value.toDouble());
        else return value.as<T>();
    }
    static bool Holds(const Platform::SettingsValue& value) { return value.type() == Box(T{}).type(); }
};

// One roaming-capable setting, declared once by its container: its key, its
// default, how it is kept (its type's own encoding, or a text form with the
// way back), its name in the usage snapshot (empty: not sent) and the
// setter's side effect. The container's Get and Set are its getter and
// setter; Row puts it in the container's table, which drives the roaming
// switch and the snapshot.
template <typename T>
struct RoamingSetting {
    QString Key;
    T Default;
    QString SnapshotName = {};
    QString (*ToText)(const T&) = nullptr;
    T (*FromText)(const QString&) = nullptr;
    void (*AfterWrite)() = nullptr;
    // The snapshot's text when it is neither the stored text nor the type's usual one.
    QString (*SnapshotForm)(const T&) = nullptr;
};

// The base of every settings container: one container of the same name in the
// local and in the roaming store, the roaming choice kept as "RoamingState" in
// the roaming part, and the changed flag behind the usage snapshot. Nothing is
// cached: every read and write goes to the store.
class SettingsContainerBase {
public:
    using Target = Enums::ApplicationDataContainerTargets;

    explicit SettingsContainerBase(QString containerName) : containerName_(std::move(containerName)) {}
    virtual ~SettingsContainerBase() = default;
    SettingsContainerBase(const SettingsContainerBase&) = delete;
    SettingsContainerBase& operator=(const SettingsContainerBase&) = delete;

    const QString& ContainerName() const { return containerName_; }
    bool HasChanged() const { return hasChanged_; }
    void SetHasChanged(bool value) { hasChanged_ = value; }
    bool IsSwitching() const { return isSwitching_; }

    // The part of the container in that store, created when missing. Any
    // other target fails with ArgumentOutOfRangeException naming "target".
    Platform::AppData::SettingsContainer GetApplicationDataContainer(Target target) const;

    // The roaming choice; a missing one is true, and stored where settings
    // can be written.
    bool IsRoamingEnabled();
    // Stores the choice only; it moves no value.
    void SetIsRoamingEnabled(bool value);

    // The value under the key in that part; none when the key is missing.
    std::optional<Platform::SettingsValue> GetValue(Target target, const QString& key) const;
    // The write rule: a none value, or a text that is empty (trimmed first
    // when `trim`), deletes the key; anything else is stored.
    void SetValue(Target target, const QString& key, const Platform::SettingsValue& value, bool trim) const;

    // Runs `write` on `store`; false when the store refused it and the window
    // goes on (see ApplicationData::TakeRefusedWrite); any other failure throws.
    static bool UnlessRefused(Platform::AppData::SettingsStore& store, const std::function<void()>& write);

    // True when that write would delete the key instead of storing it.
    static bool IsEmptyForWrite(const Platform::SettingsValue& value, bool trim);

    // Raised with every usage snapshot the containers send (event name,
    // properties, metrics), just before it goes to Telemetry.
    static Platform::Event<const QString&, const Core::StringProperties&, const Core::Metrics&>& SnapshotSent();

protected:
    // The part a roaming-capable key lives in now.
    Target RoamingTarget() { return IsRoamingEnabled() ? Target::Roaming : Target::Local; }

    // A present value that is not none. A value the store cannot decode reads
    // as missing, with `unreadable` set (see ReadAs).
    std::optional<Platform::SettingsValue> ReadPresent(Target target, const QString& key,
                                                       bool* unreadable = nullptr) const;
    // The stored value as T. One that cannot be read as T (another type, a
    // number naming no member, a value the store cannot decode) reads as
    // missing with `unreadable` set: the getters then give their default and
    // store nothing, so the value stays as it was. Reported once per key.
    template <typename T>
    std::optional<T> ReadAs(Target target, const QString& key, bool* unreadable = nullptr) const {
        auto v = ReadPresent(target, key, unreadable);
        if (!v) return std::nullopt;
        try {
            return SettingsEncoding<T>::Unbox(*v);
        } catch (const Platform::InvalidCastException& e) {
            ReportUnreadable(key, e);
        }
        if (unreadable) *unreadable = true;
        return std::nullopt;
    }
    // Logs, once per process and key, that the stored value cannot be read.
    void ReportUnreadable(const QString& key, const Platform::Exception& why) const;
    // False when the settings cannot be written (their folder is read-only):
    // getters then give their defaults without storing them.
    static bool StoresDefaults();

    // Getter of a roaming-capable key: a missing or none value gets the
    // default written back into the part in use, marks the container changed
    // and runs `afterWriteBack` (the setter's side effect, if any).
    template <typename T>
    T GetRoamingCapable(const QString& key, const T& fallback, const std::function<void()>& afterWriteBack = {}) {
        // One look at the roaming choice: the default goes back where it was missed.
        const Target target = RoamingTarget();
        bool unreadable = false;
        if (auto v = ReadAs<T>(target, key, &unreadable)) return *v;
        if (unreadable || !StoresDefaults()) return fallback;
        SetValue(target, key, SettingsEncoding<T>::Box(fallback), true);
        hasChanged_ = true;
        if (afterWriteBack) afterWriteBack();
        return fallback;
    }

    // Getter of a roaming-capable value kept as text (a colour, a margin, a
    // font weight): read through that text; a missing one gets its default
    // through `setter`.
    template <typename T, typename Read, typename Write>
    T GetRoamingCapableText(const QString& key, const T& fallback, Read read, Write setter) {
        bool unreadable = false;
        if (auto stored = ReadPresent(RoamingTarget(), key, &unreadable)) {
            try {
                return read(Encodings::StoredText(*stored));
            } catch (const Platform::FormatException& e) {
                ReportUnreadable(key, e);
                return fallback;
            }
        }
        if (!unreadable && StoresDefaults()) setter(fallback);
        return fallback;
    }

    // Getter of a local-only key whose default is stored through its setter.
    template <typename T>
    T GetLocalStoringDefault(const QString& key, const T& fallback, const std::function<void(const T&)>& setter) {
        bool unreadable = false;
        if (auto v = ReadAs<T>(Target::Local, key, &unreadable)) return *v;
        if (!unreadable && StoresDefaults()) setter(fallback);
        return fallback;
    }

    // Getter of a local-only key without write-back.
    template <typename T>
    T GetLocal(const QString& key, const T& fallback) const {
        return ReadAs<T>(Target::Local, key).value_or(fallback);
    }

    // The same, read by type test: a value of another type counts as missing.
    template <typename T>
    std::optional<T> GetLocalIfType(const QString& key) const {
        auto v = ReadPresent(Target::Local, key);
        if (!v || !SettingsEncoding<T>::Holds(*v)) return std::nullopt;
        return SettingsEncoding<T>::Unbox(*v);
    }

    // A setter's write into the part in use (roaming-capable) or the local part.
    void WriteRoamingCapable(const QString& key, const Platform::SettingsValue& value, bool markChanged,
                             bool trim = true);
    void WriteLocal(const QString& key, const Platform::SettingsValue& value, bool markChanged, bool trim = true);

    // A current picture: its record in the local part (none deletes it), then
    // the announcement of the change for `target`.
    void WriteCurrentPicture(const QString& key, Enums::PersonalizationTarget target,
                             const std::shared_ptr<Pictures::IPicture>& picture);
    // The picture of a current-picture record in the local part, loaded as
    // `type` when one is given; none without a record.
    std::shared_ptr<Pictures::IPicture> ReadCurrentPicture(const QString& key,
                                                           std::optional<Pictures::PictureType> type = {}) const;
    // A current-picture record in the local part, stored as it is, without
    // announcing it; none deletes it.
    void WritePictureRecord(const QString& key, const std::optional<Platform::CompositeValue>& record) {
        WriteLocal(key, ValueOrNone(record), false);
    }

    // One roaming-capable value as the roaming switch moves it.
    struct RoamingValue {
        QString Key;
        // Reads the value through its getter, boxed as its setter stores it.
        std::function<Platform::SettingsValue()> Read;
        // The setter's side effect after writing, if any.
        std::function<void()> AfterWrite = {};
    };

    // Whether the type has an encoding of its own; any other is kept as text
    // and its setting gives ToText and FromText.
    template <typename T>
    static constexpr bool HasOwnEncoding =
        std::is_enum_v<T> || std::is_same_v<T, float> || std::is_constructible_v<Platform::SettingsValue, const T&>;

    template <typename T>
    T Get(const RoamingSetting<T>& setting) {
        const auto writeBack = [this, &setting](const T& value) { Set(setting, value); };
        if constexpr (!HasOwnEncoding<T>) {
            return GetRoamingCapableText(setting.Key, setting.Default, setting.FromText, writeBack);
        } else {
            if (setting.FromText)
                return GetRoamingCapableText(setting.Key, setting.Default, setting.FromText, writeBack);
            return GetRoamingCapable(setting.Key, setting.Default,
                                     setting.AfterWrite ? std::function<void()>(setting.AfterWrite) : nullptr);
        }
    }
    template <typename T>
    void Set(const RoamingSetting<T>& setting, const T& value) {
        WriteRoamingCapable(setting.Key, Stored(setting, value), true);
        if (setting.AfterWrite) setting.AfterWrite();
    }
    template <typename T>
    static Platform::SettingsValue Stored(const RoamingSetting<T>& setting, const T& value) {
        if constexpr (!HasOwnEncoding<T>) return Platform::SettingsValue(setting.ToText(value));
        else return setting.ToText ? Platform::SettingsValue(setting.ToText(value)) : SettingsEncoding<T>::Box(value);
    }

    // One line of a container's settings table, in snapshot order.
    struct SettingRow {
        QString Key;          // roaming-capable: moved by the switch; empty: in the snapshot only
        QString SnapshotName; // empty: not in the snapshot
        std::function<Platform::SettingsValue()> Read; // boxed as it is stored
        std::function<QString()> SnapshotText;
        std::function<void()> AfterWrite;
    };
    template <typename T>
    SettingRow Row(const RoamingSetting<T>& setting) {
        std::function<QString()> text;
        if (setting.SnapshotForm) text = [this, &setting] { return setting.SnapshotForm(Get(setting)); };
        else if (setting.ToText) text = [this, &setting] { return setting.ToText(Get(setting)); };
        else if constexpr (HasSnapshotText<T>) text = [this, &setting] { return SnapshotText(Get(setting)); };
        return {setting.Key, setting.SnapshotName, [this, &setting] { return Stored(setting, Get(setting)); },
                std::move(text), setting.AfterWrite ? std::function<void()>(setting.AfterWrite) : nullptr};
    }
    // A value that does not roam, in the snapshot under `name`.
    static SettingRow SnapshotRow(const QString& name, std::function<QString()> text) {
        return {QString(), name, nullptr, std::move(text), nullptr};
    }

    // The roaming switch over the table's roaming-capable lines (see
    // MoveRoamingValues); true when it switched.
    bool SwitchRoaming(bool roam, const std::vector<SettingRow>& table);
    // The snapshot's properties: "IsRoamingEnabled" (unless left out), then
    // the table's lines that have a snapshot name, in table order.
    Core::StringProperties SnapshotProperties(const std::vector<SettingRow>& table, bool withRoamingChoice = true);

    // A value as the snapshots write it (a text-kept one: as it is stored).
    template <typename T>
    static constexpr bool HasSnapshotText = std::is_same_v<T, bool> || std::is_same_v<T, QString> ||
                                            (std::is_enum_v<T> && QtPrivate::IsQEnumHelper<T>::Value);
    template <typename T>
    static QString SnapshotText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) return Platform::BooleanText(value);
        else if constexpr (std::is_enum_v<T>) return Platform::EnumName(value);
        else return value;
    }

    // The roaming switch over `values` (the container then sends its snapshot
    // when this returns true). Reads every value from the part in use, then
    // moves them to the other part and flips "RoamingState" so that a failure
    // at any point loses nothing: the values are first committed in the new
    // part, and only then removed from the old one, the flip committing in the
    // roaming store together with the roaming half of the move. Returns false,
    // doing nothing, when `roam` is already the choice.
    bool MoveRoamingValues(bool roam, const std::vector<RoamingValue>& values);

    // Sends one usage snapshot and clears the changed flag.
    void TrackSnapshot(const QString& eventName, const Core::StringProperties& properties,
                       const Core::Metrics* metrics = nullptr);

    // A setter's value: none, which deletes the key, for an absent value or a null text.
    template <typename T>
    static Platform::SettingsValue ValueOrNone(const std::optional<T>& value) {
        return value ? Platform::SettingsValue(*value) : Platform::SettingsValue();
    }
    static Platform::SettingsValue TextOrNone(const QString& text) {
        return text.isNull() ? Platform::SettingsValue() : Platform::SettingsValue(text);
    }

    // Texts of the snapshots.
    // A number in the current culture's form, shortest exact digits, no grouping.
    static QString NumberText(double value);

private:
    QString containerName_;
    // Touched by whichever thread reads or writes the container.
    std::atomic<bool> hasChanged_{false};
    std::atomic<bool> isSwitching_{false};
};

} // namespace Quorvel::BrightmereApp::Data::Containers
