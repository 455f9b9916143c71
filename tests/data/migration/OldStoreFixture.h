#pragma once
// Stores as older releases left them: typed values written straight into the
// real settings databases of the temporary home, the whole store read back as
// readable lines, and the real steps and engine run over them.
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <exception>
#include <vector>

#include "data/Settings/SettingsContainerBase.h"
#include "data/migration/DataMigrationEngine.h"
#include "data/migration/DataMigrationStepException.h"
#include "data/migration/Registry.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/SettingsValue.h"
#include "platform/WaitFor.h"
#include "tests/data/migration/MigrationTestSupport.h"

namespace Brightmere::Test {

using OldValue = Quorvel::BrightmereApp::Platform::SettingsValue;
using OldRecord = Quorvel::BrightmereApp::Platform::CompositeValue;

enum class StorePart { Local, Roaming };

// One value under one key of one container's part, of the type it was written with.
struct StoredValue {
    StorePart part;
    QString container;
    QString key;
    OldValue value;
};
using StoredValues = std::vector<StoredValue>;

inline StoredValue Local(const QString& container, const QString& key, const OldValue& value) {
    return {StorePart::Local, container, key, value};
}
inline StoredValue Roaming(const QString& container, const QString& key, const OldValue& value) {
    return {StorePart::Roaming, container, key, value};
}

inline Quorvel::BrightmereApp::Platform::AppData::SettingsStore& StoreOf(StorePart part) {
    auto& data = Quorvel::BrightmereApp::Platform::AppData::ApplicationData::Current();
    return part == StorePart::Local ? data.LocalSettings() : data.RoamingSettings();
}

inline void WriteStored(const StoredValues& values) {
    for (const auto& v : values) StoreOf(v.part).Set(v.container, v.key, v.value);
}

// The roaming choice of a container, as the settings pages store it.
inline void SetRoaming(const QString& container, bool roam) {
    StoreOf(StorePart::Roaming).Set(container, QStringLiteral("RoamingState"), OldValue(roam));
}

namespace StoreLinesDetail {
inline void Add(QStringList& lines, const QString& where, const OldValue& value) {
    using Quorvel::BrightmereApp::Platform::SettingsValueType;
    if (value.type() == SettingsValueType::Composite && !value.toComposite().empty()) {
        for (const auto& [key, inner] : value.toComposite()) Add(lines, where + QLatin1Char('.') + key, inner);
        return;
    }
    lines << where + QStringLiteral(" = ") + Quorvel::BrightmereApp::Platform::ToString(value.type()) +
                 QLatin1Char(' ') + value.displayText();
}
inline QString Where(StorePart part, const QString& container, const QString& key) {
    return (part == StorePart::Local ? QStringLiteral("local ") : QStringLiteral("roaming ")) + container +
           QLatin1Char('/') + key;
}
} // namespace StoreLinesDetail

// Values as lines "local BingSettings/IsAutosaveImage = Boolean True", a
// record entry by entry ("local BingSettings/CurrentImage.Title = String A"),
// sorted, so that a whole store compares in one look.
inline QStringList Lines(const StoredValues& values) {
    QStringList lines;
    for (const auto& v : values)
        StoreLinesDetail::Add(lines, StoreLinesDetail::Where(v.part, v.container, v.key), v.value);
    lines.sort();
    return lines;
}

// What the store holds now, in the same lines: every container of both parts,
// or only those named. The roaming choice ("RoamingState") is left out unless
// asked for, as reading a roaming-capable value stores it.
inline QStringList StoreLines(const QStringList& containers = {}, bool withRoamingState = false) {
    QStringList lines;
    for (StorePart part : {StorePart::Local, StorePart::Roaming}) {
        auto& store = StoreOf(part);
        for (const QString& container : store.ContainerNames()) {
            if (!containers.isEmpty() && !containers.contains(container)) continue;
            for (const auto& [key, value] : store.Values(container)) {
                if (!withRoamingState && key == QLatin1String("RoamingState")) continue;
                StoreLinesDetail::Add(lines, StoreLinesDetail::Where(part, container, key), value);
            }
        }
    }
    lines.sort();
    return lines;
}

// The real step of that class name ("V0012_BingMigration"), with the registry that owns it.
class RealStep {
public:
    explicit RealStep(const QString& className) : list_(Quorvel::BrightmereApp::Data::DataMigration::CreateRegistry()) {
        for (const auto& version : list_) {
            std::vector<Migration::IAppDataMigrationStep*> steps = version->Steps();
            steps.push_back(version->PreStep());
            steps.push_back(version->PostStep());
            for (auto* step : steps)
                if (step && StepClassName(*step) == className) step_ = step;
        }
        if (!step_) throw std::invalid_argument("no step " + className.toStdString());
    }
    Migration::IAppDataMigrationStep& operator*() const { return *step_; }
    Migration::IAppDataMigrationStep* operator->() const { return step_; }

