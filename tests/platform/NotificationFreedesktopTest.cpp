/*
 * Shows notifications through the notifier to a mock server on a private session bus and checks
 * what arrives, which earlier notification gets replaced, what the setting reads as and how
 * failures surface. The fixture supplies one sample notification that the cases alter, and the
 * mock's recorded Notify calls are read back once Show has returned. The tests need the bus first,
 * then the server, then the notifier. Replacement ids pass between notifier objects through a file
 * in the runtime folder, not through memory.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

#include "platform/Exception.h"
#include "platform/Notifications/FreedesktopNotifier.h"
#include "platform/Paths.h"
#include "tests/platform/NotificationTestSupport.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Notifications;
using Brightmere::Test::NotificationServerMock;
using Brightmere::Test::NotificationSwitchFixture;
using Brightmere::Test::PrivateBus;
using Brightmere::Test::TempHomeTest;

namespace {

class FreedesktopNotifierTest : public TempHomeTest {
protected:
    // Writes the image file before returning, so ImagePath names a file on disk. The body mixes an
    // ampersand, tags and a line break: escaping must change the first two and leave the break
    // alone.
    DesktopNotification Picture() {
        QString image = Paths::LocalFolder() + QStringLiteral("/Bing/a.toast.jpg");
        QDir().mkpath(QFileInfo(image).path());
        QFile f(image);
        f.open(QIODevice::WriteOnly);
        f.write("jpeg");
        DesktopNotification n;
        n.Summary = QStringLiteral("New picture");
        n.Body = QStringLiteral("Rock & Roll <b>not bold</b>\nsecond line");
        n.ImagePath = image;
        n.DefaultAction = QStringLiteral("daily-bing");
        n.Actions = {{QStringLiteral("bing-save"), QStringLiteral("Save")},
                     {QStringLiteral("m_bing"), QStringLiteral("Open")}};
        n.Tag = QStringLiteral("daily-bing");
        return n;
    }
};

} // namespace

// One server per case, and so one process per case: a process keeps its
// first session bus.
struct ServerCase {
    // Ends up in the test's name, so it must be unique and made of letters, digits or underscores.
    const char* name;
    const char* capabilities;
    bool markup;
    bool actions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it a failure prints the struct's raw bytes.
void PrintTo(const ServerCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface only adds the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already derives from.
class FreedesktopNotifierServerTest : public FreedesktopNotifierTest,
                                      public ::testing::WithParamInterface<ServerCase> {};

TEST_P(FreedesktopNotifierServerTest, TheServerReceivesTheNotificationInItsOwnTerms) {
    const ServerCase c = GetParam();
    PrivateBus bus;
    NotificationServerMock server(bus, QString::fromLatin1(c.capabilities));
    const DesktopNotification n = Picture();

    FreedesktopNotifier().Show(n);

    auto calls = server.NotifyCalls();
    // Stops here on a wrong count, because calls[0] below would read past the end of an empty
    // vector.
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.appName, "Brightmere");
    EXPECT_EQ(call.appIcon, "com.quorvel.Brightmere");
    EXPECT_EQ(call.summary, "New picture");
    EXPECT_EQ(call.body,
              c.markup ? QStringLiteral("Rock &amp; Roll &lt;b&gt;not bold&lt;/b&gt;\nsecond line") : n.Body);
    // Keys and labels alternate in one flat list, with the default action put first under the key
    // "default".
    const QStringList actions{"default", "", "bing-save", "Save", "m_bing", "Open"};
    EXPECT_EQ(call.actions, c.actions ? actions : QStringList());
    EXPECT_EQ(call.hints.value("desktop-entry").toString(), "com.quorvel.Brightmere");
    // The hint carries a file URL, so it is turned back into a path before the comparison.
    EXPECT_EQ(QUrl(call.hints.value("image-path").toString()).toLocalFile(), n.ImagePath);
    EXPECT_EQ(call.expireTimeout, -1);
    EXPECT_EQ(call.replacesId, 0u);
}

INSTANTIATE_TEST_SUITE_P(Capabilities, FreedesktopNotifierServerTest,
                         ::testing::Values(ServerCase{"MarkupNoActions", "", true, false},
                                           ServerCase{"ActionsNoMarkup", "body actions", false, true},
                                           ServerCase{"MarkupAndActions", "body body-markup actions", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreedesktopNotifierTest, ANewNotificationReplacesTheOneShownLastForItsTagAndGroup) {
    PrivateBus bus;
    NotificationServerMock server(bus);
    DesktopNotification first = Picture();
    DesktopNotification other = Picture();
    other.Tag = QStringLiteral("daily-winspot");
    DesktopNotification grouped = Picture();
    grouped.Group = QStringLiteral("pictures");
    DesktopNotification untagged = Picture();
    untagged.Tag.clear();

    FreedesktopNotifier().Show(first);
    FreedesktopNotifier().Show(other);
    // Another process later: the register lives in the runtime folder.
    FreedesktopNotifier().Show(first);
    FreedesktopNotifier().Show(grouped);
    FreedesktopNotifier().Show(untagged);
    FreedesktopNotifier().Show(untagged);

    auto calls = server.NotifyCalls();
    ASSERT_EQ(calls.size(), 6u);
    // The first picture gets id 1 and the one with the other tag id 2, so the third call asks to
    // replace 1. The grouped one shares the tag but not the group and starts anew with 0; the
    // second untagged one does not replace the first either.
    std::vector<uint> replaces;
    for (const auto& c : calls) replaces.push_back(c.replacesId);
    // The mock numbers its notifications from 1; a replacement keeps its id.
    EXPECT_EQ(replaces, (std::vector<uint>{0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(QFile::exists(Paths::RuntimeDir() + "/notifications.json"));
}

struct SettingCase {
    const char* name;
    bool server;
    // No value leaves the switch unwritten, which must read the same as switched on.
    std::optional<bool> switchEnabled;
    NotificationSetting expected;
};

void PrintTo(const SettingCase& c, std::ostream* out) { *out << c.name; }

class FreedesktopNotifierSettingTest : public TempHomeTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(FreedesktopNotifierSettingTest, TheSettingFollowsTheServerAndTheUsersSwitch) {
    const SettingCase c = GetParam();
    // Has to precede Set: its constructor selects the key file backend, which the gsettings
    // process inherits.
    NotificationSwitchFixture notificationSwitch;
    if (c.switchEnabled) notificationSwitch.Set(*c.switchEnabled);
    PrivateBus bus;
    std::optional<NotificationServerMock> server;
    if (c.server) server.emplace(bus);
    EXPECT_EQ(FreedesktopNotifier().Setting(), c.expected);
}

// The last case fixes the precedence: a switch turned off is reported even when no server is
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreedesktopNotifierSettingTest,
    ::testing::Values(SettingCase{"ServerNoSwitch", true, std::nullopt, NotificationSetting::Enabled},
                      SettingCase{"ServerSwitchOn", true, true, NotificationSetting::Enabled},
                      SettingCase{"ServerSwitchOff", true, false, NotificationSetting::DisabledForApplication},
                      SettingCase{"NoServer", false, std::nullopt, NotificationSetting::Unavailable},
                      SettingCase{"NoServerSwitchOff", false, false, NotificationSetting::DisabledForApplication}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreedesktopNotifierTest, AServerThatRefusesIsAFailure) {
    PrivateBus bus;
    NotificationServerMock server(bus);
    server.RefuseNotify();
    EXPECT_THROW(FreedesktopNotifier().Show(Picture()), IOException);
    // Nothing was shown, so nothing is to be replaced later.
    EXPECT_FALSE(QFile::exists(Paths::RuntimeDir() + "/notifications.json"));
}

// The bus runs but no notification server was started on it, so the call itself fails and must
// surface as IOException.
TEST_F(FreedesktopNotifierTest, AMissingServerIsAFailure) {
    PrivateBus bus;
    EXPECT_THROW(FreedesktopNotifier().Show(Picture()), IOException);
}

TEST(NotificationMarkupTest, BodyTextIsEscapedForMarkup) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Escaping is not idempotent: "&amp;" comes out as "&amp;amp;", so text must pass through it
    // once only. Quotes stay as they are.
    for (const Case c : {Case{"plain", "plain"}, Case{"a & b", "a &amp; b"}, Case{"&amp;", "&amp;amp;"},
                         Case{"<i>x</i>", "&lt;i&gt;x&lt;/i&gt;"}, Case{"'quoted\"", "'quoted\""}, Case{"", ""}})
        EXPECT_EQ(FreedesktopNotifier::EscapeBodyMarkup(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped))
            << c.text;
}
