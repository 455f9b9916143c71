#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/Extensions.h"
#include "data/migration/DataMigrationStepException.h"
#include "platform/Paths.h"
#include "tests/data/migration/MigrationTestSupport.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::DataMigration;
using Brightmere::Test::Json;
using Brightmere::Test::MigrationTest;
using Brightmere::Test::ReadJournal;
using Brightmere::Test::RecordingRegistry;
using Brightmere::Test::StepScript;
using Brightmere::Test::StoreVersion;
using Platform::AppData::ApplicationData;

namespace {

// Every step of the registry that a run from 20 reaches, in run order: the
// pre-steps of all versions first, then the steps, then the post-steps.
const QStringList kFrom20 = {
    "V0021_PreMigration",          "V0024_PreMigration",
    "V0021_WinSpotlightMigration", "V0021_BackgroundMigration",
    "V0021_LockscreenMigration",   "V0022_WinSpotlightMigration",
    "V0023_WinSpotlightMigration", "V0027_NetworkMigration",
    "V0027_BackgroundMigration",   "V0027_LockscreenMigration",
    "V0029_BackgroundMigration",   "V0029_LockscreenMigration",
    "V0030_BingMigration",         "V0030_WinSpotlightMigration",
    "V0032_BackgroundMigration",   "V0032_LockscreenMigration",
    "V0034_BackgroundMigration",   "V0034_LockscreenMigration",
    "V0035_PageStateMigration",    "V0037_BackgroundMigration",
    "V0037_LockscreenMigration",   "V0037_BingMigration",
    "V0037_WinSpotlightMigration", "V0037_NetworkMigration",
    "V0038_WinSpotlightMigration", "V0038_BackgroundMigration",
    "V0038_LockscreenMigration",   "V0040_BackgroundTasksMigration",
    "V0041_PicturesDataMigration", "V0042_FeedbackDataMigration",
    "V0043_PicturesDataMigration", "V0044_PicturesDataMigration",
    "V0045_BingMigration",         "V0021_PostMigration",
    "V0025_PostMigration",         "V0028_PostMigration",
};

QStringList WithFrom(const QStringList& steps, int from) {
    QStringList out;
    for (const QString& s : steps) out << s + QLatin1Char(' ') + QString::number(from);
    return out;
}

} // namespace

TEST_F(MigrationTest, EachStoredVersionLeadsToItsOwnWork) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> stored; // none: a fresh store
        QStringList steps;                   // run, each with the stored version
        std::uint32_t versionAfter;
        bool cleared;
        std::vector<QString> events; // usage events and reports, in order
        bool dataChanged;
    };
    const std::vector<Case> cases = {
        {"fresh store", std::nullopt, {}, 45, false, {}, true},
        {"version 0", 0u, {}, 45, false, {}, true},
        {"current", 45u, {}, 45, false, {}, false},
        {"newer release", 46u, {}, 0, true, {"DataMigration"}, false},
        {"much newer release", 1000u, {}, 0, true, {"DataMigration"}, false},
        {"one version behind", 44u, {"V0045_BingMigration"}, 45, false, {"DataMigration"}, true},
        {"from 20", 20u, kFrom20, 45, false, {"DataMigration"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        if (c.stored) StoreVersion(*c.stored);
        ApplicationData::Current().LocalContainer("GeneralSettings").Set("Audience", QString("insider"));
        const QString keptFile = Platform::Paths::LocalFolder() + "/kept.txt";
        QFile(keptFile).open(QIODevice::WriteOnly);
        int changes = 0;
        auto subscription = ApplicationData::Current().DataChanged().Subscribe([&] { ++changes; });
        int callbacks = 0;

        Platform::WaitFor(DataMigrationEngine::MigrateAsync([&] { ++callbacks; }, RecordingRegistry(journal)));

        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(StoredVersion(), c.versionAfter);
        EXPECT_EQ(ReadJournal(journal), WithFrom(c.steps, c.stored.value_or(0)));
        EXPECT_EQ(ApplicationData::Current().LocalSettings().ContainsKey("GeneralSettings", "Audience"), !c.cleared);
        EXPECT_EQ(QFile::exists(keptFile), !c.cleared);
        if (c.dataChanged) {
            EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return changes > 0; }));
        } else {
            Brightmere::Test::WaitUntil([] { return false; }, 200); // what is on its way arrives
            EXPECT_EQ(changes, 0);
        }
        Core::Telemetry::Flush();
        EXPECT_EQ(Events(), c.events);
        if (c.events.empty()) continue;
        const auto sent = All("DataMigration");
        ASSERT_EQ(sent.size(), 1u);
        Json expected = Json::object();
        expected["Status"] = c.cleared ? "Cleared" : "Success";
        expected["FromVersion"] = std::to_string(*c.stored);
        expected["DesiredVersion"] = "45";
        EXPECT_EQ(sent[0]["properties"], expected);
    }
}

