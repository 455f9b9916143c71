/*
 * Tests troubleshooting from the single row up to the dialog. Rows are first checked alone against
 * a table; then the model runs the engine with replaced checks, and the dialog is driven on top of
 * the same setup. The network check waits at a gate that a test opens with Release, which makes
 * the time while a run is under way observable. Results reach the rows as the engine's state
 * change events, so tests either wait for a run to end or hand such an event in themselves. The
 * engine's check hooks are static and are cleared after each test.
 */
#include <QCoroTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/DialogPresenter.h"
#include "app/dialogs/TroubleshootingDialog.h"
#include "app/dialogs/TroubleshootingDialogModel.h"
#include "app/dialogs/TroubleshootingItems.h"
#include "core/Health/HealthEngine.h"
#include "core/Resources/LocalizedStrings.h"
#include "tests/app/WindowTestSupport.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::NetworkManagerMock;
using Brightmere::Test::PrivateBus;
using Brightmere::Test::WaitUntil;
using Core::Health::HealthEngine;
using Core::Health::HealthRule;
using Core::Health::HealthState;
using Core::Health::RuleHealthStateChangeEventArgs;
using Models::HealthRuleItem;
using ViewModels::TroubleshootingDialogModel;

// Looks the expected text up by its resource key, so the tests hold in whichever language the
// strings are loaded.
QString Text(const char* key) { return Core::Resources::LocalizedStrings::Get(QString::fromLatin1(key)); }

// Offline leaves the mocked NetworkManager as it was constructed; Wired gives it a wired
// connection.
enum class Net { Offline, Wired };

// What a row shows for a rule in a state.
struct RowCase {
    const char* name;
    HealthRule rule;
    HealthState state;
    Net network;
    const char* description;  // resource key
    const char* specific;     // resource key, "" for none
    const char* glyph;
    const char* brush;
    const char* linkText;     // "" for no first link
    const char* linkTag;
    const char* link;         // resource key of the address, "" for none
    bool link2;               // the questions-and-answers link
};

// GoogleTest finds this by argument lookup and prints the row's name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class HealthRuleItemTest : public Brightmere::Test::WindowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(HealthRuleItemTest, ShowsTheStatesTextsAndLinks) {
    const RowCase& c = GetParam();
    // The bus and the mock are set up before the item, because the text of a failed network rule
    // depends on whether the network is connected. The mock uses the bus, so the bus is declared
    // first and goes last.
    PrivateBus bus;
    NetworkManagerMock nm(bus);
    if (c.network == Net::Wired) nm.Wired();

    HealthRuleItem item(c.rule);
    item.SetState(c.state);
    EXPECT_EQ(item.StateDescription(), Text(c.description));
    // Without this, a description that came out empty on both sides would pass the comparison
    // above.
    EXPECT_FALSE(item.StateDescription().isEmpty());
    // Reading the first character tells "" from a key: it is 0 for the empty text, and then an
    // empty string is expected instead of a lookup.
    EXPECT_EQ(item.SpecificDescription(), *c.specific ? Text(c.specific) : QString());
    EXPECT_EQ(item.HasSpecificDescription(), *c.specific != 0);
    // The glyphs lie outside Latin-1 and are therefore decoded as UTF-8; brush names and tags are
    // plain ASCII.
    EXPECT_EQ(item.StateGlyph(), QString::fromUtf8(c.glyph));
    EXPECT_EQ(item.StateGlyphForeground(), QString::fromLatin1(c.brush));
    EXPECT_EQ(item.HasLink(), *c.linkText != 0);
    EXPECT_EQ(item.LinkText(), *c.linkText ? Text(c.linkText) : QString());
    EXPECT_EQ(item.LinkTag(), QString::fromLatin1(c.linkTag));
    EXPECT_EQ(item.Link(), *c.link ? QUrl(Text(c.link)) : QUrl());
    EXPECT_EQ(item.HasLink2(), c.link2);
    EXPECT_EQ(item.Link2Text(), c.link2 ? Text("FrequentlyAskedQuestionsHyperlink_Title") : QString());
    EXPECT_FALSE(item.Title().isEmpty());
}

