/*
 * Puts window tests on a fixture that sets telemetry to full privacy mode, subscribes to its
 * custom events and stores their names in order of arrival. A test acts first and then asks for
 * the whole list or for the failure reports in it.
 */
#pragma once
#include <QCoroTask>
#include <QStringList>
#include <mutex>

#include "core/Telemetry.h"
#include "tests/support/TempHome.h"

namespace Brightmere::Test {

// A test of the window's pieces in its own home, with failure reports
// collected ("Exception_<code>").
class WindowTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        Quorvel::BrightmereApp::Core::Telemetry::SetPrivacyMode(Quorvel::BrightmereApp::Core::Enums::PrivacyMode::Full);
        events_ = Quorvel::BrightmereApp::Core::Telemetry::CustomEventLogged().Subscribe(
            [this](const Quorvel::BrightmereApp::Core::TelemetryEventArgs& e) {
                // The handler and the two readers share one list, so each takes the same lock.
                std::lock_guard lock(mutex_);
                events_seen_ << e.Name;
            });
    }
    void TearDown() override {
        // The handler captures this fixture, so the subscription ends before the home is torn
        // down.
        events_.Reset();
        TempHomeTest::TearDown();
    }
    QStringList Reports() {
        std::lock_guard lock(mutex_);
        QStringList reports;
        for (const QString& name : events_seen_)
            if (name.startsWith(QLatin1String("Exception_"))) reports << name;
        return reports;
    }
    QStringList Events() {
        std::lock_guard lock(mutex_);
        return events_seen_;
    }

private:
    std::mutex mutex_;
    QStringList events_seen_;
    Quorvel::BrightmereApp::Platform::Event<const Quorvel::BrightmereApp::Core::TelemetryEventArgs&>::Subscription
        events_;
};

} // namespace Brightmere::Test
