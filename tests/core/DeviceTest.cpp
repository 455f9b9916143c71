/*
 * Checks the rules that classify a device, its culture and its screen. Tables of inputs go
 * straight to the functions of DeviceRules, while the static getters of Device are compared with
 * what Qt reports for the running process. Display sizes and connection permissions come from
 * replaceable static delegates, which the tests assign before they read the getters again. The
 * user's locale is tested in child processes: the test program starts itself with another LANG,
 * runs one disabled test that prints key=value lines, and compares those lines with a table.
 */
#include <QCoreApplication>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSysInfo>
#include <cstdio>
#include <gtest/gtest.h>

#include "core/Device/Device.h"
#include "core/Device/DeviceRules.h"
#include "platform/Exception.h"
#include "platform/Locale.h"
#include "tests/core/KeptDeviceDelegates.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using DeviceTest = Brightmere::Test::DeviceDelegatesTest;
using Enums::DeviceFormFactorType;

TEST_F(DeviceTest, TheDeviceFamilyVersionSplitsIntoFourFields) {
    // Four 16-bit fields lie in one 64-bit number, the highest first: 10 at bit 48, 0 at bit 32,
    // 19045 at bit 16 and 3803 at bit 0. The ull suffixes are needed because shifting a 32-bit int
    // by 32 or 48 is undefined. The rule takes the number as decimal text.
    const quint64 packed = (10ull << 48) | (0ull << 32) | (19045ull << 16) | 3803ull;
    const auto version = DeviceRules::ParseDeviceFamilyVersion(QString::number(packed));
    EXPECT_EQ(version.Text(), "10.0.19045.3803");
    EXPECT_EQ(version.Build, 19045u);
    EXPECT_EQ(version.Revision, 3803u);
    // Zero is a valid packed number. Empty text, letters, a negative number and an already dotted
    // version are refused with an exception, not read as zero.
    EXPECT_EQ(DeviceRules::ParseDeviceFamilyVersion("0").Text(), "0.0.0.0");
    for (const char* bad : {"", "abc", "-1", "1.2"})
        EXPECT_THROW(DeviceRules::ParseDeviceFamilyVersion(bad), Platform::FormatException) << bad;
}

// The version is the running kernel's: "6.1.0-18-amd64" is 6.1.0.18.
TEST_F(DeviceTest, TheSystemVersionIsTheRunningKernel) {
    const auto match =
        QRegularExpression("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?(?:-(\\d+))?").match(QSysInfo::kernelVersion());
    ASSERT_TRUE(match.hasMatch());
    const QString expected = QStringLiteral("%1.%2.%3.%4")
                                 .arg(match.captured(1).toUInt())
                                 .arg(match.captured(2).toUInt())
                                 .arg(match.captured(3).toUInt())
                                 .arg(match.captured(4).toUInt());
    EXPECT_EQ(Device::OSVersion(), expected);
    EXPECT_EQ(Device::OSBuildNumber(), match.captured(3).toULongLong());
    EXPECT_EQ(Device::OSRevisionNumber(), match.captured(4).toULongLong());
    EXPECT_FALSE(Device::OperatingSystem().isEmpty());
}

// Our platform offers the current feature level: the current layout, no live tiles.
TEST_F(DeviceTest, BothVersionFlagsAreSet) {
    EXPECT_TRUE(Device::Is21H1OrHigher());
    EXPECT_TRUE(Device::Is19H1OrHigher());
}

TEST_F(DeviceTest, TheFormFactorFollowsTheDeviceFamily) {
    const struct {
        const char* family;
        DeviceFormFactorType formFactor;
    } rows[] = {
        {"Linux.Desktop", DeviceFormFactorType::Desktop},   {"Windows.Desktop", DeviceFormFactorType::Desktop},
        {"WINDOWS.DESKTOP", DeviceFormFactorType::Desktop}, {"Windows.Universal", DeviceFormFactorType::IoT},
        {"windows.team", DeviceFormFactorType::SurfaceHub}, {"Windows.Mobile", DeviceFormFactorType::Other},
        {"Windows.Xbox", DeviceFormFactorType::Other},      {"", DeviceFormFactorType::Other},
    };
    // Case does not matter, as "WINDOWS.DESKTOP" and "windows.team" show. A family without a form
    // factor of its own, the empty one included, gives Other and no exception.
    for (const auto& row : rows) EXPECT_EQ(DeviceRules::FormFactorFromFamily(row.family), row.formFactor) << row.family;
    EXPECT_EQ(Device::FormFactor(), DeviceFormFactorType::Desktop);
    EXPECT_EQ(Enums::ToString(Device::FormFactor()), "Desktop");
}