// The last argument names each test after its row, so row names must be unique and made of letters
// and digits. BadNetworkOffline and BadNetworkOnline share rule and state and differ only in the
// network, which changes the description. LimitedNetwork is the one row whose link carries a tag
// and no address.
INSTANTIATE_TEST_SUITE_P(
    Rows, HealthRuleItemTest,
    ::testing::Values(
        RowCase{"PendingNetwork", HealthRule::NetworkConnection, HealthState::Pending, Net::Offline,
                "HealthRule_State_Pending", "", "\uE2AD", "TextControlForeground", "", "", "", false},
        RowCase{"CheckingFolders", HealthRule::FileSystemAccess, HealthState::InProgress, Net::Offline,
                "HealthRule_State_InProgress", "", "\uEDAB", "TextControlForeground", "", "", "", false},
        RowCase{"GoodFoldersNoLink", HealthRule::FileSystemAccess, HealthState::Good, Net::Offline,
                "HealthRule_State_Good", "", "\uEC61", "SuccessColorBrush", "", "", "", false},
        RowCase{"NotApplicableBattery", HealthRule::BatterySaver, HealthState::NotApplicable, Net::Offline,
                "HealthRule_State_NotApplicable", "", "\uEC61", "SuccessColorBrush", "", "", "", false},
        RowCase{"UnknownBattery", HealthRule::BatterySaver, HealthState::Unknown, Net::Offline,
                "HealthRule_State_Unknown", "", "\uF136", "UnknownColorBrush", "", "", "", false},
        RowCase{"BadNetworkOffline", HealthRule::NetworkConnection, HealthState::Bad, Net::Offline,
                "HealthRule_State_Bad", "HealthRule_State_Bad_NetworkConnection", "\uEB90", "ErrorColorBrush",
                "HealthRule_LinkText_NetworkConnection", "", "HealthRule_Link_NetworkConnection", true},
        // The network itself works: the service is what fails.
        RowCase{"BadNetworkOnline", HealthRule::NetworkConnection, HealthState::Bad, Net::Wired,
                "HealthRule_State_Bad_C2_NetworkConnection", "HealthRule_State_Bad_NetworkConnection", "\uEB90",
                "ErrorColorBrush", "HealthRule_LinkText_NetworkConnection", "", "HealthRule_Link_NetworkConnection",
                true},
        RowCase{"LimitedNetwork", HealthRule::NetworkConnection, HealthState::Warning, Net::Wired,
                "HealthRule_State_Warning_C1_NetworkConnection", "", "\uF736", "WarningColorBrush",
                "HealthRule_LinkText_NetworkConnection", "m_network", "", false},
        RowCase{"PowerSaving", HealthRule::BatterySaver, HealthState::Bad, Net::Offline, "HealthRule_State_Bad",
                "HealthRule_State_Bad_BatterySaver", "\uEB90", "ErrorColorBrush", "HealthRule_LinkText_BatterySaver",
                "", "HealthRule_Link_BatterySaver", false},
        RowCase{"FoldersRefused", HealthRule::FileSystemAccess, HealthState::Bad, Net::Offline,
                "HealthRule_State_Bad", "HealthRule_State_Bad_FileSystemAccess", "\uEB90", "ErrorColorBrush",
                "HealthRule_LinkText_FileSystemAccess", "", "HealthRule_Link_FileSystemAccess", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Null, empty and relative texts all give an empty QUrl, which is also what a row without a link
// address holds.
TEST(HealthRuleItemUriTest, MakesAnAddressOnlyOfAnAbsoluteText) {
    EXPECT_EQ(HealthRuleItem::CreateUriFromValue(QString()), QUrl());
    EXPECT_EQ(HealthRuleItem::CreateUriFromValue(QStringLiteral("")), QUrl());
    EXPECT_EQ(HealthRuleItem::CreateUriFromValue(QStringLiteral("relative/path")), QUrl());
    EXPECT_EQ(HealthRuleItem::CreateUriFromValue(QStringLiteral("https://example.org/a")),
              QUrl(QStringLiteral("https://example.org/a")));
}

// The engine's checks, each answering as the test says once it is let go.
class TroubleshootingModelTest : public Brightmere::Test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Finishes at once and notes the force flag. As each run calls it once, the list doubles
        // as a record of the runs.
        HealthEngine::ValidateBackgroundTasksAction = [this](bool force) -> QCoro::Task<Core::HealthStateCheckResult> {
            forced.push_back(force);
            co_return Core::HealthStateCheckResult{HealthState::Good, std::nullopt};
        };
        HealthEngine::ValidateFileSystemAccessAction = []() -> QCoro::Task<Core::HealthStateCheckResult> {
            co_return Core::HealthStateCheckResult{HealthState::Good, std::nullopt};
        };
        HealthEngine::ValidateBatterySaverAction = [] {
            return Core::HealthStateCheckResult{HealthState::NotApplicable, std::nullopt};
        };
        HealthEngine::ValidateNetworkConnectionAction = [this](bool) -> QCoro::Task<Core::HealthStateCheckResult> {
            // The coroutine keeps its own share of the gate. After it suspends it touches nothing
            // else, so it can still finish when the hook has been cleared or the fixture is gone.
            auto gate = gate_;
            // Looks at the gate every 5 ms and returns to the event loop in between, so the test
            // goes on while the check hangs. With the gate already open the loop is skipped and
            // the check ends without suspending.
            while (!*gate) {
                QTimer timer;
                timer.start(5);
                co_await timer;
            }
            // The failure comes with one sub-result, which the model turns into a sub-row.
            co_return Core::HealthStateCheckResult{HealthState::Bad, Core::Health::HealthSubStates{
                                                                         {QStringLiteral("SourceItem_Bing"), HealthState::Bad}}};
        };
    }
    void TearDown() override {
        *gate_ = true;
        // The hooks are static and two of them capture this fixture, so they must not outlive it.
        HealthEngine::ValidateBackgroundTasksAction = nullptr;
        HealthEngine::ValidateFileSystemAccessAction = nullptr;
        HealthEngine::ValidateBatterySaverAction = nullptr;
        HealthEngine::ValidateNetworkConnectionAction = nullptr;
        WindowTest::TearDown();
    }
    // Lets a held network check end at its next look. The gate stays open, so later runs are not
    // held until a test sets it to false again.
    void Release() { *gate_ = true; }
    // Starts closed: a run begun before Release stays in progress.
    std::shared_ptr<bool> gate_ = std::make_shared<bool>(false);
    // Whether each run was forced, in the order they ran.
    std::vector<bool> forced;
};

TEST_F(TroubleshootingModelTest, FourPendingRowsInOrderThenTheChecksResults) {
    // Constructing the model already starts a run; nothing else is called before
    // TroubleshootIsInProgress is found true.
    TroubleshootingDialogModel model;
    ASSERT_EQ(model.Rules().size(), 4);
    const HealthRule order[] = {HealthRule::NetworkConnection, HealthRule::BackgroundTasks, HealthRule::BatterySaver,
                                HealthRule::FileSystemAccess};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(model.Rules()[i]->Rule(), order[i]);
    }
    EXPECT_TRUE(model.TroubleshootIsInProgress());
    // Reset to Pending, then announced as running by the engine.
    EXPECT_EQ(model.Rules()[0]->State(), HealthState::InProgress);
    EXPECT_EQ(model.Rules()[0]->StateGlyph(), QStringLiteral("\uEDAB"));

    Release();
    // The run counts as over when its slowest check is, here the gated network one, so every row
    // has its result afterwards.
    ASSERT_TRUE(WaitUntil([&] { return !model.TroubleshootIsInProgress(); }));
    EXPECT_EQ(model.Rules()[0]->State(), HealthState::Bad);
    ASSERT_EQ(model.Rules()[0]->SubStates().size(), 1);
    EXPECT_EQ(model.Rules()[0]->SubStates()[0]->Title(), Text("SourceItem_Bing"));
    EXPECT_EQ(model.Rules()[0]->SubStates()[0]->StateGlyph(), QStringLiteral("\uE106"));
    EXPECT_EQ(model.Rules()[1]->State(), HealthState::Good);
    EXPECT_EQ(model.Rules()[2]->State(), HealthState::NotApplicable);
    EXPECT_EQ(model.Rules()[3]->State(), HealthState::Good);

    // A new run puts every row and sub-row back to Pending.
    *gate_ = false;
    // The earlier check has finished, so closing the gate holds only this run. The call returns
    // while the network check is waiting.
    model.RunTroubleshooting(true);
    EXPECT_TRUE(model.TroubleshootIsInProgress());
    EXPECT_EQ(model.Rules()[0]->State(), HealthState::InProgress);
    // The sub-row is kept from the first run. Its parent is already announced as running, but the
    // sub-row has no news until the check brings its results.
    EXPECT_EQ(model.Rules()[0]->SubStates()[0]->State(), HealthState::Pending);
    Release();
    ASSERT_TRUE(WaitUntil([&] { return !model.TroubleshootIsInProgress(); }));
}

