/*
 * Puts recorders and fakes behind the program's process-wide hooks, so that control tests can read
 * back what the code under test asked, showed or logged. SetUp() builds the home first, then
 * points analytics at a local server, subscribes to telemetry events and installs the message
 * action and the folder picker. Tests queue answers in the picker and afterwards read its
 * questions, the messages and the actions. TearDown() takes the picker, the message action and the
 * subscription out again before the home goes, because the last two call back into the fixture.
 */
#pragma once
#include <QCoroTask>
#include <QDir>
#include <QStringList>
#include <deque>
#include <mutex>
#include <vector>

#include "app/controls/FolderPicker.h"
#include "core/Helpers/UIHelper.h"
#include "platform/Analytics/AnalyticsClient.h"
#include "core/Storage/StorageHelper.h"
#include "core/Telemetry.h"
#include "data/Startup.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "platform/Storage/StorageItems.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QtPrinters.h"

namespace Brightmere::Test {

// A folder picker that answers with the folders queued, one per pick (null
// when none is queued), and keeps what it was asked.
class FakeFolderPicker final : public Quorvel::BrightmereApp::Controls::IFolderPicker {
public:
    QCoro::Task<Quorvel::BrightmereApp::Platform::Storage::StorageFolderPtr>
    PickSingleFolderAsync(QString startFolder, QString commitButtonText) override {
        // Recorded before anything can fail, so a pick that throws is still found among the
        // questions.
        asked.push_back({startFolder, commitButtonText});
        // Thrown inside a coroutine, the exception is kept in the task and reaches the caller at
        // co_await, not at the call. Queued answers are left untouched for a later pick.
        if (fail) throw Quorvel::BrightmereApp::Platform::IOException(QStringLiteral("The picker went away."));
        if (answers.empty()) co_return {};
        auto next = answers.front();
        answers.pop_front();
        co_return next;
    }
    std::deque<Quorvel::BrightmereApp::Platform::Storage::StorageFolderPtr> answers;
    std::vector<std::pair<QString, QString>> asked;
    bool fail = false;
};

struct ShownMessage {
    QString title;
    QString message;
};

// A home with the real settings and token table, a fake picker, the
// messages shown and the usage actions logged.
class ControlsTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        using namespace Quorvel::BrightmereApp;
        // The server has to answer, and the endpoint has to be set, before Initialize() starts
        // telemetry; that way the logs go to this process.
        server_.Route("POST", "/logs", FixtureResponse::Json("{}", 200));
        Platform::Analytics::AnalyticsClient::SetIngestionEndpoint(server_.BaseUrl());
        Core::Telemetry::SetPrivacyMode(Core::Enums::PrivacyMode::Full);
        Core::Telemetry::Initialize(Core::Enums::TelemetrySource::Application, QString());
        events_ = Core::Telemetry::CustomEventLogged().Subscribe([this](const Core::TelemetryEventArgs& e) {
            // Shares its lock with Actions(), so an event logged on another thread cannot change
            // the list while it is being copied.
            std::lock_guard lock(mutex_);
            events.push_back(e.Name);
        });
        // Captures nothing, so it holds no reference to a fixture that has ended.
        Core::Helpers::StorageHelper::UsedStorageItemTokens = [] { return Data::Startup::UsedStorageItemTokens(); };
        Core::Helpers::UIHelper::SetShowMessageAction([this](const QString& title, const QString& message) -> QCoro::Task<> {
            messages.push_back({title, message});
            co_return;
        });
        // The test keeps its own share of the picker, so it can queue answers or set fail after
        // the picker is installed.
        picker = std::make_shared<FakeFolderPicker>();
        Controls::FolderPicker::Set(picker);
        pictures = Home().MakeDir(QStringLiteral("home/Pictures"));
    }
    void TearDown() override {
        using namespace Quorvel::BrightmereApp;
        Controls::FolderPicker::Set(nullptr);
        Core::Helpers::UIHelper::SetShowMessageAction({});
        events_.Reset();
        AppDataHomeTest::TearDown();
    }

    // A real folder under the home.
    Quorvel::BrightmereApp::Platform::Storage::StorageFolderPtr Folder(const QString& relative) {
        return Quorvel::BrightmereApp::Platform::Storage::StorageFolder::GetFolderFromPath(Home().MakeDir(relative));
    }
    // Every token the table holds.
    QStringList Tokens() {
        using namespace Quorvel::BrightmereApp::Platform;
        const QString path = QDir(Paths::ConfigDir()).filePath(QStringLiteral("future-access.db"));
        // No file means no token was ever stored; returning here also avoids opening a database
        // that does not exist.
        if (!QFileInfo::exists(path)) return {};
        Sqlite::Database db(path);
        auto st = db.Prepare("SELECT Token FROM AccessTokens ORDER BY Token");
        QStringList tokens;
        while (st.Step()) tokens << st.Text(0);
        return tokens;
    }
    // Leaves only usage actions: names starting with Exception_ or PageView_ are dropped, and the
    // rest keep the order they were logged in.
    std::vector<QString> Actions() {
        std::lock_guard lock(mutex_);
        std::vector<QString> out;
        for (const auto& e : events)
            if (!e.startsWith(QLatin1String("Exception_")) && !e.startsWith(QLatin1String("PageView_"))) out.push_back(e);
        return out;
    }

    std::shared_ptr<FakeFolderPicker> picker;
    std::vector<ShownMessage> messages;
    std::vector<QString> events;
    QString pictures;

private:
    HttpFixtureServer server_;
    // Declared before events_, so it is destroyed after the subscription whose handler locks it.
    std::mutex mutex_;
    Quorvel::BrightmereApp::Platform::Event<const Quorvel::BrightmereApp::Core::TelemetryEventArgs&>::Subscription
        events_;
};

} // namespace Brightmere::Test
