#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

#include "tests/core/TelemetryTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using Brightmere::Test::Json;
using Brightmere::Test::TelemetryTestBase;
using Core::Enums::ExceptionCode;
using Core::Enums::PrivacyMode;
using Core::Enums::TelemetrySource;
using Platform::Analytics::AnalyticsClient;

namespace {
constexpr auto kIngestionArg = "--ingestion=";

QString ArgValue(const QString& prefix) {
    for (const QString& arg : QCoreApplication::arguments())
        if (arg.startsWith(prefix)) return arg.mid(prefix.size());
    return {};
}

class TelemetryKillTest : public TelemetryTestBase {};
} // namespace

// Run only as the child of the case below, in its home: reports are made while
// the server refuses them, then the process waits to be killed.
TEST(TelemetryKillHelper, DISABLED_QueueThenWaitForTheKill) {
    const QString endpoint = ArgValue(kIngestionArg);
    if (endpoint.isEmpty()) GTEST_SKIP() << "helper of TelemetryKillTest";
    AnalyticsClient::SetIngestionEndpoint(endpoint);
    Telemetry::SetPrivacyMode(PrivacyMode::Full);
    Telemetry::Initialize(TelemetrySource::BackgroundTask, "KilledTask");
    Telemetry::TrackEvent("K1");
    Telemetry::TrackEvent("K2");
    Telemetry::TrackException(Platform::IOException("lost?"), ExceptionCode::CAC005);
    Telemetry::Flush();
    std::printf("QUEUED %d\n", Platform::Analytics::LogQueue(AnalyticsClient::QueuePath()).Count());
    std::fflush(stdout);
    std::getchar(); // until the kill
}

TEST_F(TelemetryKillTest, AKilledRunLosesNoReportAndTheNextProcessSendsThem) {
    Answer(503);
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_filter=TelemetryKillHelper.DISABLED_QueueThenWaitForTheKill",
                        "--gtest_also_run_disabled_tests", kIngestionArg + server.BaseUrl()});
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    while (!out.contains("QUEUED") && child.waitForReadyRead(60000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("QUEUED 3")) << out.constData() << child.readAllStandardError().constData();
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(server.RequestsTo("/logs").empty()); // tried, and refused

    // This process is the next run.
    ClearAll();
    Answer(200);
    Telemetry::SetPrivacyMode(PrivacyMode::Full);
    Telemetry::Initialize(TelemetrySource::BackgroundTask, "NextTask");
    Telemetry::Flush();
    auto logs = Received();
    EXPECT_EQ(ReceivedLabels(), (std::multiset<std::string>{"K1", "K2", "error:CAC005"}));
    if (const Json* error = Find(logs, "error:CAC005")) {
        EXPECT_EQ((*error)["properties"]["SourceName"], "KilledTask");
    } else {
        ADD_FAILURE() << "the failure report of the killed run is missing";
    }
    EXPECT_EQ(Queued(), 0);

    ClearAll();
    Telemetry::Flush();
    EXPECT_TRUE(server.Requests().empty()); // nothing goes twice
}
