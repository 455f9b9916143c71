/*
 * Follows a toast from a picture or a fixed notice to the Notify call that a mock server on a
 * private bus records, and follows action arguments back to their effect on settings and files.
 * The main fixture installs a notifier for each test and removes it afterwards. Tests that look at
 * calls create the bus, then the server, and only then pop a toast. Payloads are also read
 * directly as XML, because the dismiss action they hold does not show up in the recorded calls.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "OnlinePictureSupport.h"
#include "core/Resources/LocalizedStrings.h"
#include "imaging/helpers/ToastHelper.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Notifications/FreedesktopNotifier.h"
#include "platform/WaitFor.h"
#include "tests/platform/NotificationTestSupport.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::Fixture;
using Brightmere::Test::Json;
using Brightmere::Test::NotificationServerMock;
using Brightmere::Test::PrivateBus;
using Core::Resources::LocalizedStrings;
using Data::Pictures::PictureType;
using Imaging::Helpers::ToastHelper;
using Imaging::Pictures::BingPicture;
using Imaging::Pictures::WinSpotlightPicture;
using Platform::Notifications::ToastNotificationManager;

namespace {

// Mixes characters that are markup in XML with text that already looks like an entity. A missing
// escape would break the payload, and one unescape too many would turn "&amp;" into "&", so
// comparing the received body with this string catches both.
const QString kTrickyText = QStringLiteral("Fish & chips <b>at dawn</b>, \"Brighton\" & 'Hove' &amp; &#169;");

std::shared_ptr<BingPicture> Bing(const QString& description = QStringLiteral("Harbour lights")) {
    Json element = Fixture("bing_image.json");
    element["copyright"] = description.toStdString();
    return std::make_shared<BingPicture>(element, QSizeF(1920, 1080));
}

std::shared_ptr<WinSpotlightPicture> Spotlight() {
    return std::make_shared<WinSpotlightPicture>(Fixture("spotlight_item.json"), QSizeF(1920, 1080));
}

// The toast variant the notification shows, as a real file.
void MakeToastFile(const Data::Pictures::IPicture& picture) {
    const QString path = picture.ToastPreviewUri().toLocalFile();
    // Opening a file for writing does not create its folder, so the folder has to exist first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed ASSERT leaves this helper only. The calling test is marked as failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The test compares the path of this file, so the bytes need not form an image.
    f.write("jpeg");
}

// Every action element of a payload as (arguments, content, activationType, placement).
std::vector<std::array<QString, 4>> Actions(const QString& xml) {
    std::vector<std::array<QString, 4>> out;
    QXmlStreamReader reader(xml);
    // The reader is also at its end after a parse error, so a malformed payload ends the loop
    // instead of hanging it, and the check after the loop reports it.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("action")) {
            const auto a = reader.attributes();
            // An attribute that is absent reads as an empty string. An empty field in the expected
            // tables therefore stands for absent as well as for empty.
            out.push_back({a.value("arguments").toString(), a.value("content").toString(),
                           a.value("activationType").toString(), a.value("placement").toString()});
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

class ToastHelperTest : public Brightmere::Test::PictureSettingsTest {
protected:
    void SetUp() override {
        PictureSettingsTest::SetUp();
        // The notifier is shared by the whole process, which is why TearDown puts null back: the
        // next test must not inherit it.
        ToastNotificationManager::SetToastNotifier(std::make_shared<Platform::Notifications::FreedesktopNotifier>());
    }
    void TearDown() override {
        ToastNotificationManager::SetToastNotifier(nullptr);
        // Drops a clock that a test may have set, before the base fixture is taken down.
        Platform::Clock::Set(nullptr);
        PictureSettingsTest::TearDown();
    }
};

} // namespace

TEST_F(ToastHelperTest, ANewPictureReachesTheServerWithItsPictureTextAndActions) {
    // The server is given the bus, so the bus is declared first and destroyed last.
    PrivateBus bus;
    NotificationServerMock server(bus, "body actions");
    const auto picture = Bing(kTrickyText);
    MakeToastFile(*picture);

    const auto toast = ToastHelper::PopCustomToastWithTextAndAction(picture);
    // The result is empty when no toast was made, so the test stops here before it dereferences
    // it.
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->Tag, "daily-bing");
    EXPECT_TRUE(toast->Group.isEmpty());

    const auto calls = server.NotifyCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].summary, LocalizedStrings::Get("ToastDailyBingImageTitle"));
    // The server reads plain text: the description arrives as it was written.
    EXPECT_EQ(calls[0].body, kTrickyText);
    // Both sides are compared as local paths, so a different escaping of the same file address
    // does not matter.
    EXPECT_EQ(QUrl(calls[0].hints.value("image-path").toString()).toLocalFile(),
              picture->ToastPreviewUri().toLocalFile());
    // Notify takes actions as one flat list of key and label pairs. The click on the body comes
    // first as "default" with an empty label, and the labels are already localized, unlike in the
    // payload.
    EXPECT_EQ(calls[0].actions, (QStringList{"default", "", "bing-save", LocalizedStrings::Get("ToastSaveAction"),
                                             "m_bing", LocalizedStrings::Get("ToastContextMenuBing")}));
}

// The tag decides what a notification replaces: the archive's second
// picture replaces its first, the Spotlight one stays beside them; the two
// issue notifications replace each other.
TEST_F(ToastHelperTest, ANotificationReplacesTheOneOfItsTagOnly) {
    PrivateBus bus;
    NotificationServerMock server(bus, "body actions");
    ToastHelper::PopCustomToastWithTextAndAction(Bing("first"));
    ToastHelper::PopCustomToastWithTextAndAction(Spotlight());
    ToastHelper::PopCustomToastWithTextAndAction(Bing("second"));
    ToastHelper::PopToastLimitedConnectionFounded();
    ToastHelper::PopToastIssuesFounded();

    const auto calls = server.NotifyCalls();
    ASSERT_EQ(calls.size(), 5u);
    // An id of 0 asks for a new notification. The ids follow from the order: "first" gets 1,
    // Spotlight gets 2, "second" keeps 1 because it replaces, so the limited-connection notice is
    // the third new one and gets 3.
    EXPECT_EQ(calls[0].replacesId, 0u);
    EXPECT_EQ(calls[1].replacesId, 0u);
    EXPECT_EQ(calls[2].replacesId, 1u); // the first archive notification
    EXPECT_EQ(calls[2].body, "second");
    EXPECT_EQ(calls[3].replacesId, 0u);
    EXPECT_EQ(calls[4].replacesId, 3u); // the limited-connection notification
    EXPECT_EQ(calls[3].summary, LocalizedStrings::Get("AppLimitedConnection_Title"));
    EXPECT_EQ(calls[4].summary, LocalizedStrings::Get("AppIssues_Title"));
    EXPECT_EQ(calls[4].body, LocalizedStrings::Get("AppIssues_Text"));
}

// What each source's notification offers: the save action only while its
// auto-save is off; the dismiss action and the page's entry always.
TEST_F(ToastHelperTest, TheActionsFollowTheSourceAndItsAutoSave) {
    struct Case {
        PictureType type;
        bool autoSave;
        std::vector<std::array<QString, 4>> actions;
    };
    // The labels are still resource names at this stage. The order of the rows matters, since the
    // whole list is compared.
    const Case cases[] = {
        {PictureType::Bing,
         false,
         {{"bing-save", "ms-resource:ToastSaveAction", "background", ""},
          {"dismiss", "", "system", ""},
          {"m_bing", "ms-resource:ToastContextMenuBing", "", "contextMenu"}}},
        {PictureType::Bing,
         true,
         {{"dismiss", "", "system", ""}, {"m_bing", "ms-resource:ToastContextMenuBing", "", "contextMenu"}}},
        {PictureType::WindowsSpotlight,
         false,
         {{"winspotlight-save", "ms-resource:ToastSaveAction", "background", ""},
          {"dismiss", "", "system", ""},
          {"m_winspotlight", "ms-resource:ToastContextMenuWindowsSpotlight", "", "contextMenu"}}},
        {PictureType::WindowsSpotlight,
         true,
         {{"dismiss", "", "system", ""},
          {"m_winspotlight", "ms-resource:ToastContextMenuWindowsSpotlight", "", "contextMenu"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " auto-save " << c.autoSave);
        // Both settings are written on each pass, so nothing leaks from the row before: the second
        // row turns the archive's auto-save on and the third turns it off again.
        Data::Settings::BingSettingsContainer()->SetIsAutoSaveImage(c.type == PictureType::Bing && c.autoSave);
        Data::Settings::WinSpotlightSettingsContainer()->SetIsAutoSaveImage(c.type == PictureType::WindowsSpotlight &&
                                                                            c.autoSave);
        EXPECT_EQ(Actions(ToastHelper::GetToastNotificationActions(c.type)), c.actions);
    }
}

TEST_F(ToastHelperTest, OnlyOnlinePicturesHaveANotification) {
    EXPECT_EQ(ToastHelper::GetToastAppLaunchArgument(PictureType::Bing), "daily-bing");
    EXPECT_EQ(ToastHelper::GetToastAppLaunchArgument(PictureType::WindowsSpotlight), "daily-winspot");
    // The local kind is a real value without a toast, and the number 7 is cast to the type. Both
    // must fail alike in the functions that choose by kind.
    for (auto call : std::vector<std::function<void()>>{
             [] { ToastHelper::GetToastAppLaunchArgument(PictureType::Local); },
             [] { ToastHelper::GetToastNotificationActions(PictureType::Local); },
             [] { ToastHelper::GetToastNotificationActions(PictureType(7)); },
         }) {
        // The exception is caught by hand because the name of the refused parameter is checked
        // too, which EXPECT_THROW alone cannot do.
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const Platform::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "pictureType");
        }
    }
    // A missing picture is not an error: the result is just empty.
    EXPECT_FALSE(ToastHelper::PopCustomToastWithTextAndAction(nullptr));
}

// The payloads of the fixed notifications: their keys and buttons.
TEST_F(ToastHelperTest, TheUpdateNotificationNamesItsKeysAndButtons) {
    PrivateBus bus;
    NotificationServerMock server(bus, "body actions");
    // Both variants go to the same server and share one tag, so the mandatory notice replaces the
    // optional one and names id 1.
    for (bool mandatory : {false, true}) {
        SCOPED_TRACE(mandatory);
        const auto toast = ToastHelper::PopToastAvailableUpdates(mandatory);
        EXPECT_EQ(toast.Tag, "app-updates");
        const QString xml = toast.Content.GetXml();
        // Pins the exact start of the payload, including the single quotes and the CRLF line end.
        EXPECT_TRUE(xml.startsWith("<toast launch='app-updates'>\r\n"));
        EXPECT_TRUE(xml.contains(mandatory ? "ms-resource:AppUpdateManagement_MandatoryUpdateAvailableTitle"
                                           : "ms-resource:AppUpdateManagement_UpdateAvailableTitle"));
        const auto actions = Actions(xml);
        ASSERT_EQ(actions.size(), 3u);
        EXPECT_EQ(actions[0][0], "app-updates");
        EXPECT_EQ(actions[0][2], "foreground");
        EXPECT_EQ(actions[1][0], "app-updates-later");
        EXPECT_EQ(actions[1][2], "background");
        EXPECT_EQ(actions[2][0], "dismiss");
    }
    const auto calls = server.NotifyCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].replacesId, 1u);
    EXPECT_EQ(calls[1].summary, LocalizedStrings::Get("AppUpdateManagement_MandatoryUpdateAvailableTitle"));
    // The payload has three actions, but dismiss is left out here and the "default" pair is put in
    // front.
    EXPECT_EQ(calls[1].actions,
              (QStringList{"default", "", "app-updates", LocalizedStrings::Get("AppUpdateManagement_UpdateButton"),
                           "app-updates-later", LocalizedStrings::Get("AppUpdateManagement_LaterButton")}));
}

TEST_F(ToastHelperTest, PuttingOffUpdatesStoresAWeekLaterInUtc) {
    // 10:00 UTC, whatever the local zone says.
    const QDateTime now(QDate(2024, 3, 15), QTime(12, 0), QTimeZone(2 * 3600));
    // The clock must be in place before the action runs, as the stored date is counted from it.
    Platform::Clock::Set(std::make_shared<Platform::ManualClock>(now));
    EXPECT_TRUE(Platform::WaitFor(ToastHelper::ExecuteActionFromToastNotificationAsync("app-updates-later")));
    const QDateTime stored = Data::Settings::GeneralSettingsContainer()->DismissUpdateCheckTo();
    // Seven days after 15 March, 10:00 UTC. QDateTime compares instants, so this line would also
    // accept 12:00 at +02:00; the offset check below pins the stored zone.
    EXPECT_EQ(stored, QDateTime(QDate(2024, 3, 22), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(stored.offsetFromUtc(), 0);
}

// Only the program's own arguments, exactly as it writes them, are acted upon.
TEST_F(ToastHelperTest, OtherArgumentsAreRefused) {
    const QDateTime before = Data::Settings::GeneralSettingsContainer()->DismissUpdateCheckTo();
    // Covers wrong case, a trailing space, arguments that the payloads carry but no background
    // task handles, the empty string, and a known argument with a tail.
    for (const char* argument : {"Bing-save", "BING-SAVE", "bing-save ", "App-updates-later", "dismiss", "m_bing", "",
                                 "app-updates-later;rm -rf /"}) {
        SCOPED_TRACE(argument);
        try {
            Platform::WaitFor(ToastHelper::ExecuteActionFromToastNotificationAsync(QString::fromUtf8(argument)));
            ADD_FAILURE() << "accepted";
        } catch (const Platform::InvalidOperationException& e) {
            // The message quotes the argument unchanged, so even the trailing space must survive.
            EXPECT_EQ(e.Message(), QStringLiteral("Background task action: '%1'").arg(QString::fromUtf8(argument)));
        }
    }
    EXPECT_EQ(Data::Settings::GeneralSettingsContainer()->DismissUpdateCheckTo(), before);
}

TEST_F(ToastHelperTest, APayloadThatIsNoXmlShowsNothing) {
    PrivateBus bus;
    NotificationServerMock server(bus, "body actions");
    // The inner element is never closed. The failure comes while the payload is read, before
    // anything is sent.
    EXPECT_THROW(ToastHelper::PopCustomToast("<toast><text>a</toast>", "daily-bing", QString()),
                 Platform::FormatException);
    EXPECT_TRUE(server.NotifyCalls().empty());
}

namespace {
using ToastSaveTest = Brightmere::Test::OnlinePictureTest;
} // namespace

// The save action copies the source's current picture into its auto-save folder.
TEST_F(ToastSaveTest, SavingFromTheNotificationCopiesTheCurrentPicture) {
    const QString saved = Home().MakeDir(QStringLiteral("home/Saved"));
    // The second element of the pair is the folder in which the copy is expected.
    Data::Settings::BingSettingsContainer()->SetAutoSaveImagesDirectory({QStringLiteral("$v1-saved"), saved});
    const auto picture = Bing("Harbour lights");
    // The save copies a file, so the picture must already lie in the source's folder under its own
    // name.
    Brightmere::Test::WriteBytes(QDir(Folder("Bing")).filePath(picture->FileName()), Jpeg(64, 48));
    Data::Settings::BingSettingsContainer()->SetCurrentImage(picture);

    EXPECT_TRUE(Platform::WaitFor(ToastHelper::ExecuteActionFromToastNotificationAsync("bing-save")));
    // The whole listing is compared: exactly one file, with its name unchanged.
    EXPECT_EQ(QDir(saved).entryList(QDir::Files), QStringList{picture->FileName()});
    // No current Spotlight picture: nothing to save.
    EXPECT_FALSE(Platform::WaitFor(ToastHelper::ExecuteActionFromToastNotificationAsync("winspotlight-save")));
}
