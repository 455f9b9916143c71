/*
 * Fixture base for the settings tests: it builds on the application data home of AppDataHomeTest,
 * listens to the static SnapshotSent event and collects what is sent in snapshots. Its two lookups
 * read the stores directly, past the containers, so a test can tell a stored value from a default
 * that a getter made up. A derived fixture that overrides SetUp or TearDown has to call the one
 * here.
 */
#pragma once
#include <QLocale>
#include <vector>

#include "data/Settings/SettingsContainerBase.h"
#include "tests/platform/AppDataTestSupport.h"

namespace Brightmere::Test {

// A fresh settings store per test that also records the usage snapshots sent.
class SettingsTest : public AppDataHomeTest {
protected:
    // Owns copies, because the handler receives references and the tests look at the data long
    // after the call.
    struct Snapshot {
        QString name;
        Quorvel::BrightmereApp::Core::StringProperties properties;
        Quorvel::BrightmereApp::Core::Metrics metrics;
    };
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // Signals stay in this process: delivered by the next processEvents().
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brightmere-test-bus");
        // Replaces the empty handle. The event is static, so snapshots of any container in the
        // process arrive here.
        subscription_ = Quorvel::BrightmereApp::Data::Containers::SettingsContainerBase::SnapshotSent().Subscribe(
            [this](const QString& name, const Quorvel::BrightmereApp::Core::StringProperties& p,
                   const Quorvel::BrightmereApp::Core::Metrics& m) {
                snapshots.push_back({name, p, m});
            });
    }
    void TearDown() override {
        // The default locale is process-wide and a test may have changed it to get a fixed date
        // format.
        QLocale::setDefault(QLocale::c());
        AppDataHomeTest::TearDown();
    }
    // The stored value in the named container of a store, none when missing.
    static std::optional<Quorvel::BrightmereApp::Platform::SettingsValue> Local(const QString& container,
                                                                                const QString& key) {
        return Quorvel::BrightmereApp::Platform::AppData::ApplicationData::Current().LocalSettings().Lookup(container,
                                                                                                            key);
    }
    static std::optional<Quorvel::BrightmereApp::Platform::SettingsValue> Roaming(const QString& container,
                                                                                  const QString& key) {
        return Quorvel::BrightmereApp::Platform::AppData::ApplicationData::Current().RoamingSettings().Lookup(container,
                                                                                                              key);
    }
    std::vector<Snapshot> snapshots;

private:
    // Declared after snapshots and therefore destroyed before it, so the handler cannot write to a
    // vector that is already gone.
    Quorvel::BrightmereApp::Platform::Event<const QString&, const Quorvel::BrightmereApp::Core::StringProperties&,
                                            const Quorvel::BrightmereApp::Core::Metrics&>::Subscription subscription_;
};

} // namespace Brightmere::Test
