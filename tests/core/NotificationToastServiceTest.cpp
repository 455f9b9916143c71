/*
 * Runs toast payloads through ToastNotificationService and ToastContent and checks what comes out:
 * the calls a mock server receives on a private bus, or the lists kept by an in-memory notifier.
 * The service sends through the notifier set on ToastNotificationManager, which the fixture
 * installs before each test and clears afterwards. Failures are read back as handled errors from
 * telemetry. The remaining tests cover the steps in between: reading texts and actions, resolving
 * picture addresses and refusing XML that is not well formed.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/Notifications/ToastContent.h"
#include "core/Notifications/ToastNotificationService.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Notifications/FreedesktopNotifier.h"
#include "platform/Paths.h"
#include "tests/core/TelemetryTestSupport.h"
#include "tests/platform/NotificationTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using Brightmere::Test::Json;
using Brightmere::Test::NotificationServerMock;
using Brightmere::Test::NotificationSwitchFixture;
using Brightmere::Test::PrivateBus;
using Core::Services::ToastContent;
using Core::Services::ToastNotificationService;
using Platform::Notifications::IToastNotifier;
using Platform::Notifications::NotificationSetting;
using Platform::Notifications::ScheduledToastNotification;
using Platform::Notifications::ToastNotification;
using Platform::Notifications::ToastNotificationManager;
using Platform::Notifications::XmlDocument;

namespace {

// The new-picture toast as the toast builder fills it: the description was
// escaped for XML when it was put in.
const QString kPictureToast =
    QStringLiteral("<toast launch='daily-bing'>\r\n"
                   "    <visual>\r\n"
                   "        <binding template='ToastGeneric'>\r\n"
                   "            <text>ms-resource:ToastDailyBingImageTitle</text>\r\n"
                   "            <text>Fish &amp; chips &lt;b&gt;at dawn&lt;/b&gt;, \"Brighton\"</text>\r\n"
                   "            <image placement='hero' src='ms-appdata:///local/Bing/20240305.toast.jpg' />\r\n"
                   "        </binding>\r\n"
                   "    </visual>\r\n"
                   "    <actions>\r\n"
                   "        <action activationType='background' content='Save' arguments='bing-save' />\r\n"
                   "        <action activationType='system' content='' arguments='dismiss' />\r\n"
                   "        <action placement='contextMenu' content='Open the page' arguments='m_bing' />\r\n"
                   "    </actions>\r\n"
                   "</toast>");

// Builds a toast from a payload, which must be well formed because LoadXml throws otherwise. Tag
// and group stay null unless given.
ToastNotification Toast(const QString& xml, const QString& tag = {}, const QString& group = {}) {
    XmlDocument doc;
    doc.LoadXml(xml);
    ToastNotification toast(doc);
    toast.Tag = tag;
    toast.Group = group;
    return toast;
}

// Creates missing parent folders and writes four bytes that are no real picture, so the tests
// depend on the file being there and not on its content. The path comes back unchanged and can
// serve directly as an expected value.
QString MakeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("jpeg");
    return path;
}

// Fixture for the service tests. It starts telemetry in the full privacy mode, so that a failure
// report can arrive and an empty Failures() list has a meaning.
class ToastServiceTest : public Brightmere::Test::TelemetryTestBase {
protected:
    void SetUp() override {
        TelemetryTestBase::SetUp();
        Telemetry::SetPrivacyMode(Enums::PrivacyMode::Full);
        Telemetry::Initialize(Enums::TelemetrySource::BackgroundTask, QStringLiteral("ToastTest"));
        // The server's own notifier, which the task host sends through; the
        // way through the host is the host's tests'.
        ToastNotificationManager::SetToastNotifier(std::make_shared<Platform::Notifications::FreedesktopNotifier>());
    }
    void TearDown() override {
        // Drops whichever notifier the test left behind, including one it installed itself, so
        // that it does not reach the next test. The base fixture is taken down last, mirroring
        // SetUp.
        ToastNotificationManager::SetToastNotifier(nullptr);
        TelemetryTestBase::TearDown();
    }
    // Flushes first so that pending reports are sent, then keeps only the logs of type
    // handledError. Other telemetry the test causes does not count as a failure.
    std::vector<Json> Failures() {
        Telemetry::Flush();
        std::vector<Json> out;
        for (const auto& log : Received())
            if (log["type"] == "handledError") out.push_back(log);
        return out;
    }
};

// A notifier with toasts due later, for withdrawing them; what it was asked
// to show is kept apart.
class SchedulingNotifier final : public IToastNotifier {
public:
    NotificationSetting Setting() override { return NotificationSetting::Enabled; }
    void Show(const Platform::Notifications::DesktopNotification& n) override { shown.push_back(n.Tag); }
    // Returns a copy, so a caller can walk the list while RemoveFromSchedule changes the original.
    std::vector<ScheduledToastNotification> GetScheduledToastNotifications() override { return scheduled; }
    // Erases each entry whose tag and group both match exactly. Two toasts with the same tag and
    // group go in one call, and a repeated call finds nothing and changes nothing.
    void RemoveFromSchedule(const ScheduledToastNotification& toast) override {
        std::erase_if(scheduled, [&](const auto& s) { return s.Tag == toast.Tag && s.Group == toast.Group; });
    }
    // Keeps duplicates and the order of scheduling, so the comparison shows exactly which entries
    // are left.
    std::vector<QString> Tags() const {
        std::vector<QString> out;
        for (const auto& s : scheduled) out.push_back(s.Tag);
        return out;
    }
    std::vector<ScheduledToastNotification> scheduled;
    std::vector<QString> shown;
};

} // namespace

TEST_F(ToastServiceTest, ANewPictureToastReachesTheNotificationServer) {
    // The bus is declared before the server that lives on it. Locals are destroyed in reverse
    // order, so the server goes away first.
    PrivateBus bus;
    // The last argument lists the capabilities the mock server announces. The escaped body and the
    // buttons expected below are those for a server that takes markup and actions.
    NotificationServerMock server(bus, "body body-markup actions");
    const QString image = MakeFile(Platform::Paths::LocalFolder() + "/Bing/20240305.toast.jpg");
    auto service = ToastNotificationService::Create();
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->IsNotificationAreEnabled());

    auto toast = Toast(kPictureToast, "daily-bing");
    service->Show(&toast);
    service->Show(&toast); // the second replaces the first

    auto calls = server.NotifyCalls();
    ASSERT_EQ(calls.size(), 2u);
    // The title's key is looked up in the string table.
    EXPECT_EQ(calls[0].summary, Resources::LocalizedStrings::Get("ToastDailyBingImageTitle"));
    EXPECT_FALSE(calls[0].summary.isEmpty());
    // Read back from the XML, then escaped again for the server's markup.
    EXPECT_EQ(calls[0].body, "Fish &amp; chips &lt;b&gt;at dawn&lt;/b&gt;, \"Brighton\"");
    // Actions travel as pairs of key and label. A click on the toast itself is "default" with an
    // empty label, the context menu entry is sent like a button, and the system dismiss action is
    // left out because the server offers its own.
    EXPECT_EQ(calls[0].actions, (QStringList{"default", "", "bing-save", "Save", "m_bing", "Open the page"}));
    EXPECT_EQ(QUrl(calls[0].hints.value("image-path").toString()).toLocalFile(), image);
    // Zero asks the server for a new notification. The second call names id 1, the one the first
    // toast received, so a toast with the same tag is replaced instead of stacked.
    EXPECT_EQ(calls[0].replacesId, 0u);
    EXPECT_EQ(calls[1].replacesId, 1u);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(ToastServiceTest, NothingIsShownWhileTheUsersSwitchIsOff) {
    NotificationSwitchFixture notificationSwitch;
    notificationSwitch.Set(false);
    PrivateBus bus;
    NotificationServerMock server(bus);
    auto service = ToastNotificationService::Create();
    ASSERT_TRUE(service);
    EXPECT_FALSE(service->IsNotificationAreEnabled());
    auto toast = Toast(kPictureToast, "daily-bing");
    service->Show(&toast);
    // A null toast is accepted and ignored, without an exception or a report.
    service->Show(nullptr);
    EXPECT_TRUE(server.NotifyCalls().empty());

    // The same service object is used again, so this also shows that the switch is read on each
    // Show and not remembered from creation.
    notificationSwitch.Set(true);
    service->Show(&toast);
    EXPECT_EQ(server.NotifyCalls().size(), 1u);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(ToastServiceTest, WithoutAServerNothingIsShownOrReported) {
    PrivateBus bus;
    auto service = ToastNotificationService::Create();
    ASSERT_TRUE(service);
    // A bus without a notification server counts as notifications being disabled. That is an
    // ordinary state of a desktop, so it leaves no failure report.
    EXPECT_FALSE(service->IsNotificationAreEnabled());
    auto toast = Toast(kPictureToast, "daily-bing");
    service->Show(&toast);
    EXPECT_TRUE(Failures().empty());
}

TEST_F(ToastServiceTest, ARefusedToastIsReportedWithItsContent) {
    PrivateBus bus;
    NotificationServerMock server(bus);
    // Here the server exists but turns the call down, which counts as a failure. Show must swallow
    // it for the caller and report it instead.
    server.RefuseNotify();
    auto service = ToastNotificationService::Create();
    auto toast = Toast(kPictureToast, "daily-bing", "pictures");
    EXPECT_NO_THROW(service->Show(&toast));

    auto failures = Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]["properties"]["Code"], "TOH001");
    // The payload is reported exactly as it was loaded, line breaks and entities included, so the
    // report identifies the toast that was refused.
    EXPECT_EQ(failures[0]["properties"]["doc"], kPictureToast.toStdString());
    EXPECT_EQ(failures[0]["properties"]["tag"], "daily-bing");
    EXPECT_EQ(failures[0]["properties"]["group"], "pictures");
}

TEST_F(ToastServiceTest, ClearingATagWithdrawsOnlyScheduledToastsOfThatTag) {
    struct Case {
        QString tag;
        std::vector<QString> left;
    };
    // Four toasts are scheduled, two of them tagged "daily-bing". Clearing that tag removes both
    // and leaves two. Tags are compared with their case, so "Daily-Bing" leaves all four. An empty
    // or null tag clears everything.
    const std::vector<Case> cases{
        {"daily-bing", {"daily-winspot", "app-issues"}},
        {"app-issues", {"daily-bing", "daily-winspot", "daily-bing"}},
        {"Daily-Bing", {"daily-bing", "daily-winspot", "daily-bing", "app-issues"}},
        {"", {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        // A new notifier for each case, because clearing changes its list.
        auto notifier = std::make_shared<SchedulingNotifier>();
        XmlDocument doc;
        doc.LoadXml("<toast/>");
        for (const char* tag : {"daily-bing", "daily-winspot", "daily-bing", "app-issues"})
            notifier->scheduled.push_back({doc, QDateTime::currentDateTimeUtc().addDays(1), tag, {}});
        ToastNotificationManager::SetToastNotifier(notifier);
        auto shown = Toast("<toast><visual><binding><text>x</text></binding></visual></toast>", "daily-bing");
        auto service = ToastNotificationService::Create();
        service->Show(&shown);

        service->ClearCustomToast(c.tag);
        EXPECT_EQ(notifier->Tags(), c.left);
        EXPECT_EQ(notifier->shown, std::vector<QString>{"daily-bing"}); // a shown toast is not withdrawn
    }
    EXPECT_TRUE(Failures().empty());
}

TEST_F(ToastServiceTest, ToastTextsAndActionsAreReadInTheirOrder) {
    struct Case {
        const char* name;
        QString xml;
        QString summary, body, defaultAction;
        std::vector<Platform::Notifications::NotificationAction> actions;
    };
    // The first text becomes the summary and the others are joined by line breaks into the body:
    // One, an empty text, Two and Three give "One" and "Two\nThree". The launch attribute becomes
    // the default action. Without a usable title the summary falls back to the program's name.
    const std::vector<Case> cases{
        {"issues toast",
         "<toast launch='app-issues'><visual><binding template='ToastGeneric'>"
         "<text>Issues</text><text>Pictures no longer change</text></binding></visual></toast>",
         "Issues",
         "Pictures no longer change",
         "app-issues",
         {}},
        {"only the first binding counts, empty texts leave no line",
         "<toast><visual><binding><text>One</text><text></text><text>Two</text><text>Three</text></binding>"
         "<binding><text>Other</text></binding></visual></toast>",
         "One",
         "Two\nThree",
         "",
         {}},
        {"update toast buttons, dismiss left to the server",
         "<toast launch='app-updates'><visual><binding><text>Update</text></binding></visual><actions>"
         "<action content='Now' arguments='app-updates' activationType='foreground'/>"
         "<action content='Later' arguments='app-updates-later' activationType='background'/>"
         "<action content='Dismiss' arguments='dismiss' activationType='system'/></actions></toast>",
         "Update",
         "",
         "app-updates",
         {{"app-updates", "Now", Platform::Notifications::ToastActivationType::Foreground},
          {"app-updates-later", "Later", Platform::Notifications::ToastActivationType::Background}}},
        {"no text at all", "<toast/>", "Brightmere", "", "", {}},
        {"a title key the string table lacks says whose it is",
         "<toast><visual><binding><text>ms-resource:NoSuchTitle</text><text>Body</text></binding></visual></toast>",
         "Brightmere",
         "Body",
         "",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = ToastContent::ToDesktopNotification(Toast(c.xml, "t", "g"));
        EXPECT_EQ(n.Summary, c.summary);
        EXPECT_EQ(n.Body, c.body);
        EXPECT_EQ(n.DefaultAction, c.defaultAction);
        EXPECT_EQ(n.Actions, c.actions);
        // Tag and group pass through unchanged, whatever the payload holds.
        EXPECT_EQ(n.Tag, "t");
        EXPECT_EQ(n.Group, "g");
    }
}

TEST_F(ToastServiceTest, OnlyPicturesInTheProgramsFoldersOrGivenFilesAreAttached) {
    const QString local = MakeFile(Platform::Paths::LocalFolder() + "/WinSpotlight/abc.toast.jpg");
    const QString temp = MakeFile(Platform::Paths::CacheDir() + "/t.jpg");
    // This file exists but lies outside both program folders, so an empty result for it comes from
    // the rules and not from a missing file.
    const QString outside = MakeFile(Home().Root() + "/secret.jpg");
    struct Case {
        QString source, expected;
    };
    // An empty result means no picture is attached. In ms-appdata addresses "local" maps to
    // LocalFolder and "temp" to CacheDir. Climbing out with "..", another folder such as
    // "roaming", other schemes and missing files all resolve to nothing. A file given outright, as
    // a path or a file address, is taken wherever it lies.
    const std::vector<Case> cases{
        {"ms-appdata:///local/WinSpotlight/abc.toast.jpg", local},
        {"ms-appdata:///temp/t.jpg", temp},
        {"ms-appdata:///local/WinSpotlight/missing.jpg", ""},
        {"ms-appdata:///local/../../secret.jpg", ""},
        {"ms-appdata:///local/WinSpotlight/../../../secret.jpg", ""},
        {"ms-appdata:///roaming/x.jpg", ""},
        {"ms-appx:///Assets/AppUpdateHeroImage.png", ""},
        {"https://example.invalid/a.jpg", ""},
        {QUrl::fromLocalFile(outside).toString(), outside},
        {outside, outside},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToastContent::ResolveImage(c.source), c.expected) << c.source.toStdString();
}

TEST(ToastPayloadTest, APayloadThatIsNotWellFormedIsRefused) {
    // Covers an empty payload, an unclosed element, a bare < and a bare & inside text, and text
    // without any element.
    for (const char* xml : {"", "<toast>", "<toast><text>a < b</text></toast>",
                            "<toast><text>Fish & chips</text></toast>", "plain text"}) {
        XmlDocument doc;
        EXPECT_THROW(doc.LoadXml(QString::fromUtf8(xml)), Platform::FormatException) << xml;
    }
    XmlDocument doc;
    // The escaped forms of the same characters are accepted, and GetXml returns them still
    // escaped.
    doc.LoadXml("<toast><text>Fish &amp; chips &lt;3</text></toast>");
    EXPECT_EQ(doc.GetXml(), "<toast><text>Fish &amp; chips &lt;3</text></toast>");
}
