/*
 * Checks the power state read from mocked system bus services, and the memory limit and usage read
 * from proc and cgroup files. A power case starts only the services its machine has, shapes them
 * by its parameters and compares the one PowerState that Read returns. The memory tests need no
 * bus: they write small files below a temporary root and pass that root to MemoryManager, except
 * for the closing checks, which look at the real process.
 */
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

#include "platform/Power/MemoryManager.h"
#include "platform/Power/PowerManager.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp::Platform::Power;
using Brightmere::Test::PrivateBus;
using Brightmere::Test::TempHome;

namespace {

// Calls the control interface that python-dbusmock puts on the UPower object. The call blocks, so
// the mock has answered before the test goes on. ASSERT needs a void function, and a failure ends
// this helper, not the test that called it.
void UPowerMock(const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.UPower", "/org/freedesktop/UPower",
                                                       "org.freedesktop.DBus.Mock", method);
    call.setArguments(args);
    QDBusMessage reply = QDBusConnection::systemBus().call(call);
    ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
}

// UPower's DisplayDevice: type, state, percentage, seconds to empty.
struct Display {
    // In the cases below type 2 goes with a laptop's battery, with state 2 while it discharges and
    // 4 when it is full.
    uint type, state;
    // May hold a fraction; the state reports whole percent, so 42.6 is expected as 43.
    double percentage;
    qint64 toEmpty;
};

struct PowerCase {
    const char* name;
    // When false the service is not started, and onBattery, display and chargingBattery are
    // ignored.
    bool upower;
    bool onBattery;
    std::optional<Display> display;
    std::optional<double> chargingBattery; // a battery listed by UPower, charging, with this charge
    // Without a value the daemon is not started and the energy saver is expected as Disabled; a
    // running daemon with "balanced" or "performance" gives Off instead.
    std::optional<const char*> profile;    // power-profiles-daemon's active profile
    PowerState expected;
};

void PrintTo(const PowerCase& c, std::ostream* out) { *out << c.name; }

class PowerManagerTest : public ::testing::TestWithParam<PowerCase> {};

} // namespace

// One bus per case, so one process per case.
TEST_P(PowerManagerTest, ReadsBatteryMainsAndEnergySaver) {
    const PowerCase& c = GetParam();
    PrivateBus bus;
    if (c.upower) {
        bus.StartTemplate("upower", "org.freedesktop.UPower", true,
                          QStringLiteral("{\"OnBattery\": %1}").arg(c.onBattery ? "true" : "false"));
        // The casts fix the D-Bus types of the arguments: uint travels as u and qlonglong as x,
        // while a bare int would travel as i.
        if (c.display)
            UPowerMock("SetupDisplayDevice",
                       {uint(c.display->type), uint(c.display->state), c.display->percentage, 50.0, 100.0, 10.0,
                        qlonglong(c.display->toEmpty), qlonglong(0), true, QString(), uint(1)});
        if (c.chargingBattery)
            UPowerMock("AddChargingBattery", {QString("BAT0"), QString("Battery"), *c.chargingBattery, qlonglong(600)});
    }
    // Stands outside the UPower block because the profile daemon is a service of its own, and a
    // case may have one without the other.
    if (c.profile)
        bus.StartTemplate("power_profiles_daemon", "net.hadess.PowerProfiles", true,
                          QStringLiteral("{\"ActiveProfile\": \"%1\"}").arg(*c.profile));

    PowerState s = PowerManager::Read();
    EXPECT_EQ(ToString(s.Battery), ToString(c.expected.Battery));
    EXPECT_EQ(ToString(s.EnergySaver), ToString(c.expected.EnergySaver));
    EXPECT_EQ(ToString(s.PowerSupply), ToString(c.expected.PowerSupply));
    EXPECT_EQ(s.RemainingChargePercent, c.expected.RemainingChargePercent);
    EXPECT_EQ(s.RemainingDischargeTime.count(), c.expected.RemainingDischargeTime.count());
}