    // Runs the step alone; its failure reaches the caller.
    void Run(std::uint32_t fromVersion) const {
        Quorvel::BrightmereApp::Platform::WaitFor(step_->MigrateAsync(fromVersion));
    }

private:
    Migration::MigrationList list_;
    Migration::IAppDataMigrationStep* step_ = nullptr;
};

// One current-picture record ("CurrentImage" of a container's local part)
// before and after a step; none: absent.
struct CurrentPictureCase {
    const char* name;
    std::optional<OldValue> before;
    std::optional<OldValue> after;
};

// A home whose store a test fills as an older release left it, then migrates
// with the real registry.
class OldStoreTest : public MigrationTest {
protected:
    // Runs the step of `version` of each container ("V0004" and
    // "BingSettings": "V0004_BingMigration") over each case in a fresh store,
    // where the other containers and the container's roaming part hold a
    // record that must stay as it is.
    void ExpectCurrentPictureRewrites(const QString& version, const QStringList& containers,
                                      const std::vector<CurrentPictureCase>& cases, std::uint32_t fromVersion = 3) {
        const OldRecord bystander{{"PictureUri", "ms-appdata:///local/other.jpg"},
                                  {"PictureType", std::int32_t(1)},
                                  {"OptimalPictureSize", QSizeF(1920, 1200)},
                                  {"Copyright", "other"},
                                  {"DefaultPictureUri", "ms-appdata:///local/other.jpg"}};
        for (const QString& container : containers) {
            const QString step = version + QLatin1Char('_') + QString(container).remove("Settings") + "Migration";
            for (const auto& c : cases) {
                SCOPED_TRACE(step.toStdString() + ": " + c.name);
                FreshStore();
                StoredValues before;
                for (const QString& other : containers)
                    if (other != container) before.push_back(Local(other, "CurrentImage", bystander));
                before.push_back(Roaming(container, "CurrentImage", bystander));
                StoredValues after = before;
                if (c.before) before.push_back(Local(container, "CurrentImage", *c.before));
                if (c.after) after.push_back(Local(container, "CurrentImage", *c.after));
                WriteStored(before);

                RealStep(step).Run(fromVersion);

                EXPECT_EQ(StoreLines(), Lines(after));
            }
        }
    }

    // Stores `from` as the data version and runs the real migration to the
    // current version; the failure that ends the run, if any.
    std::exception_ptr MigrateFrom(std::uint32_t from) {
        StoreVersion(from);
        try {
            Quorvel::BrightmereApp::Platform::WaitFor(Migration::DataMigrationEngine::MigrateAsync());
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Runs the real versions above `from` up to `to` with one engine, as a
    // migration to `to` would, without the set-version request; the failure
    // that ends the run, if any.
    static std::exception_ptr RunVersions(std::uint32_t from, std::uint32_t to) {
        Migration::DataMigrationEngine engine;
        try {
            Quorvel::BrightmereApp::Platform::WaitFor(engine.MigrateAsync(from, to));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // The changed flag of a facade container (which sends its next usage snapshot).
    template <typename Interface>
    static Quorvel::BrightmereApp::Data::Containers::SettingsContainerBase& Base(Interface* container) {
        return dynamic_cast<Quorvel::BrightmereApp::Data::Containers::SettingsContainerBase&>(*container);
    }
};

} // namespace Brightmere::Test