TEST_F(DeviceTest, TheContentCultureIsThePreferredLanguageOfTheHomeRegion) {
    // The first language that ends in a hyphen and the region, or equals the region, wins,
    // whatever its case. With none, the region itself is returned in capitals: "fr" with only
    // "en-US" gives "FR". The region must be the whole end of the tag, so "pt-BRX" does not serve
    // "BR".
    const struct {
        const char* region;
        QStringList languages;
        const char* culture;
    } rows[] = {
        {"fr", {"en-US", "fr-FR"}, "fr-FR"},
        {"fr", {"en-US"}, "FR"},
        {"FR", {}, "FR"},
        {"us", {"en-us", "en-US"}, "en-us"}, // the tag as the user wrote it
        {"CN", {"en-GB", "zh-Hans-CN"}, "zh-Hans-CN"},
        {"DE", {"de"}, "de"}, // a bare tag equal to the region
        {"BR", {"pt-PT", "pt-BRX"}, "BR"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DeviceRules::ContentCulture(row.region, row.languages), row.culture) << row.region;
    // The expected value is computed from this machine's own region and languages, so the check
    // holds under whatever locale the tests run.
    EXPECT_EQ(Device::ContentCulture(),
              DeviceRules::ContentCulture(Device::CountryCode(), Platform::Locale::PreferredLanguages()));
}

TEST_F(DeviceTest, ChinaIsTheRegionOrACultureOfIt) {
    // One sign of the three is enough: the country is CN, or either culture ends in "-CN", in
    // capitals or not. A Chinese language alone does not count, as "zh-HK" shows.
    const struct {
        const char* country;
        const char* content;
        const char* culture;
        bool inChina;
    } rows[] = {
        {"CN", "US", "en-US", true},     {"cn", "US", "en-US", true},    {"US", "zh-CN", "en-US", true},
        {"US", "US", "zh-cn", true},     {"US", "zh-Hans-CN", "", true}, {"US", "en-US", "en-US", false},
        {"HK", "zh-HK", "zh-HK", false}, {"US", "CN", "", false}, // no hyphen before the region
    };
    for (const auto& row : rows)
        EXPECT_EQ(DeviceRules::IsInChina(row.country, row.content, row.culture), row.inChina)
            << row.country << " " << row.content << " " << row.culture;
}

TEST_F(DeviceTest, ANavigationBarShowsAsAShortfallInWholePixels) {
    // The visible height times the scale is cut to whole pixels and compared with the display
    // height. 719.9 at scale 1.5 is 1079.85, cut to 1079, one short of 1080, so there is a bar.
    // 1080.4 is cut to 1080 and there is none.
    const struct {
        double visible, scale, display;
        bool bar;
    } rows[] = {
        {1079.6, 1.0, 1080, true}, // 1079.6 counts as 1079
        {1080, 1.0, 1080, false},  {720, 1.5, 1080, false},    {719.9, 1.5, 1080, true},
        {1032, 1.0, 1080, true},   {1080.4, 1.0, 1080, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DeviceRules::HasSoftwareNavigationBar(row.visible, row.scale, row.display), row.bar)
            << row.visible << " x " << row.scale;
}

TEST_F(DeviceTest, DisplaySizesComeFromTheInstalledDelegates) {
    // Until the test assigns its own delegates both sizes read 0 by 0, which must not be taken for
    // a shortfall.
    EXPECT_EQ(Device::DisplaySize(), QSizeF(0, 0));
    EXPECT_EQ(Device::DisplaySizeFromUI(), QSizeF(0, 0));
    EXPECT_FALSE(Device::HasSoftwareNavigationBar());

    // The two sizes differ on purpose of the check: a getter that asked the wrong delegate would
    // return the other pair.
    Device::DisplaySizeAction = [] { return QSizeF(1920, 1080); };
    Device::DisplaySizeFromUIAction = [] { return QSizeF(2560, 1440); };
    EXPECT_EQ(Device::DisplaySize(), QSizeF(1920, 1080));
    EXPECT_EQ(Device::DisplaySizeFromUI(), QSizeF(2560, 1440));
    EXPECT_FALSE(Device::HasSoftwareNavigationBar()); // no window in this process

    // The exception passes through the getter and does not become an empty size. The return type
    // must be written out, since a lambda that just throws would be deduced as void and would not
    // fit the delegate.
    Device::DisplaySizeAction = []() -> QSizeF { throw Platform::IOException("settings"); };
    EXPECT_THROW(Device::DisplaySize(), Platform::IOException);
}

TEST_F(DeviceTest, PermissionsAreGrantedUntilADelegateSaysOtherwise) {
    EXPECT_TRUE(Device::IsAllowToUseMeteredConnection());
    EXPECT_TRUE(Device::IsAllowToUseCellularConnection());
    Device::IsAllowToUseMeteredConnectionAction = [] { return false; };
    Device::IsAllowToUseCellularConnectionAction = [] { return false; };
    EXPECT_FALSE(Device::IsAllowToUseMeteredConnection());
    EXPECT_FALSE(Device::IsAllowToUseCellularConnection());
    // Swapping the delegate changes the next answer, so an earlier refusal must not be cached.
    Device::IsAllowToUseMeteredConnectionAction = [] { return true; };
    EXPECT_TRUE(Device::IsAllowToUseMeteredConnection());
}

TEST_F(DeviceTest, DateAndTimePatternsComeFromTheParentCulture) {
    const QLocale current = Device::CurrentCulture();
    // A culture without a parent supplies its own patterns. Where there is a parent, the region's
    // habits are passed over: fr-CA shows the date as plain French does.
    const QLocale source = Platform::Locale::ParentCulture(current).value_or(current);
    EXPECT_EQ(Device::LongDatePattern(), source.dateFormat(QLocale::LongFormat));
    EXPECT_EQ(Device::ShortTimePattern(), source.timeFormat(QLocale::ShortFormat));
    EXPECT_FALSE(Device::LongDatePattern().isEmpty());
}

namespace {
// The culture state of this process, one "key=value" line each.
void PrintCultureState() {
    const std::pair<const char*, QString> lines[] = {
        {"country", Device::CountryCode()},
        {"content", Device::ContentCulture()},
        {"culture", Platform::Locale::CultureName(Device::CurrentCulture())},
        {"china", Device::IsInChina() ? "True" : "False"},
        {"longdate", Device::LongDatePattern()},
    };
    // The QByteArray made by toUtf8 lives until the end of the printf call, which is as long as
    // its pointer is needed.
    for (const auto& [key, value] : lines) std::printf("%s=%s\n", key, value.toUtf8().constData());
}
} // namespace

// Run by CulturesFollowTheUsersLocale in a child process under the locale it tests.
TEST_F(DeviceTest, DISABLED_PrintsTheCultureState) { PrintCultureState(); }

TEST_F(DeviceTest, CulturesFollowTheUsersLocale) {
    // "C.UTF-8" names no region: country and content fall back to "ZZ" and the culture name is
    // empty.
    const struct {
        const char* lang;
        const char* country;
        const char* content;
        const char* culture;
        const char* china;
        const char* longDate; // the language's own pattern, not the region's
    } rows[] = {
        {"fr_FR.UTF-8", "FR", "fr-FR", "fr-FR", "False", "dddd d MMMM yyyy"},
        {"fr_CA.UTF-8", "CA", "fr-CA", "fr-CA", "False", "dddd d MMMM yyyy"},
        {"en_GB.UTF-8", "GB", "en-GB", "en-GB", "False", "dddd, MMMM d, yyyy"},
        {"de_AT.UTF-8", "AT", "de-AT", "de-AT", "False", "dddd, d. MMMM yyyy"},
        {"zh_CN.UTF-8", "CN", "zh-CN", "zh-CN", "True", "yyyy年M月d日dddd"},
        {"C.UTF-8", "ZZ", "ZZ", "", "False", "dddd, d MMMM yyyy"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lang);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ variables and LANGUAGE take precedence over LANG, so any left over from the caller
        // would hide the row's locale. The loop runs over the list returned by keys(), not over
        // the environment it changes.
        for (const QString& name : env.keys())
            if (name.startsWith("LC_") || name == "LANGUAGE") env.remove(name);
        env.insert("LANG", row.lang);
        QProcess child;
        child.setProcessEnvironment(env);
        // Both arguments are needed: the filter picks the printing test, and the other flag lets a
        // disabled test run. Without that flag nothing would be printed.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=DeviceTest.DISABLED_PrintsTheCultureState"});
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitCode(), 0);
        QHash<QString, QString> state;
        // Output of the test framework is mixed with the state. Lines without "=" are skipped, and
        // a framework line that has one lands under a key that is never looked up. The cut is at
        // the first "=", so a value may contain more of them.
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0) state.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        EXPECT_EQ(state.value("country"), row.country);
        EXPECT_EQ(state.value("content"), row.content);
        EXPECT_EQ(state.value("culture"), row.culture);
        EXPECT_EQ(state.value("china"), row.china);
        EXPECT_EQ(state.value("longdate"), QString::fromUtf8(row.longDate));
    }
}