TEST_F(TroubleshootingModelTest, SubRowsAreUpdatedInPlaceAndUnknownRulesIgnored) {
    Release();
    TroubleshootingDialogModel model;
    ASSERT_TRUE(WaitUntil([&] { return !model.TroubleshootIsInProgress(); }));
    // The second row is BackgroundTasks, by the order the rows are created in.
    HealthRuleItem* tasks = model.Rules()[1];
    // Handed straight to the model's handler, so the row changes before the next line and no run
    // of the engine can interfere.
    model.HealthEngine_RuleHealthStateChanged(RuleHealthStateChangeEventArgs(
        HealthRule::BackgroundTasks, HealthState::InProgress, Core::Health::HealthSubStates{{"a", HealthState::InProgress}}));
    ASSERT_EQ(tasks->SubStates().size(), 1);
    auto* a = tasks->SubStates()[0];
    model.HealthEngine_RuleHealthStateChanged(RuleHealthStateChangeEventArgs(
        HealthRule::BackgroundTasks, HealthState::Warning,
        Core::Health::HealthSubStates{{"a", HealthState::Good}, {"b", HealthState::Warning}}));
    ASSERT_EQ(tasks->SubStates().size(), 2);
    // The same object as before: a known key updates its sub-row, and only the new key "b" adds
    // one. Whoever holds a pointer to the first sub-row can go on using it.
    EXPECT_EQ(tasks->SubStates()[0], a);
    EXPECT_EQ(a->State(), HealthState::Good);
    EXPECT_EQ(tasks->SubStates()[1]->Key(), QStringLiteral("b"));
    EXPECT_EQ(tasks->SubStates()[1]->StateGlyphForeground(), QStringLiteral("UnknownColorBrush"));
    EXPECT_EQ(tasks->State(), HealthState::Warning);

    std::vector<HealthState> before;
    for (auto* rule : model.Rules()) before.push_back(rule->State());
    // No row stands for None, so the event must leave all four states as they were.
    model.HealthEngine_RuleHealthStateChanged(RuleHealthStateChangeEventArgs(HealthRule::None, HealthState::Unknown));
    std::vector<HealthState> after;
    for (auto* rule : model.Rules()) after.push_back(rule->State());
    EXPECT_EQ(after, before);

    // A good sub-result tells that the network itself works.
    HealthRuleItem* network = model.Rules()[0];
    model.HealthEngine_RuleHealthStateChanged(RuleHealthStateChangeEventArgs(
        HealthRule::NetworkConnection, HealthState::Bad,
        Core::Health::HealthSubStates{{"SourceItem_Bing", HealthState::Good}, {"SourceItem_WinSpotlight", HealthState::Bad}}));
    // One good source is enough, though the other failed and no mocked network is set up here. The
    // text is the one BadNetworkOnline expects for a connected network.
    EXPECT_EQ(network->StateDescription(), Text("HealthRule_State_Bad_C2_NetworkConnection"));
}

