/*
 * Checks the platform layer's answers about the machine it runs on. The parsing tests feed fixed
 * text and compare it with literal results, while the tests of the real machine read the same
 * source themselves (os-release, the kernel version, sysfs, /proc/uptime) and expect the code to
 * agree, so they hold on differing hosts. The feature checks compare a fixed table of contract,
 * type and property names with fixed answers. The tests share no state and can run in any order.
 */
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

#include "platform/System/ApiInformation.h"
#include "platform/System/CurrentView.h"
#include "platform/System/DeviceInformation.h"
#include "platform/System/OsRelease.h"
#include "platform/System/SystemInfo.h"
#include "platform/System/SystemSettingsManager.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Platform::System;

TEST(SystemInformationTest, OsReleaseReadsQuotedAndPlainValues) {
    // The lines with the comment, the blank, the missing equals sign, the missing key and the key
    // with a space must each be skipped without ending the parse, because ID and EMPTY stand after
    // some of them. After C++ escaping the VARIANT line holds backslash-quote and double-backslash
    // pairs, which the parser has to undo.
    const QByteArray text = "# a comment\n"
                            "NAME=\"Debian GNU/Linux\"\n"
                            "VERSION_ID=12\n"
                            "PRETTY_NAME='Debian 12 (bookworm)'\n"
                            "VARIANT=\"Says \\\"hi\\\" \\\\o/\"\n"
                            "  ID = debian  \n"
                            "\n"
                            "no equals sign here\n"
                            "=nokey\n"
                            "BAD KEY=x\n"
                            "EMPTY=\n";
    const auto values = OsRelease::Parse(text);
    const std::pair<const char*, const char*> expected[] = {
        {"NAME", "Debian GNU/Linux"},    {"VERSION_ID", "12"}, {"PRETTY_NAME", "Debian 12 (bookworm)"},
        {"VARIANT", "Says \"hi\" \\o/"}, {"ID", "debian"},     {"EMPTY", ""},
    };
    // EMPTY compares equal whether the key is stored with an empty value or is missing, so this
    // loop alone does not show that the key was kept.
    for (const auto& [key, value] : expected) EXPECT_EQ(values.value(key), value) << key;
    // The count closes that gap and also catches a skipped line that left an entry behind: six
    // keys are expected, so BAD KEY or a nameless key would make seven.
    EXPECT_EQ(values.size(), static_cast<qsizetype>(std::size(expected)));
}

// The four numbers take 16 bits each, major highest. 6.1.0-18-amd64 gives 6 << 48 | 1 << 32 | 0 <<
// 16 | 18, which is 1688854155231250. A part that does not start with a digit counts as 0, so the
// arch1 in 6.6.8-arch1-1 leaves the build at 0. A major of 70000 does not fit in 16 bits and is
// held at 65535, and a fifth number is dropped.
TEST(SystemInformationTest, KernelReleasesPackIntoFourFields) {
    const struct {
        const char* release;
        quint64 major, minor, patch, build;
    } rows[] = {
        {"6.1.0-18-amd64", 6, 1, 0, 18},
        {"5.15.0-91-generic", 5, 15, 0, 91},
        {"6.6.8-arch1-1", 6, 6, 8, 0},
        {"7.3.0-fc-v793", 7, 3, 0, 0},
        {"4.19", 4, 19, 0, 0},
        {"6.8.0+rpt-rpi-v8", 6, 8, 0, 0},
        {"70000.1.2.3.4", 65535, 1, 2, 3},
        {"", 0, 0, 0, 0},
        {"custom", 0, 0, 0, 0},
    };
    for (const auto& row : rows) {
        const quint64 packed = DeviceInformation::PackKernelRelease(row.release);
        // The row's text is printed on failure because the packed number alone does not show which
        // release was read wrongly.
        EXPECT_EQ(packed, (row.major << 48) | (row.minor << 32) | (row.patch << 16) | row.build) << row.release;
    }
}

// The version is the packed number written in decimal, not the dotted kernel release.
TEST(SystemInformationTest, TheDeviceFamilyVersionIsTheRunningKernel) {
    EXPECT_EQ(DeviceInformation::DeviceFamilyVersion(),
              QString::number(DeviceInformation::PackKernelRelease(QSysInfo::kernelVersion())));
    EXPECT_EQ(DeviceInformation::DeviceFamily(), "Linux.Desktop");
}

