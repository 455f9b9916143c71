/*
 * Keeps a named group of settings in a local and a roaming store, moves it between the two, and
 * reports it as a usage snapshot. The RoamingState value, read afresh on each call, decides which
 * part a roaming-capable key uses. Reads go through ReadPresent, which turns an undecodable value
 * into a missing one. Writes go through UnlessRefused, which separates a refused write from a real
 * failure. A switch commits the values in the new part before deleting them from the old one, so
 * they exist in at least one part throughout.
 */
#include "data/Settings/SettingsContainerBase.h"

#include <QLocale>
#include <QLoggingCategory>
#include <cmath>
#include <mutex>
#include <set>

#include "core/Device/Device.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings/SettingsEvents.h"
#include "platform/Exception.h"
#include "platform/Sqlite.h"

Q_LOGGING_CATEGORY(lcSettings, "brightmere.data.settings", QtInfoMsg)

namespace Quorvel::BrightmereApp::Data::Containers {

using Platform::SettingsValue;
using Platform::SettingsValueType;
using Platform::AppData::ApplicationData;
using Platform::AppData::SettingsBatch;

namespace {
const QString kRoamingState = QStringLiteral("RoamingState");
}

Platform::AppData::SettingsContainer SettingsContainerBase::GetApplicationDataContainer(Target target) const {
    switch (target) {
    case Target::Local: return ApplicationData::Current().LocalContainer(containerName_);
    case Target::Roaming: return ApplicationData::Current().RoamingContainer(containerName_);
    }
    throw Platform::ArgumentOutOfRangeException(QStringLiteral("target"));
}

// An unreadable choice also counts as true but is not overwritten, so the stored value survives.
// Asking can therefore write to the roaming part, but just when the choice is missing and both
// stores are writable.
bool SettingsContainerBase::IsRoamingEnabled() {
    bool unreadable = false;
    if (auto v = ReadAs<bool>(Target::Roaming, kRoamingState, &unreadable)) return *v;
    if (!unreadable && StoresDefaults()) SetIsRoamingEnabled(true);
    return true;
}

// Both stores must be writable even though a default goes into one of them; if either is
// read-only, getters store no defaults.
bool SettingsContainerBase::StoresDefaults() {
    return !ApplicationData::Current().RoamingSettings().IsReadOnly() &&
           !ApplicationData::Current().LocalSettings().IsReadOnly();
}

void SettingsContainerBase::SetIsRoamingEnabled(bool value) {
    SetValue(Target::Roaming, kRoamingState, SettingsValue(value), true);
}

// Lookup can throw FormatException for a value it cannot decode. ReadPresent catches that, while
// direct callers of this method get the exception.
std::optional<SettingsValue> SettingsContainerBase::GetValue(Target target, const QString& key) const {
    return GetApplicationDataContainer(target).Lookup(key);
}

bool SettingsContainerBase::IsEmptyForWrite(const SettingsValue& value, bool trim) {
    switch (value.type()) {
    case SettingsValueType::None: return true;
    case SettingsValueType::String: {
        const QString text = value.toString();
        // With trim, a text of three blanks counts as empty and its key is removed; without trim
        // it is stored as it is.
        return trim ? text.trimmed().isEmpty() : text.isEmpty();
    }
    // An invalid date is treated like an empty text, so writing one deletes the key.
    case SettingsValueType::DateTimeOffset: return !value.toDateTime().isValid();
    default: return false; // numbers, Booleans, sizes, lists and composites always have a text
    }
}

void SettingsContainerBase::SetValue(Target target, const QString& key, const SettingsValue& value, bool trim) const {
    auto& data = ApplicationData::Current();
    UnlessRefused(target == Target::Roaming ? data.RoamingSettings() : data.LocalSettings(), [&] {
        // Opened inside the guarded write because opening creates a missing part, which a store
        // may refuse just like the write itself.
        auto container = GetApplicationDataContainer(target);
        if (IsEmptyForWrite(value, trim)) container.Remove(key);
        else container.Set(key, value);
    });
}

bool SettingsContainerBase::UnlessRefused(Platform::AppData::SettingsStore& store, const std::function<void()>& write) {
    // The window goes on with what it could read, and says once that changes are not kept.
    const auto refused = [&](const Platform::Exception& e) {
        // The bare throw rethrows the exception now being handled with its full type, so this
        // lambda may be called only from within a catch block.
        if (!ApplicationData::Current().TakeRefusedWrite(store, e)) throw;
    };
    try {
        write();
        return true;
    } catch (const Platform::IOException& e) {
        refused(e);
    } catch (const Platform::Sqlite::SqliteException& e) {
        refused(e);
    }
    return false;
}

std::optional<SettingsValue> SettingsContainerBase::ReadPresent(Target target, const QString& key,
                                                                bool* unreadable) const {
    std::optional<SettingsValue> v;
    try {
        v = GetValue(target, key);
    } catch (const Platform::FormatException& e) {
        ReportUnreadable(key, e);
        if (unreadable) *unreadable = true;
        return std::nullopt;
    }
    // A stored none value reads the same as a missing key, but unlike a decoding failure it leaves
    // the unreadable flag alone, so getters may replace it with their default.
    if (!v || v->isNone()) return std::nullopt;
    return v;
}

void SettingsContainerBase::ReportUnreadable(const QString& key, const Platform::Exception& why) const {
    static std::mutex mutex;
    static std::set<QString> reported;
    const QString where = containerName_ + QLatin1Char('/') + key;
    {
        std::lock_guard lock(mutex);
        // The name holds no target, so the same key failing in both the local and the roaming part
        // is logged once. The lock is released before logging.
        if (!reported.insert(where).second) return;
    }
    qCWarning(lcSettings).noquote() << QStringLiteral("The stored setting %1 cannot be read (%2); its default is used "
                                                      "and the stored value is left as it is.")
                                           .arg(where, why.Message());
}

void SettingsContainerBase::WriteRoamingCapable(const QString& key, const SettingsValue& value, bool markChanged,
                                                bool trim) {
    SetValue(RoamingTarget(), key, value, trim);
    if (markChanged) hasChanged_ = true;
}

void SettingsContainerBase::WriteLocal(const QString& key, const SettingsValue& value, bool markChanged, bool trim) {
    SetValue(Target::Local, key, value, trim);
    if (markChanged) hasChanged_ = true;
}

void SettingsContainerBase::WriteCurrentPicture(const QString& key, Enums::PersonalizationTarget target,
                                                const std::shared_ptr<Pictures::IPicture>& picture) {
    // A null picture becomes a none value, which deletes the record. The event follows the write,
    // so handlers that read the store find the new state, and it is raised for a null picture too.
    WriteLocal(key, picture ? SettingsValue(picture->Save()) : SettingsValue(), false);
    SettingsEvents::ThrowPictureChangedEvent(target, picture);
}

std::shared_ptr<Pictures::IPicture>
SettingsContainerBase::ReadCurrentPicture(const QString& key, std::optional<Pictures::PictureType> type) const {
    auto record = GetLocalIfType<Platform::CompositeValue>(key);
    if (!record) return nullptr;
    return type ? Pictures::PictureLoader::Load(record, *type) : Pictures::PictureLoader::Load(record);
}

bool SettingsContainerBase::MoveRoamingValues(bool roam, const std::vector<RoamingValue>& values) {
    const bool roaming = IsRoamingEnabled();
    if (roam == roaming) return false;
    isSwitching_ = true;
    struct ClearOnExit {
        std::atomic<bool>& flag;
        ~ClearOnExit() { flag = false; } // a failed switch must not silence later snapshots
    } clear{isSwitching_};

    std::vector<SettingsValue> read;
    read.reserve(values.size());
    // Must run before anything is written: the getters behind Read look in the part RoamingState
    // names, and after the flip that would be the other one. A missing value comes back as its
    // default.
    for (const auto& v : values) read.push_back(v.Read());

    // Both parts must exist, as after any access.
    GetApplicationDataContainer(Target::Local);
    GetApplicationDataContainer(Target::Roaming);
    auto& data = ApplicationData::Current();
    auto writeInto = [&](SettingsBatch& batch) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Removing the key also clears an old copy left in the new part, which would otherwise
            // come back to life after the switch.
            if (IsEmptyForWrite(read[i], true)) batch.Remove(containerName_, values[i].Key);
            else batch.Set(containerName_, values[i].Key, read[i]);
        }
    };
    auto removeFrom = [&](SettingsBatch& batch) {
        for (const auto& v : values) batch.Remove(containerName_, v.Key);
    };

    std::exception_ptr removalFailure;
    if (roaming) {
        // A refused first half moves nothing: the roaming part stays whole and in use.
        if (!UnlessRefused(data.LocalSettings(), [&] { data.LocalSettings().Transact(writeInto); })) return false;
        try {
            // Deletion and flip share one transaction. Flipping separately could leave roaming
            // still chosen with its values already gone.
            data.RoamingSettings().Transact([&](SettingsBatch& batch) {
                removeFrom(batch);
                batch.Set(containerName_, kRoamingState, SettingsValue(false));
            });
        } catch (...) {
            removalFailure = std::current_exception(); // the roaming part is whole and still in use
        }
    } else {
        const bool moved = UnlessRefused(data.RoamingSettings(), [&] {
            // Here the flip commits together with the copied values, so the roaming part is never
            // in use without them. If this is refused, the local part stays in use untouched.
            data.RoamingSettings().Transact([&](SettingsBatch& batch) {
                writeInto(batch);
                batch.Set(containerName_, kRoamingState, SettingsValue(true));
            });
        });
        if (!moved) return false;
        try {
            data.LocalSettings().Transact(removeFrom);
        } catch (...) {
            removalFailure = std::current_exception(); // the moved values are in use; old copies stay behind
        }
    }

    hasChanged_ = true;
    // Side effects run even when the second half failed, and before that failure is rethrown.
    // IsSwitching is still true while they run.
    for (const auto& v : values)
        if (v.AfterWrite) v.AfterWrite();
    if (removalFailure) std::rethrow_exception(removalFailure);
    return true;
}