// With no services at all the expected state is that of a machine on mains: no battery, adequate
// supply, 100 percent and no discharge time.
INSTANTIATE_TEST_SUITE_P(Machines, PowerManagerTest,
                         ::testing::Values(PowerCase{"NoPowerServices",
                                                     false,
                                                     false,
                                                     std::nullopt,
                                                     std::nullopt,
                                                     std::nullopt,
                                                     {BatteryStatus::NotPresent, EnergySaverStatus::Disabled,
                                                      PowerSupplyStatus::Adequate, 100, std::chrono::seconds(0)}},
                                           PowerCase{"DesktopWithoutBattery",
                                                     true,
                                                     false,
                                                     Display{0, 0, 0.0, 0},
                                                     std::nullopt,
                                                     "balanced",
                                                     {BatteryStatus::NotPresent, EnergySaverStatus::Off,
                                                      PowerSupplyStatus::Adequate, 100, std::chrono::seconds(0)}},
                                           PowerCase{"LaptopDischargingInPowerSaver",
                                                     true,
                                                     true,
                                                     Display{2, 2, 42.6, 3600},
                                                     std::nullopt,
                                                     "power-saver",
                                                     {BatteryStatus::Discharging, EnergySaverStatus::On,
                                                      PowerSupplyStatus::NotPresent, 43, std::chrono::seconds(3600)}},
                                           PowerCase{"LaptopFullOnMains",
                                                     true,
                                                     false,
                                                     Display{2, 4, 100.0, 0},
                                                     std::nullopt,
                                                     "performance",
                                                     {BatteryStatus::Idle, EnergySaverStatus::Off,
                                                      PowerSupplyStatus::Adequate, 100, std::chrono::seconds(0)}},
                                           PowerCase{"OnlyAListedBatteryCharging",
                                                     true,
                                                     false,
                                                     std::nullopt,
                                                     80.0,
                                                     std::nullopt,
                                                     {BatteryStatus::Charging, EnergySaverStatus::Disabled,
                                                      PowerSupplyStatus::Adequate, 80, std::chrono::seconds(0)}}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// Stands in for the file system root. Each case makes its own, so that files of one case do not
// affect the limit found in the next.
class MemoryTree {
public:
    // The path must begin with a slash, as it is appended straight to the root. Parent folders are
    // made first because QFile does not create them.
    void Write(const QString& relative, const QByteArray& text) {
        QString path = home.Root() + "/tree" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString Root() const { return home.Root() + "/tree"; }

private:
    TempHome home;
};

// Sixty-four bits wide because 16384 * MiB, which is 17179869184, does not fit in 32.
constexpr std::uint64_t MiB = 1024 * 1024;
} // namespace

TEST(MemoryManagerTest, TheLimitIsTheTightestCgroupLimitBelowTheMachinesMemory) {
    struct File {
        const char* path;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        std::uint64_t limit;
    };
    // 16777216 kB is 16384 MiB, the ceiling for the cases below.
    const QByteArray meminfo = "MemTotal:       16777216 kB\nMemFree:         1000 kB\n";
    // The smallest number found wins. In the first case the own group says "max", so the parent's
    // 1073741824 bytes (1024 MiB) apply; in the second the own 268435456 (256 MiB) is smaller than
    // the parent's. 9223372036854771712 is what the first cgroup version shows for no limit; being
    // above the machine's memory, it loses to MemTotal, as does 68719476736 (65536 MiB). "lots" is
    // skipped rather than read as 0.
    const std::vector<Case> cases{
        {"unified hierarchy, the parent's limit applies",
         {{"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"/sys/fs/cgroup/cgroup.controllers", "memory pids"},
          {"/sys/fs/cgroup/user.slice/memory.max", "1073741824\n"},
          {"/sys/fs/cgroup/user.slice/app.scope/memory.max", "max\n"}},
         1024 * MiB},
        {"unified hierarchy, the own limit is tighter",
         {{"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"/sys/fs/cgroup/cgroup.controllers", "memory"},
          {"/sys/fs/cgroup/user.slice/memory.max", "1073741824"},
          {"/sys/fs/cgroup/user.slice/app.scope/memory.max", "268435456"}},
         256 * MiB},
        {"memory controller of the first version",
         {{"/proc/self/cgroup", "9:name=systemd:/\n4:memory:/process_api/abc\n0::/\n"},
          {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712"},
          {"/sys/fs/cgroup/memory/process_api/abc/memory.limit_in_bytes", "536870912"}},
         512 * MiB},
        {"no limit anywhere: the machine's memory",
         {{"/proc/self/cgroup", "4:memory:/\n0::/\n"},
          {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712"}},
         16384 * MiB},
        {"a limit above the machine's memory",
         {{"/proc/self/cgroup", "0::/big\n"},
          {"/sys/fs/cgroup/cgroup.controllers", ""},
          {"/sys/fs/cgroup/big/memory.max", "68719476736"}},
         16384 * MiB},
        {"hybrid: the unified hierarchy below unified/",
         {{"/proc/self/cgroup", "1:cpu:/\n0::/app\n"}, {"/sys/fs/cgroup/unified/app/memory.max", "104857600"}},
         100 * MiB},
        {"unreadable values are no limit",
         {{"/proc/self/cgroup", "0::/app\n"},
          {"/sys/fs/cgroup/cgroup.controllers", ""},
          {"/sys/fs/cgroup/app/memory.max", "lots"}},
         16384 * MiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTree tree;
        tree.Write("/proc/meminfo", meminfo);
        for (const auto& f : c.files) tree.Write(QString::fromLatin1(f.path), f.text);
        EXPECT_EQ(MemoryManager::AppMemoryUsageLimit(tree.Root()), c.limit);
    }
    // With neither meminfo nor status to read, both functions must answer 0 instead of failing.
    MemoryTree empty;
    EXPECT_EQ(MemoryManager::AppMemoryUsageLimit(empty.Root()), 0u);
    EXPECT_EQ(MemoryManager::AppMemoryUsage(empty.Root()), 0u);
}

TEST(MemoryManagerTest, UsageAndItsLevel) {
    MemoryTree tree;
    // VmRSS is the line that counts, not VmPeak or VmData. The tree has no cgroup files, so the
    // limit is MemTotal, and 2100 of 4200 kB is exactly 50 percent, the lowest value that gives
    // Medium.
    tree.Write("/proc/self/status", "Name:\tbrightmere\nVmPeak:\t  9000 kB\nVmRSS:\t    2100 kB\nVmData:\t 1 kB\n");
    tree.Write("/proc/meminfo", "MemTotal:        4200 kB\n");
    EXPECT_EQ(MemoryManager::AppMemoryUsage(tree.Root()), 2100u * 1024);
    EXPECT_EQ(MemoryManager::GetAppMemoryUsageLevel(tree.Root()), AppMemoryUsageLevel::Medium);

    struct Case {
        std::uint64_t usage, limit;
        AppMemoryUsageLevel level;
    };
    // Medium begins at 50 percent and High at 80; exactly 100 is still High, and only usage beyond
    // the limit is OverLimit. A limit of 0, as returned when nothing could be read, gives Low.
    for (const Case c : {Case{0, 100, AppMemoryUsageLevel::Low}, Case{49, 100, AppMemoryUsageLevel::Low},
                         Case{50, 100, AppMemoryUsageLevel::Medium}, Case{79, 100, AppMemoryUsageLevel::Medium},
                         Case{80, 100, AppMemoryUsageLevel::High}, Case{100, 100, AppMemoryUsageLevel::High},
                         Case{101, 100, AppMemoryUsageLevel::OverLimit}, Case{5, 0, AppMemoryUsageLevel::Low}})
        EXPECT_EQ(ToString(MemoryManager::LevelFor(c.usage, c.limit)), ToString(c.level)) << c.usage << "/" << c.limit;

    // This process, on this machine.
    EXPECT_GT(MemoryManager::AppMemoryUsage(), 0u);
    // Would fail for a limit of 0, so this also shows that a real limit was found.
    EXPECT_GT(MemoryManager::AppMemoryUsageLimit(), MemoryManager::AppMemoryUsage());
}
