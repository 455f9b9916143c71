/*
 * Checks what Application reports about its installation: flight identifier, stability, version
 * texts, build platform and store origin. The flight cases are table driven: a row seeds the
 * settings containers, then both flight answers are read back from the same store. Tests that
 * touch settings or folders use a fixture derived from AppDataHomeTest; the version test needs
 * neither and stands alone.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "core/Application.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "tests/platform/AppDataTestSupport.h"

using namespace Quorvel::BrightmereApp;
using Core::Application;
using Platform::SettingsValue;
using Platform::AppData::ApplicationData;

namespace {

struct FlightCase {
    const char* name;
    std::optional<SettingsValue> audience; // "Audience" of "GeneralSettings"
    std::optional<SettingsValue> flightId; // "FlightID" of "WindowsFlightInfo"
    bool flightInfoContainer;              // whether "WindowsFlightInfo" exists at all
    std::optional<QString> expected;
    bool stable;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure;
// without it the parameter would show up as raw bytes.
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class ApplicationInfoTest : public Brightmere::Test::AppDataHomeTest {};

class FlightIdentifierTest : public Brightmere::Test::AppDataHomeTest,
                             public ::testing::WithParamInterface<FlightCase> {};

} // namespace

TEST_P(FlightIdentifierTest, ComesFromTheLocalSettingsOnly) {
    const auto& c = GetParam();
    auto& data = ApplicationData::Current();
    if (c.audience) data.LocalContainer("GeneralSettings").Set("Audience", *c.audience);
    // Creating the container without a value keeps "FlightInfoWithoutKey" distinct from "Nothing",
    // where the container is absent too.
    if (c.flightInfoContainer) {
        auto info = data.LocalContainer("WindowsFlightInfo");
        if (c.flightId) info.Set("FlightID", *c.flightId);
    }
    // The roaming part is never consulted.
    data.RoamingContainer("GeneralSettings").Set("Audience", QString("roaming-beta"));
    EXPECT_EQ(Application::FlightIdentifier(), c.expected);
    EXPECT_EQ(Application::IsStable(), c.stable);
}

// A blank audience is skipped and the flight id comes out trimmed, so "   " with " fast " gives
// "fast", while a usable audience keeps its blanks. A numeric audience is ignored, but a numeric
// flight id 7 becomes "7". No identifier counts as stable, and so does "stablestable", unlike
// "stable-beta".
INSTANTIATE_TEST_SUITE_P(
    Cases, FlightIdentifierTest,
    ::testing::Values(
        FlightCase{"Nothing", std::nullopt, std::nullopt, false, std::nullopt, true},
        FlightCase{"AudienceKeepsItsBlanks", SettingsValue(" beta "), std::nullopt, false, QString(" beta "), false},
        FlightCase{"BlankAudienceFallsThrough", SettingsValue("   "), SettingsValue(" fast "), true, QString("fast"),
                   false},
        FlightCase{"AudienceOfAnotherType", SettingsValue(std::int32_t(2)), SettingsValue("slow"), true,
                   QString("slow"), false},
        FlightCase{"FlightInfoWithoutKey", std::nullopt, std::nullopt, true, std::nullopt, true},
        FlightCase{"FlightIdNone", std::nullopt, SettingsValue(), true, std::nullopt, true},
        FlightCase{"FlightIdNumber", std::nullopt, SettingsValue(std::int32_t(7)), true, QString("7"), false},
        FlightCase{"StableUpperCaseWithBlanks", SettingsValue("  STABLE "), std::nullopt, false, QString("  STABLE "),
                   true},
        FlightCase{"StableTwice", SettingsValue("stablestable"), std::nullopt, false, QString("stablestable"), true},
        FlightCase{"StableBeta", SettingsValue("stable-beta"), std::nullopt, false, QString("stable-beta"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationInfoTest, AnUnreadableStoreMeansNoFlight) {
    // Closing comes first so that the next access has to open the store again and meets the
    // directory standing where the database file belongs.
    ApplicationData::CloseCurrent();
    QDir().mkpath(Platform::Paths::ConfigDir() + "/local.db"); // cannot be opened
    EXPECT_EQ(Application::FlightIdentifier(), std::nullopt);
    EXPECT_TRUE(Application::IsStable());
}

TEST(ApplicationTest, VersionTextsAndPlatform) {
    EXPECT_EQ(Application::StoreVersion(), "1.0.0.0");
    EXPECT_EQ(Application::ShortStoreVersion(), "1.0.0");
    // The platform depends on the machine the test is built for, so only membership in the list
    // can be checked.
    const QStringList known{"X86", "X64", "Arm", "Arm64", "Unknown"};
    EXPECT_TRUE(known.contains(Application::BuildPlatform())) << qPrintable(Application::BuildPlatform());
    EXPECT_EQ(Application::DefaultOverlayFontFamily, "Segoe UI");
}

TEST_F(ApplicationInfoTest, TheStoreReceiptFolderMarksAStoreInstallation) {
    EXPECT_FALSE(Platform::WaitFor(Application::IsFromStoreAsync()));
    // An empty folder is enough. The earlier false answer must not stick, since the same process
    // asks again.
    QDir().mkpath(Platform::Paths::LocalFolder() + "/_WinStoreSDK_Receipt_Cache");
    EXPECT_TRUE(Platform::WaitFor(Application::IsFromStoreAsync()));
}