TEST_F(TroubleshootingModelTest, AnEventFromAWorkerThreadLandsOnTheGuiThread) {
    Release();
    TroubleshootingDialogModel model;
    // The first run has to be over, or its own result for the folders could overwrite or be
    // mistaken for the event raised below.
    ASSERT_TRUE(WaitUntil([&] { return !model.TroubleshootIsInProgress(); }));
    QThread* changedOn = nullptr;
    // Notes the thread on which the row really changes, which its state alone could not show.
    auto watch = model.Rules()[3]->PropertyChanged.Subscribe([&](const QString&) { changedOn = QThread::currentThread(); });
    std::unique_ptr<QThread> worker(QThread::create([] {
        HealthEngine::RuleHealthStateChange().Raise(
            RuleHealthStateChangeEventArgs(HealthRule::FileSystemAccess, HealthState::Bad));
    }));
    worker->start();
    // Blocks the GUI thread until the raise has returned. The event therefore has to be queued: a
    // raise that waited for the GUI thread to handle it would hang here. The queued change lands
    // while WaitUntil runs the event loop.
    worker->wait();
    ASSERT_TRUE(WaitUntil([&] { return model.Rules()[3]->State() == HealthState::Bad; }));
    EXPECT_EQ(changedOn, QCoreApplication::instance()->thread());

    // Once disposed, the model no longer follows the engine.
    model.Dispose();
    HealthEngine::RuleHealthStateChange().Raise(RuleHealthStateChangeEventArgs(HealthRule::FileSystemAccess, HealthState::Good));
    // Gives a queued change the chance to arrive. Without it the row could still be Bad merely
    // because the event had not been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.Rules()[3]->State(), HealthState::Bad);
}