Platform::Event<const QString&, const Core::StringProperties&, const Core::Metrics&>&
SettingsContainerBase::SnapshotSent() {
    static Platform::Event<const QString&, const Core::StringProperties&, const Core::Metrics&> event;
    return event;
}

void SettingsContainerBase::TrackSnapshot(const QString& eventName, const Core::StringProperties& properties,
                                          const Core::Metrics* metrics) {
    Core::Telemetry::TrackEvent(eventName, &properties, metrics);
    // Cleared before the event is raised, so a change made by a handler marks the container again.
    // It also drops marks set by getters that stored defaults while the properties were collected.
    hasChanged_ = false;
    SnapshotSent().Raise(eventName, properties, metrics ? *metrics : Core::Metrics{});
}

QString SettingsContainerBase::NumberText(double value) {
    QLocale locale = Core::Device::CurrentCulture();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double magnitude = std::fabs(value);
    // Zero is excluded because it would otherwise fall below 1e-5. For example, 0.00001 stays in
    // plain form, while 0.000001 and 1e15 use the 'g' format.
    const bool scientific = std::isfinite(value) && value != 0 && (magnitude >= 1e15 || magnitude < 1e-5);
    return locale.toString(value, scientific ? 'g' : 'f', QLocale::FloatingPointShortest);
}

bool SettingsContainerBase::SwitchRoaming(bool roam, const std::vector<SettingRow>& table) {
    std::vector<RoamingValue> values;
    for (const SettingRow& row : table)
        if (!row.Key.isEmpty()) values.push_back({row.Key, row.Read, row.AfterWrite});
    return MoveRoamingValues(roam, values);
}

Core::StringProperties SettingsContainerBase::SnapshotProperties(const std::vector<SettingRow>& table,
                                                                 bool withRoamingChoice) {
    Core::StringProperties properties;
    if (withRoamingChoice)
        properties.set(QStringLiteral("IsRoamingEnabled"), Platform::BooleanText(IsRoamingEnabled()));
    for (const SettingRow& row : table)
        if (!row.SnapshotName.isEmpty()) properties.set(row.SnapshotName, row.SnapshotText());
    return properties;
}

} // namespace Quorvel::BrightmereApp::Data::Containers