TEST_F(MigrationTest, AClearedStoreIsConvertedOnTheNextStartInsteadOfClearedAgain) {
    StoreVersion(46);
    Platform::WaitFor(DataMigrationEngine::MigrateAsync({}, RecordingRegistry(journal)));
    ASSERT_EQ(StoredVersion(), 0u);
    ApplicationData::Current().LocalContainer("GeneralSettings").Set("Audience", QString("insider"));

    Platform::WaitFor(DataMigrationEngine::MigrateAsync({}, RecordingRegistry(journal)));

    EXPECT_EQ(StoredVersion(), 45u);
    EXPECT_TRUE(ApplicationData::Current().LocalSettings().ContainsKey("GeneralSettings", "Audience"));
}

TEST_F(MigrationTest, AFailedStepEndsTheRunAsItsRecoverySays) {
    using Recovery = StepScript::Recovery;
    const QString failing = "V0042_FeedbackDataMigration";
    const std::string failingId = "79679444-a462-4d85-84af-ee25b36ce9a2";
    const QStringList upToFailing = {"V0040_BackgroundTasksMigration", "V0041_PicturesDataMigration", failing};
    const QStringList all =
        upToFailing + QStringList{"V0043_PicturesDataMigration", "V0044_PicturesDataMigration", "V0045_BingMigration"};
    struct Case {
        const char* name;
        Recovery recovery;
        std::vector<QString> events;
        QStringList steps;
        bool fatal;
        // "MigrationRecoveryState" of each recovery report, in order.
        std::vector<std::pair<std::string, std::string>> recoveryReports;
    };
    const std::vector<Case> cases = {
        {"recovery completes",
         Recovery::Completes,
         {"Exception_DME001", "DataMigration"},
         all,
         false,
         {{"error:DME001", "Success"}}},
        {"default recovery",
         Recovery::Default,
         {"Exception_DME001", "DataMigration", "Exception_DME004", "DataMigration"},
         upToFailing,
         true,
         {{"error:DME001", "NotImplemented"}}},
        {"recovery throws",
         Recovery::Throws,
         {"Exception_DME002", "Exception_DME001", "DataMigration", "Exception_DME004", "DataMigration"},
         upToFailing,
         true,
         {{"error:DME002", "RecoveryFailure"}, {"error:DME001", "Failure"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        StoreVersion(39);
        StepScript script;
        script.fail = true;
        script.recovery = c.recovery;

        bool callback = false;
        std::exception_ptr failure;
        try {
            Platform::WaitFor(DataMigrationEngine::MigrateAsync([&] { callback = true; },
                                                                RecordingRegistry(journal, {{failing, script}})));
        } catch (...) {
            failure = std::current_exception();
        }

        EXPECT_EQ(ReadJournal(journal), WithFrom(c.steps, 39));
        EXPECT_EQ(Core::Extensions::IsFailureOf<FatalDataMigrationException>(failure), c.fatal);
        EXPECT_EQ(callback, !c.fatal);
        EXPECT_EQ(StoredVersion(), c.fatal ? 39u : 45u);
        Core::Telemetry::Flush();
        EXPECT_EQ(Events(), c.events);

        for (const auto& [label, state] : c.recoveryReports) {
            const auto reports = All(label);
            ASSERT_EQ(reports.size(), 1u) << label;
            const Json& p = reports[0]["properties"];
            EXPECT_EQ(p["Scope"], "DataMigration_Exceptions");
            EXPECT_EQ(p["MigrationRecoveryState"], state);
            EXPECT_EQ(p["StepId"], failingId);
            EXPECT_EQ(p["StepName"], "FeedbackDataMigration");
            EXPECT_EQ(p["StepAppVersion"], "42");
            EXPECT_EQ(p["StepRevision"], "1");
            EXPECT_EQ(p["FromVersion"], "39");
            EXPECT_EQ(p["DesiredVersion"], "45");
            const bool ofRecovery = label == "error:DME002";
            EXPECT_EQ(p["IsRecoveryStep"], ofRecovery ? "True" : "False");
            EXPECT_EQ(p["MigrationMessage"], ofRecovery ? "recovery failed" : "disk gone");
            EXPECT_EQ(reports[0]["exception"]["type"], "DataMigrationStepException");
        }

        const auto statusEvents = All("DataMigration");
        for (std::size_t i = 0; i < statusEvents.size(); ++i) {
            const Json& p = statusEvents[i]["properties"];
            EXPECT_EQ(p["FromVersion"], "39");
            EXPECT_EQ(p["DesiredVersion"], "45");
            if (!c.fatal) {
                EXPECT_EQ(p["Status"], "Success");
                EXPECT_FALSE(p.contains("FailedPath"));
                continue;
            }
            EXPECT_EQ(p["Status"], "Failure");
            EXPECT_EQ(p["FailedPath"], "39 to 45");
            EXPECT_EQ(p["FailedStep"], failingId);
        }
        if (c.fatal) {
            const auto root = All("error:DME004");
            ASSERT_EQ(root.size(), 1u);
            EXPECT_EQ(root[0]["properties"]["Scope"], "MigrationRootState");
            EXPECT_EQ(root[0]["properties"]["StepName"], "FeedbackDataMigration");
        }
    }
}

TEST_F(MigrationTest, AFailureOutsideAnyStepIsReportedWithItsInnerFailure) {
    // A version whose step list cannot be read fails the run itself.
    class BrokenVersion final : public IAppDataMigration {
    public:
        std::int32_t AppVersion() const override { return 45; }
        IAppDataMigrationStep* PreStep() const override { return nullptr; }
        std::vector<IAppDataMigrationStep*> Steps() const override {
            throw Platform::InvalidOperationException("list gone",
                                                      std::make_exception_ptr(Platform::IOException("disk gone")));
        }
        IAppDataMigrationStep* PostStep() const override { return nullptr; }
    };
    MigrationList list;
    list.push_back(std::make_unique<BrokenVersion>());
    DataMigrationEngine engine(std::move(list));

    EXPECT_THROW(Platform::WaitFor(engine.MigrateAsync(44, 45)), FatalDataMigrationException);

    Core::Telemetry::Flush();
    EXPECT_EQ(Events(), (std::vector<QString>{"Exception_DME004", "Exception_DME004", "DataMigration"}));
    std::vector<std::string> scopes, messages;
    for (const auto& r : All("error:DME004")) {
        scopes.push_back(r["properties"]["Scope"]);
        messages.push_back(r["properties"]["MigrationMessage"]);
        EXPECT_FALSE(r["properties"].contains("StepName"));
        EXPECT_EQ(r["properties"]["StepId"], "00000000-0000-0000-0000-000000000000");
    }
    EXPECT_EQ(scopes, (std::vector<std::string>{"MigrationRootState", "MigrationRootState.Inner"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"list gone", "disk gone"}));
    const auto failed = All("DataMigration");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["properties"]["FailedPath"], "44 to 45");
    EXPECT_FALSE(failed[0]["properties"].contains("FailedStep"));
}

TEST_F(MigrationTest, AMisnamedClassStopsTheRunBeforeAnyStep) {
    StoreVersion(20);
    auto broken = [this] {
        MigrationList list = RecordingRegistry(journal)();
        // Made last, as the registry would meet a misnamed class among its own.
        class Misnamed final : public AppDataMigrationBase {
        public:
            Misnamed() : AppDataMigrationBase("Version46", nullptr, {}, nullptr) {}
        };
        list.push_back(std::make_unique<Misnamed>());
        return list;
    };
    try {
        Platform::WaitFor(DataMigrationEngine::MigrateAsync({}, broken));
        FAIL() << "the run went on";
    } catch (const Platform::FormatException& e) {
        EXPECT_EQ(e.Message(), "Incorrectly named IAppDataMigration object \"Version46\"");
    }
    EXPECT_TRUE(ReadJournal(journal).isEmpty());
    EXPECT_EQ(StoredVersion(), 20u);
}

TEST_F(MigrationTest, AStepFailureCarriesTheStepAndItsLoggingData) {
    StepScript script;
    script.logging = {{"CurrentImage.PictureUri", "ms-appdata:///local/a.jpg"},
                      {"FromVersion", "logged"},
                      {"CurrentImage.Title", QString()}};
    auto list = RecordingRegistry(journal, {{"V0045_BingMigration", script}})();
    IAppDataMigrationStep* step = list.back()->Steps().front();
    const auto inner = std::make_exception_ptr(Platform::IOException("disk gone"));

    const DataMigrationStepException e(inner, step, 20, 45, true);

    EXPECT_EQ(e.Message(), "DataMigration - From V20 To V45 - Step 'BingMigration' (v.45, r.1, is-recovery: True, "
                           "id: 19ec1586-3ad1-45ae-929f-098472ba5926)");
    EXPECT_EQ(e.InnerException(), inner);
    EXPECT_EQ(e.StepId(), QUuid::fromString(QStringLiteral("19EC1586-3AD1-45AE-929F-098472BA5926")));
    EXPECT_EQ(e.MigrationMessage(), "disk gone");
    EXPECT_EQ(e.AdditionalData(), script.logging);
    QStringList data;
    for (const auto& [key, value] : e.GetData())
        data << key + "=" + (value.isNull() ? QString("<none>") : Core::Extensions::TextForm(value).value_or(""));
    EXPECT_EQ(data, (QStringList{"FromVersion=20|logged", "DesiredVersion=45", "MigrationMessage=disk gone",
                                 "StepId=19ec1586-3ad1-45ae-929f-098472ba5926", "StepName=BingMigration",
                                 "StepRevision=1", "IsRecoveryStep=True", "StepAppVersion=45",
                                 "CurrentImage.PictureUri=ms-appdata:///local/a.jpg", "CurrentImage.Title=<none>"}));
    Core::Telemetry::Flush();
    EXPECT_TRUE(Events().empty());
}

TEST_F(MigrationTest, WithoutAStepTheFailureNamesNone) {
    const DataMigrationStepException e(nullptr, nullptr, 3, 45, false);
    EXPECT_EQ(e.Message(), "DataMigration - From V3 To V45 - Step '' (v., r., is-recovery: False, id: )");
    EXPECT_TRUE(e.StepId().isNull());
    EXPECT_TRUE(e.StepName().isNull());
    EXPECT_TRUE(e.MigrationMessage().isNull());
    EXPECT_EQ(e.GetData().keys(), (std::vector<QString>{"FromVersion", "DesiredVersion", "StepId", "StepRevision",
                                                        "IsRecoveryStep", "StepAppVersion"}));

    const FatalDataMigrationException fatal(3, 45);
    EXPECT_EQ(fatal.Message(), "A fatal error during application data migration has occured! Application can't start "
                               "(or Background Task can't run) in this state. See previously reported errors.");
    EXPECT_EQ(fatal.GetData().keys(), (std::vector<QString>{"FromVersion", "DesiredVersion"}));
    EXPECT_FALSE(fatal.InnerException());
}

TEST_F(MigrationTest, LoggingDataThatCannotBeCollectedIsReportedAndLeftOut) {
    StoreVersion(44);
    StepScript script;
    script.fail = true;
    script.recovery = StepScript::Recovery::Completes;
    script.loggingThrows = true;

    Platform::WaitFor(
        DataMigrationEngine::MigrateAsync({}, RecordingRegistry(journal, {{"V0045_BingMigration", script}})));

    Core::Telemetry::Flush();
    EXPECT_EQ(Events(), (std::vector<QString>{"Exception_DME003", "Exception_DME001", "DataMigration"}));
    const auto collecting = All("error:DME003");
    ASSERT_EQ(collecting.size(), 1u);
    EXPECT_EQ(collecting[0]["properties"].value("Scope", ""), "");
    EXPECT_EQ(collecting[0]["exception"]["message"], "bad kind");
    EXPECT_EQ(StoredVersion(), 45u);
}