TEST(SystemInformationTest, TheOperatingSystemIsNamedByItsRelease) {
    const auto release = OsRelease::Read();
    const QString name = DeviceInformation::OperatingSystem();
    EXPECT_FALSE(name.isEmpty());
    // PRETTY_NAME is optional in os-release. Where it is missing or empty, the test asks only that
    // some name is given, without saying which.
    if (!release.value("PRETTY_NAME").isEmpty()) {
        EXPECT_EQ(name, release.value("PRETTY_NAME"));
    }
}

TEST(SystemInformationTest, ManufacturerAndModelComeFromTheFirmware) {
    const struct {
        QString (*read)();
        const char* file;
    } rows[] = {
        {&DeviceInformation::SystemManufacturer, "/sys/class/dmi/id/sys_vendor"},
        {&DeviceInformation::SystemProductName, "/sys/class/dmi/id/product_name"},
    };
    for (const auto& row : rows) {
        QFile file(row.file);
        // Sysfs ends the value with a newline, hence the trim. A file that cannot be opened gives
        // a null QString, which Qt compares as equal to an empty one.
        const QString expected =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
        EXPECT_EQ(row.read(), expected) << row.file; // empty on machines without firmware tables
    }
}

TEST(SystemInformationTest, FeatureTableAnswersTheProgramsChecks) {
    const QString universal = "Windows.Foundation.UniversalApiContract";
    // The calls run while this array is filled, so present already holds each answer before the
    // comparison starts.
    const struct {
        const char* check;
        bool present;
    } rows[] = {
        {"universal 8", ApiInformation::IsApiContractPresent(universal, 8)},
        {"universal 14", ApiInformation::IsApiContractPresent(universal, 14)},
        {"universal 14.0", ApiInformation::IsApiContractPresent(universal, 14, 0)},
        {"universal 14.1", ApiInformation::IsApiContractPresent(universal, 14, 1)},
        {"universal 15", ApiInformation::IsApiContractPresent(universal, 15)},
        {"store contract", ApiInformation::IsApiContractPresent("Windows.Services.Store.StoreContract", 1)},
        {"notification actions",
         ApiInformation::IsTypePresent("Windows.ApplicationModel.Background.ToastNotificationActionTrigger")},
        {"store update state", ApiInformation::IsTypePresent("Windows.Services.Store.StorePackageUpdateState")},
        {"feedback launcher",
         ApiInformation::IsTypePresent("Microsoft.Services.Store.Engagement.StoreServicesFeedbackLauncher")},
        {"element root", ApiInformation::IsPropertyPresent("Windows.UI.Xaml.UIElement", "XamlRoot")},
        {"element other", ApiInformation::IsPropertyPresent("Windows.UI.Xaml.UIElement", "Other")},
    };
    // Matched to the rows by position: a row added or moved above needs the same change here.
    // Version 14 is the highest universal contract present, with minor 0, so 14.0 passes while
    // 14.1 and 15 do not.
    const bool expected[] = {true, true, true, false, false, false, true, false, false, true, false};
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].present, expected[i]) << rows[i].check;
}

TEST(SystemInformationTest, UptimeIsTheBootClockInMilliseconds) {
    Settings_HandlerNt::SystemInfo info;
    // Read before and after the file, so that the two readings can show that the clock does not
    // run backwards.
    const std::uint64_t first = info.GetSystemUptimeTickCount64();
    QFile file("/proc/uptime"); // seconds since boot, suspended time included
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const double seconds = QString::fromLatin1(file.readAll()).split(' ').value(0).toDouble();
    const std::uint64_t second = info.GetSystemUptimeTickCount64();
    EXPECT_LE(first, second);
    // The tick count is in milliseconds, so 90500 stands for 90.5 seconds. Two seconds of slack
    // cover the time between reading the file and the clock.
    EXPECT_NEAR(static_cast<double>(second) / 1000.0, seconds, 2.0);
}

// A process without a GUI has no display server connection: no size, no view.
TEST(SystemInformationTest, WithoutAGuiThereIsNoDisplayNorView) {
    Settings_HandlerNt::SystemSettingsManager manager;
    EXPECT_FALSE(manager.GetMainDisplayInfo().has_value());
    EXPECT_FALSE(CurrentView::Get());
}
