#pragma once
// What the reporting tests share: a fresh home, a loopback ingestion server
// that the analytics client sends to, and the names of the events raised.
// The facade is one per process, so every case runs in a process of its own.
#include <QString>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/Telemetry.h"
#include "platform/Analytics/AnalyticsClient.h"
#include "platform/Analytics/LogQueue.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/TempHome.h"

namespace Brightmere::Test {

using Json = Quorvel::BrightmereApp::Platform::Analytics::Json;

// Every record an ingestion server was sent, with its properties.
inline std::vector<Json> SentLogs(const HttpFixtureServer& server) {
    std::vector<Json> logs;
    for (const auto& r : server.RequestsTo("/logs")) {
        Json body = Json::parse(r.body.toStdString());
        for (const auto& log : body["logs"]) logs.push_back(log);
    }
    return logs;
}

class TelemetryTestBase : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        Answer(200);
        Quorvel::BrightmereApp::Platform::Analytics::AnalyticsClient::SetIngestionEndpoint(server.BaseUrl());
        subscription = Quorvel::BrightmereApp::Core::Telemetry::CustomEventLogged().Subscribe(
            [this](const Quorvel::BrightmereApp::Core::TelemetryEventArgs& e) {
                std::lock_guard lock(eventsMutex);
                events.push_back(e.Name);
            });
    }

    void Answer(int status) {
        server.ClearRoutes();
        server.Route("POST", "/logs", FixtureResponse::Json("{}", status));
    }

    // Every record the server was sent.
    std::vector<Json> Received() const { return SentLogs(server); }

    // An event by its name, a failure report as "error:" and its code.
    static std::string Label(const Json& log) {
        if (log["type"] == "event") return log["name"].get<std::string>();
        return "error:" + log["properties"].value("Code", std::string("?"));
    }
    std::multiset<std::string> ReceivedLabels() const {
        std::multiset<std::string> out;
        for (const auto& log : Received()) out.insert(Label(log));
        return out;
    }
    const Json* Find(const std::vector<Json>& logs, const std::string& label) const {
        for (const auto& log : logs)
            if (Label(log) == label) return &log;
        return nullptr;
    }

    std::vector<QString> Events() {
        std::lock_guard lock(eventsMutex);
        return events;
    }
    void ClearAll() {
        server.ClearRequests();
        std::lock_guard lock(eventsMutex);
        events.clear();
    }
    static int Queued() {
        using namespace Quorvel::BrightmereApp::Platform::Analytics;
        return LogQueue(AnalyticsClient::QueuePath()).Count();
    }

    HttpFixtureServer server;
    std::mutex eventsMutex;
    std::vector<QString> events;
    Quorvel::BrightmereApp::Platform::Event<const Quorvel::BrightmereApp::Core::TelemetryEventArgs&>::Subscription
        subscription;
};

} // namespace Brightmere::Test
