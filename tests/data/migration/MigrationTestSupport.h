#pragma once
// What the migration tests share: a fresh home with its settings store, the
// reports sent (through the loopback ingestion server), and a registry of the
// real shape whose steps write what they were asked to a journal file instead
// of doing their work, and fail or recover as a test's script says.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <map>

#include "core/Telemetry.h"
#include "data/migration/AppDataMigrationBase.h"
#include "data/migration/DataMigrationEngine.h"
#include "data/migration/Registry.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "tests/core/TelemetryTestSupport.h"
#include "tests/support/QtPrinters.h"

namespace Brightmere::Test {

namespace Migration = Quorvel::BrightmereApp::Data::DataMigration;

// What one recording step does besides writing its journal line.
struct StepScript {
    enum class Recovery { Default, Completes, Throws };
    bool fail = false; // MigrateAsync throws IOException "disk gone"
    Recovery recovery = Recovery::Default;
    bool loggingThrows = false;
    Migration::LoggingData logging;
    QString waitForFile; // MigrateAsync waits until this file exists
};
using StepScripts = std::map<QString, StepScript>; // by step class name

inline QString StepClassName(const Migration::IAppDataMigrationStep& step) {
    return QStringLiteral("V%1_%2").arg(step.AppVersion(), 4, 10, QLatin1Char('0')).arg(step.Name());
}

class RecordingStep final : public Migration::AppDataMigrationStepBase {
public:
    RecordingStep(const Migration::IAppDataMigrationStep& real, QString journal, StepScript script)
        : AppDataMigrationStepBase(StepClassName(real)), id_(real.Identifier()), revision_(real.Revision()),
          journal_(std::move(journal)), script_(std::move(script)) {}

    QUuid Identifier() const override { return id_; }
    std::int32_t Revision() const override { return revision_; }

    QCoro::Task<> MigrateAsync(std::uint32_t fromVersion) override {
        QFile f(journal_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(
                (StepClassName(*this) + QLatin1Char(' ') + QString::number(fromVersion) + QLatin1Char('\n')).toUtf8());
        f.close();
        while (!script_.waitForFile.isEmpty() && !QFile::exists(script_.waitForFile)) {
            QCoro::Task<> pause = Quorvel::BrightmereApp::Platform::Delay::Wait(std::chrono::milliseconds(10));
            co_await pause;
        }
        if (script_.fail) throw Quorvel::BrightmereApp::Platform::IOException(QStringLiteral("disk gone"));
    }

    QCoro::Task<> MigrateRecoveryAsync() override {
        switch (script_.recovery) {
        case StepScript::Recovery::Default: {
            QCoro::Task<> recovery = AppDataMigrationStepBase::MigrateRecoveryAsync();
            co_await recovery;
            break;
        }
        case StepScript::Recovery::Completes: break;
        case StepScript::Recovery::Throws:
            throw Quorvel::BrightmereApp::Platform::InvalidOperationException(QStringLiteral("recovery failed"));
        }
    }

    Migration::LoggingData GetLoggingData() override {
        if (script_.loggingThrows)
            throw Quorvel::BrightmereApp::Platform::InvalidCastException(QStringLiteral("bad kind"));
        return script_.logging;
    }

private:
    QUuid id_;
    std::int32_t revision_;
    QString journal_;
    StepScript script_;
};

class RecordingVersion final : public Migration::AppDataMigrationBase {
public:
    RecordingVersion(const Migration::IAppDataMigration& real, const QString& journal, const StepScripts& scripts)
        : AppDataMigrationBase(QStringLiteral("V%1").arg(real.AppVersion(), 4, 10, QLatin1Char('0')),
                               Copy(real.PreStep(), journal, scripts), CopyAll(real.Steps(), journal, scripts),
                               Copy(real.PostStep(), journal, scripts)) {}

private:
    static std::unique_ptr<Migration::IAppDataMigrationStep> Copy(const Migration::IAppDataMigrationStep* real,
                                                                  const QString& journal, const StepScripts& scripts) {
        if (!real) return nullptr;
        auto script = scripts.find(StepClassName(*real));
        return std::make_unique<RecordingStep>(*real, journal, script == scripts.end() ? StepScript{} : script->second);
    }
    static Migration::StepList CopyAll(const std::vector<Migration::IAppDataMigrationStep*>& real,
                                       const QString& journal, const StepScripts& scripts) {
        Migration::StepList list;
        for (const auto* step : real) list.push_back(Copy(step, journal, scripts));
        return list;
    }
};

// The registry's shape with recording steps.
inline Migration::DataMigrationEngine::MigrationSource RecordingRegistry(QString journal, StepScripts scripts = {}) {
    return [journal, scripts] {
        Migration::MigrationList list;
        for (const auto& real : Migration::CreateRegistry())
            list.push_back(std::make_unique<RecordingVersion>(*real, journal, scripts));
        return list;
    };
}

// The journal's lines: step class name and the fromVersion it was given.
inline QStringList ReadJournal(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline QCoro::Task<> KeepData(const Quorvel::BrightmereApp::Platform::AppData::SetVersionRequest&) { co_return; }

// Stores a data version as an earlier release would have left it.
inline void StoreVersion(std::uint32_t version) {
    Quorvel::BrightmereApp::Platform::WaitFor(
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::Current().SetVersionAsync(version, &KeepData));
}

// A home with its own settings store and reports sent to the loopback server
// as a background process sends them: one request each.
class MigrationTest : public TelemetryTestBase {
protected:
    void SetUp() override {
        TelemetryTestBase::SetUp();
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
        // The data-changed signal stays in this process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brightmere-test-bus");
        Quorvel::BrightmereApp::Core::Telemetry::SetPrivacyMode(Quorvel::BrightmereApp::Core::Enums::PrivacyMode::Full);
        Quorvel::BrightmereApp::Core::Telemetry::Initialize(
            Quorvel::BrightmereApp::Core::Enums::TelemetrySource::BackgroundTask, QStringLiteral("MigrationTest"));
        journal = Home().Root() + QStringLiteral("/journal.txt");
    }
    void TearDown() override {
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
        TelemetryTestBase::TearDown();
    }
    // Starts again from an empty store, local folder and journal, with no reports.
    void FreshStore() {
        using namespace Quorvel::BrightmereApp::Platform;
        AppData::ApplicationData::CloseCurrent();
        QDir(Paths::ConfigDir()).removeRecursively();
        QDir(Paths::LocalFolder()).removeRecursively();
        QDir().mkpath(Paths::LocalFolder());
        QFile::remove(journal);
        ClearAll();
    }
    static std::uint32_t StoredVersion() {
        return Quorvel::BrightmereApp::Platform::AppData::ApplicationData::Current().Version();
    }
    // Every report sent so far with this label, in the order sent.
    std::vector<Json> All(const std::string& label) {
        Quorvel::BrightmereApp::Core::Telemetry::Flush();
        std::vector<Json> out;
        for (const auto& log : Received())
            if (Label(log) == label) out.push_back(log);
        return out;
    }

    QString journal;
};

} // namespace Brightmere::Test