// Adds a host for dialogs to the gated checks and catches requests to open a menu page in a list
// instead of navigating.
class TroubleshootingDialogTest : public TroubleshootingModelTest {
protected:
    void SetUp() override {
        TroubleshootingModelTest::SetUp();
        Dialogs::DialogPresenter::Instance()->attachHost();
        Dialogs::TroubleshootingDialog::OpenMenuPage = [this](const QString& key) { opened << key; };
    }
    void TearDown() override {
        // A test that failed midway may leave its dialog open. It is hidden and waited for before
        // the host is detached, so that closing still has a host and the next test finds no
        // current dialog.
        if (auto* open = Dialogs::DialogPresenter::Instance()->current()) open->hide();
        WaitUntil([] { return Dialogs::ContentDialogEx::CurrentDialog() == nullptr; });
        Dialogs::DialogPresenter::Instance()->detachHost();
        TroubleshootingModelTest::TearDown();
    }
    // Null when no dialog is open and also when the open one is of another kind.
    static Dialogs::TroubleshootingDialog* Shown() {
        return qobject_cast<Dialogs::TroubleshootingDialog*>(Dialogs::ContentDialogEx::CurrentDialog());
    }
    // The keys of the pages asked for, in the order of the requests.
    QStringList opened;
};

TEST_F(TroubleshootingDialogTest, CheckRunsAgainAndTheNetworkLinkOpensTheNetworkPage) {
    Dialogs::TroubleshootingDialog::Open();
    ASSERT_TRUE(WaitUntil([] { return Shown() != nullptr; }));
    auto* dialog = Shown();
    EXPECT_FALSE(dialog->IsPrimaryButtonEnabled()); // the first run is under way
    Release();
    ASSERT_TRUE(WaitUntil([&] { return dialog->IsPrimaryButtonEnabled(); }));

    *gate_ = false;
    dialog->press(static_cast<int>(Dialogs::ContentDialogButton::Primary));
    EXPECT_EQ(Shown(), dialog); // Check keeps the dialog open
    EXPECT_FALSE(dialog->IsPrimaryButtonEnabled());
    EXPECT_TRUE(Events().contains(QStringLiteral("Troubleshooting_Check")));
    // Opening it again while shown only runs the checks again, as Check does.
    Dialogs::TroubleshootingDialog::Open();
    EXPECT_EQ(Shown(), dialog);
    Release();
    ASSERT_TRUE(WaitUntil([&] { return dialog->IsPrimaryButtonEnabled(); }));
    // One entry for each run: opening the dialog does not force the checks, while Check and the
    // second Open do.
    EXPECT_EQ(forced, (std::vector<bool>{false, true, true}));

    // A broken network is mended in the desktop's network settings, no page of ours.
    auto* network = dialog->ViewModel()->Rules()[0];
    ASSERT_EQ(network->State(), HealthState::Bad);
    EXPECT_EQ(network->Link(), QUrl(QStringLiteral("ms-settings:network")));
    EXPECT_TRUE(network->LinkTag().isEmpty());
    // A limited one in the network page: its link has the page's tag and no address.
    dialog->hyperlinkClicked(QUrl(), QStringLiteral("m_network"));
    EXPECT_TRUE(Events().contains(QStringLiteral("Troubleshooting_ClickFixLink.null")));
    ASSERT_TRUE(WaitUntil([] { return Shown() == nullptr; }));
    // Compared as a whole list, so the page must have been asked for exactly once, and none of the
    // earlier steps may have opened one.
    EXPECT_EQ(opened, QStringList{QStringLiteral("m_network")});
}

} // namespace
