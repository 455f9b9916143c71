/*
 * Reads and writes settings through a SettingsContainerBase made afresh for each call, turning
 * stored values into QVariants for QML. Reads and writes of a single key pick the local or roaming
 * part through PartOf(), while values() walks both. Apart from that, useLocale() changes the
 * process's default locale and remembers the first one for the destructor.
 */
#include "tests/qmltest/helpers/StoredSettings.h"

#include <QLocale>
#include <chrono>

#include "data/Settings/SettingsContainerBase.h"

StoredSettings::~StoredSettings() {
    // savedLocale_ is valid only after useLocale() was called, so an object that never changed the
    // locale leaves it alone.
    if (savedLocale_.isValid()) QLocale::setDefault(savedLocale_.toLocale());
}

namespace {
using namespace Quorvel::BrightmereApp;
using Target = Data::Containers::SettingsContainerBase::Target;

QVariant FromStored(const Platform::SettingsValue& v) {
    using Platform::SettingsValueType;
    switch (v.type()) {
    case SettingsValueType::Boolean: return v.toBool();
    case SettingsValueType::Int32: return v.toInt32();
    // QVariant takes qint64 directly; where the 64-bit type is long, passing it without the cast
    // would be ambiguous.
    case SettingsValueType::Int64: return qint64(v.toInt64());
    case SettingsValueType::Double: return v.toDouble();
    case SettingsValueType::String: return v.toString();
    case SettingsValueType::StringList: return v.toStringList();
    case SettingsValueType::DateTimeOffset: return v.toDateTime();
    case SettingsValueType::TimeSpan:
        // Cut to whole seconds before the division: 90 s gives 1.5 minutes, and 1500 ms counts as
        // 1 s.
        return double(std::chrono::duration_cast<std::chrono::seconds>(v.toTimeSpan()).count()) / 60.0;
    // A type without a case here comes back as its name in brackets, so it is still visible to a
    // test.
    default: return QStringLiteral("(%1)").arg(Platform::ToString(v.type()));
    }
}

// The part named, or the one the container's roaming choice uses.
Target PartOf(Data::Containers::SettingsContainerBase& settings, const QString& part) {
    if (part.isEmpty()) return settings.IsRoamingEnabled() ? Target::Roaming : Target::Local;
    // Any text other than "roaming" means the local part.
    return part == QLatin1String("roaming") ? Target::Roaming : Target::Local;
}
} // namespace

QVariant StoredSettings::value(const QString& container, const QString& key, const QString& part) const {
    Data::Containers::SettingsContainerBase settings(container);
    const auto v = settings.GetValue(PartOf(settings, part), key);
    // A missing key gives an invalid QVariant, which is how QML gets undefined.
    return v ? FromStored(*v) : QVariant();
}

void StoredSettings::setValue(const QString& container, const QString& key, const QVariant& value,
                              const QString& type, const QString& part) const {
    Data::Containers::SettingsContainerBase settings(container);
    // Text is the starting point, so a type name not matched below is stored as a string too.
    Platform::SettingsValue stored = value.toString();
    if (type == QLatin1String("bool")) stored = value.toBool();
    else if (type == QLatin1String("int")) stored = std::int32_t(value.toInt());
    else if (type == QLatin1String("double")) stored = value.toDouble();
    settings.SetValue(PartOf(settings, part), key, stored, false);
}

QVariantMap StoredSettings::values(const QString& container) const {
    Data::Containers::SettingsContainerBase settings(container);
    QVariantMap all;
    // The prefix keeps a key that is in both parts apart: Theme would give "local:Theme" and
    // "roaming:Theme".
    for (const auto& [name, target] : {std::pair{"local:", Target::Local}, std::pair{"roaming:", Target::Roaming}})
        for (const auto& [key, v] : settings.GetApplicationDataContainer(target).Values())
            all.insert(QLatin1String(name) + key, FromStored(v).toString());
    return all;
}

void StoredSettings::useLocale(const QString& name) {
    // Saved on the first change only: after "de" and then "fr", an empty name brings back the
    // locale from before "de".
    if (!savedLocale_.isValid()) savedLocale_ = QLocale();
    QLocale::setDefault(name.isEmpty() ? savedLocale_.toLocale() : QLocale(name));
}
