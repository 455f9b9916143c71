#pragma once
// What the tests of the maker's server features share: the server on a
// loopback port under the host "maker.test", a private bus (no network
// service on it: the gate is open), the reports the facade sends, and waits
// that return at once.
#include <QTcpServer>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/DynamicSettings.h"
#include "core/Telemetry.h"
#include "core/Updates/MakerServer.h"
#include "platform/Clock.h"
#include "tests/core/TelemetryTestSupport.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/PrivateBus.h"

namespace Brightmere::Test {

class MakerServerTestBase : public TelemetryTestBase {
protected:
    using MakerServer = Quorvel::BrightmereApp::Core::Updates::MakerServer;

    void SetUp() override {
        TelemetryTestBase::SetUp();
        Quorvel::BrightmereApp::Core::Telemetry::SetPrivacyMode(Quorvel::BrightmereApp::Core::Enums::PrivacyMode::Full);
        Quorvel::BrightmereApp::Platform::Delay::Set(std::make_shared<Quorvel::BrightmereApp::Platform::FakeDelay>());
        qputenv("BRIGHTMERE_HOST_MAP", ("https://maker.test=" + maker.BaseUrl()).toUtf8());
        MakerServer::SetTestOverride(MakerServer::TestOverride{QStringLiteral("maker.test"), std::nullopt});
        Quorvel::BrightmereApp::Core::DynamicSettings::ResetForTests();
    }
    void TearDown() override {
        MakerServer::SetTestOverride(std::nullopt);
        qunsetenv("BRIGHTMERE_HOST_MAP");
        Quorvel::BrightmereApp::Platform::Delay::Set(nullptr);
        TelemetryTestBase::TearDown();
    }

    void ShortTimeout() {
        MakerServer::SetTestOverride(
            MakerServer::TestOverride{QStringLiteral("maker.test"), std::chrono::milliseconds(150)});
    }
    // The host now points at a port nobody listens on.
    void Unreachable() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        qputenv("BRIGHTMERE_HOST_MAP",
                QStringLiteral("https://maker.test=http://127.0.0.1:%1").arg(probe.serverPort()).toUtf8());
    }

    // The "Status" of every usage event of that name (reports travel in
    // parallel requests, so their order is not kept: Raised() tells it).
    std::multiset<std::string> Statuses(const std::string& event) {
        Quorvel::BrightmereApp::Core::Telemetry::Flush();
        std::multiset<std::string> out;
        for (const auto& log : Received())
            if (Label(log) == event) out.insert(log["properties"].value("Status", std::string("?")));
        return out;
    }
    // The failure reports, as "error:" and their code.
    std::multiset<std::string> Errors() {
        Quorvel::BrightmereApp::Core::Telemetry::Flush();
        std::multiset<std::string> out;
        for (const auto& log : Received())
            if (log["type"] != "event") out.insert(Label(log));
        return out;
    }
    // The network statistics sent, as "Success Ok", "Failure NotFound" ...
    std::multiset<std::string> NetworkOutcomes() {
        Quorvel::BrightmereApp::Core::Telemetry::Flush();
        std::multiset<std::string> out;
        for (const auto& log : Received())
            if (Label(log).rfind("Network.", 0) == 0)
                out.insert(log["properties"].value("Result", std::string("?")) + " " +
                           log["properties"].value("StatusCode", std::string("?")));
        return out;
    }
    // The names raised, in order, leaving out the network statistics.
    std::vector<QString> Raised() {
        std::vector<QString> out;
        for (const QString& name : Events())
            if (!name.startsWith(QLatin1String("Network"))) out.push_back(name);
        return out;
    }
    std::optional<Json> Error(const std::string& label) {
        Quorvel::BrightmereApp::Core::Telemetry::Flush();
        auto logs = Received();
        if (const Json* found = Find(logs, label)) return *found;
        return std::nullopt;
    }

    PrivateBus bus;
    HttpFixtureServer maker;
};

} // namespace Brightmere::Test
