/*
 * Tests the gate that lets one content dialog open at a time, and the message helpers that send
 * their dialogs through it. Start launches a request, and Track writes how it ended into a shared
 * Outcome, so a test can press buttons or hide the dialog and then look at the outcome. The
 * presenter and the current dialog are shared by the whole process, which is why DialogQueueTest
 * attaches a host before each test and closes what is left open afterwards. The last tests need no
 * host, as they only build dialogs or call plain functions.
 */
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/DialogPresenter.h"
#include "app/dialogs/MessageDialog.h"
#include "app/dialogs/UIHelper.h"
#include "core/Helpers/UIHelper.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "tests/app/WindowTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Dialogs;
using Brightmere::Test::WaitUntil;
using Helpers::UIHelper;

// The outcome of a dialog request, filled in when its task ends.
struct Outcome {
    // Empty until the request returns normally. That keeps a skipped dialog, which returns None,
    // apart from a request that still waits or has failed.
    std::optional<ContentDialogResult> result;
    QString failure;
    QString parameter;
    bool done = false;
};

// Both parameters are taken by value, so the coroutine frame owns them for as long as it is
// suspended, even after the caller has returned.
QCoro::Task<> Track(QCoro::Task<ContentDialogResult> task, std::shared_ptr<Outcome> outcome) {
    try {
        outcome->result = co_await std::move(task);
    } catch (const Platform::ArgumentException& e) {
        // For argument errors this holds the name of the exception type, for other Platform
        // exceptions the message. Tests must compare with the matching one.
        outcome->failure = e.TypeName();
        outcome->parameter = e.ParamName();
    } catch (const Platform::Exception& e) {
        outcome->failure = e.Message();
    }
    // Reached after a result and after either handler. An exception of another type would skip it
    // and leave the outcome unfinished.
    outcome->done = true;
}

// A QCoro task runs at once up to its first real suspension, so on return the dialog may already
// be open or the request already refused. Dropping the task handle here does not cancel the
// coroutine; it goes on and reports through the shared outcome.
std::shared_ptr<Outcome> Start(QCoro::Task<ContentDialogResult> task) {
    auto outcome = std::make_shared<Outcome>();
    [[maybe_unused]] auto run = Track(std::move(task), outcome);
    return outcome;
}

std::shared_ptr<MessageDialog> Message(const QString& text) {
    return std::make_shared<MessageDialog>(QStringLiteral("Title"), text, QStringLiteral("Yes"), QStringLiteral("No"),
                                           QStringLiteral("Later"), std::nullopt);
}

// The window's dialog host, as the QML DialogHost attaches itself.
class DialogQueueTest : public Brightmere::Test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        DialogPresenter::Instance()->attachHost();
    }
    // Undoes SetUp in reverse order. The host stays attached until the last dialog has closed, and
    // the window goes after it.
    void TearDown() override {
        // Close what a test left open and let its request end, so the gate is free.
        if (auto* open = DialogPresenter::Instance()->current()) open->hide();
        EXPECT_TRUE(WaitUntil([] { return ContentDialogEx::CurrentDialog() == nullptr; }));
        QCoreApplication::processEvents();
        DialogPresenter::Instance()->detachHost();
        WindowTest::TearDown();
    }
    // The dialog the presenter shows now, or null. ContentDialogEx::CurrentDialog() is the gate's
    // own view, and the tests check both.
    static ContentDialog* Shown() { return DialogPresenter::Instance()->current(); }
};

TEST_F(DialogQueueTest, TwoRequestsAreShownInTurnWithTheirOwnResults) {
    auto first = Message(QStringLiteral("first"));
    auto second = Message(QStringLiteral("second"));
    auto a = Start(ContentDialogEx::EnqueueAndShowIfAsync(first));
    auto b = Start(ContentDialogEx::EnqueueAndShowIfAsync(second));
    // No wait is needed, since the first request finds the gate free and opens its dialog inside
    // Start.
    ASSERT_EQ(Shown(), first.get());
    EXPECT_EQ(ContentDialogEx::CurrentDialog(), first.get());
    // The two dialogs are closed with different buttons, so that swapped results would be noticed.
    first->press(static_cast<int>(ContentDialogButton::Secondary));
    ASSERT_TRUE(WaitUntil([&] { return Shown() == second.get(); }));
    EXPECT_TRUE(a->done);
    EXPECT_EQ(a->result, ContentDialogResult::Secondary);
    EXPECT_FALSE(b->done);
    second->press(static_cast<int>(ContentDialogButton::Primary));
    ASSERT_TRUE(WaitUntil([&] { return b->done; }));
    EXPECT_EQ(b->result, ContentDialogResult::Primary);
    EXPECT_EQ(ContentDialogEx::CurrentDialog(), nullptr);
}

TEST_F(DialogQueueTest, AConditionIsTestedWhenTheTurnComes) {
    auto first = Message(QStringLiteral("first"));
    auto skipped = Message(QStringLiteral("skipped"));
    auto third = Message(QStringLiteral("third"));
    bool wanted = true;
    int asked = 0;
    auto a = Start(ContentDialogEx::EnqueueAndShowIfAsync(first));
    // The condition refers to the test's locals and runs only after the first dialog closes.
    // Counting the calls shows that it is asked once, and not when the request is queued.
    auto b = Start(ContentDialogEx::EnqueueAndShowIfAsync(skipped, [&] {
        ++asked;
        return wanted;
    }));
    auto c = Start(ContentDialogEx::EnqueueAndShowIfAsync(third));
    EXPECT_EQ(asked, 0);
    wanted = false; // while it waits
    first->press(static_cast<int>(ContentDialogButton::Close));
    ASSERT_TRUE(WaitUntil([&] { return Shown() == third.get(); }));
    EXPECT_EQ(asked, 1);
    // A false condition ends the request normally with None and passes the turn on, so the third
    // dialog opens without any further action.
    EXPECT_EQ(b->result, ContentDialogResult::None);
    EXPECT_FALSE(skipped->IsOpen());
    third->hide();
    ASSERT_TRUE(WaitUntil([&] { return c->done; }));
}

TEST_F(DialogQueueTest, ARequestOffTheGuiThreadIsRefused) {
    // Written by the worker and read only after wait() has returned, so it needs no lock.
    std::shared_ptr<Outcome> outcome;
    auto* thread = QThread::create([&] {
        auto dialog = std::make_shared<ContentDialog>(QUrl());
        // The refusal has to come before the request first suspends, because this thread runs no
        // event loop that could resume it.
        outcome = Start(ContentDialogEx::EnqueueAndShowIfAsync(dialog));
    });
    thread->start();
    ASSERT_TRUE(thread->wait(10000));
    delete thread;
    ASSERT_TRUE(outcome && outcome->done);
    EXPECT_EQ(outcome->failure, QStringLiteral("Can only show dialog from the UI thread."));
    // The gate is untouched: the next dialog opens at once.
    auto next = Message(QStringLiteral("next"));
    auto shown = Start(ContentDialogEx::EnqueueAndShowIfAsync(next));
    EXPECT_EQ(Shown(), next.get());
}

TEST_F(DialogQueueTest, AFailingShowReleasesTheGate) {
    DialogPresenter::Instance()->detachHost(); // no window to show in
    auto failed = Start(ContentDialogEx::EnqueueAndShowIfAsync(Message(QStringLiteral("nowhere"))));
    // The failure arrives within Start, without waiting.
    ASSERT_TRUE(failed->done);
    EXPECT_EQ(failed->failure, QStringLiteral("There is no window to show the dialog in."));
    EXPECT_EQ(ContentDialogEx::CurrentDialog(), nullptr);
    // Needed again for the next dialog, and it leaves the host attached as TearDown expects.
    DialogPresenter::Instance()->attachHost();
    auto next = Message(QStringLiteral("next"));
    auto shown = Start(ContentDialogEx::EnqueueAndShowIfAsync(next));
    EXPECT_EQ(Shown(), next.get());
}

TEST_F(DialogQueueTest, AFailingConditionReleasesTheGate) {
    // The condition runs while its request holds the gate. If the exception skipped the release,
    // the next dialog below would never open.
    auto failed = Start(ContentDialogEx::EnqueueAndShowIfAsync(Message(QStringLiteral("x")), []() -> bool {
        throw Platform::InvalidOperationException(QStringLiteral("condition failed"));
    }));
    ASSERT_TRUE(failed->done);
    EXPECT_EQ(failed->failure, QStringLiteral("condition failed"));
    auto next = Message(QStringLiteral("next"));
    auto shown = Start(ContentDialogEx::EnqueueAndShowIfAsync(next));
    EXPECT_EQ(Shown(), next.get());
}

TEST_F(DialogQueueTest, ARefusedClosingKeepsTheDialogOpen) {
    auto dialog = Message(QStringLiteral("stay"));
    bool refuse = true;
    // The handler reads refuse at every attempt to close, so changing the variable later lets the
    // second press through. The subscription is kept in a local so that it lasts for the whole
    // test.
    auto closing = dialog->Closing.Subscribe([&](ContentDialogClosingEventArgs& args) { args.Cancel = refuse; });
    auto outcome = Start(ContentDialogEx::EnqueueAndShowIfAsync(dialog));
    dialog->press(static_cast<int>(ContentDialogButton::Primary));
    EXPECT_TRUE(dialog->IsOpen());
    // A cancelled close must not end the request either: the caller goes on waiting for an answer.
    EXPECT_FALSE(outcome->done);
    refuse = false;
    dialog->press(static_cast<int>(ContentDialogButton::Primary));
    ASSERT_TRUE(WaitUntil([&] { return outcome->done; }));
    EXPECT_EQ(outcome->result, ContentDialogResult::Primary);
}

TEST_F(DialogQueueTest, MessageArgumentsAreCheckedInOrderBeforeAnyDialog) {
    const QString blank = QStringLiteral("  ");
    const QString ok = QStringLiteral("ok");
    struct Case {
        const char* name;
        std::function<QCoro::Task<ContentDialogResult>()> call;
        QString parameter;
    };
    // Several rows leave more than one argument blank, and the parameter reported then tells which
    // check comes first: the message before the buttons, and the buttons in the order primary,
    // secondary, close. With a single button, its text is reported as secondaryButtonText, the
    // slot that button takes. Both blanks and a null string are refused.
    const QList<Case> cases{
        {"message only, blank", [&] { return UIHelper::ShowMessageAsync(blank, std::nullopt); }, "message"},
        {"title and message, blank", [&] { return UIHelper::ShowMessageAsync(ok, QString()); }, "message"},
        {"one button, blank message first", [&] { return UIHelper::ShowMessageAsync(ok, blank, blank, std::nullopt); },
         "message"},
        {"one button, blank button", [&] { return UIHelper::ShowMessageAsync(ok, ok, blank, std::nullopt); },
         "secondaryButtonText"},
        {"three buttons, blank primary",
         [&] { return UIHelper::ShowMessageAsync(ok, ok, blank, blank, blank, std::nullopt, std::nullopt); },
         "primaryButtonText"},
        {"three buttons, blank secondary",
         [&] { return UIHelper::ShowMessageAsync(ok, ok, ok, blank, blank, std::nullopt, std::nullopt); },
         "secondaryButtonText"},
        {"three buttons, blank close",
         [&] { return UIHelper::ShowMessageAsync(ok, ok, ok, ok, QString(), std::nullopt, std::nullopt); },
         "closeButtonText"},
    };
    for (const Case& c : cases) {
        auto outcome = Start(c.call());
        // Checked without waiting: a bad argument must end the request at once, before it could
        // queue for the gate.
        ASSERT_TRUE(outcome->done) << c.name;
        EXPECT_EQ(outcome->failure, QStringLiteral("ArgumentNullException")) << c.name;
        EXPECT_EQ(outcome->parameter, c.parameter) << c.name;
        EXPECT_EQ(Shown(), nullptr) << c.name;
    }
}

TEST_F(DialogQueueTest, WhatEachOverloadShows) {
    struct Case {
        const char* name;
        std::function<QCoro::Task<ContentDialogResult>()> call;
        QString title, primary, secondary, close;
        ContentDialogButton defaultButton;
    };
    const QString m = QStringLiteral("Message");
    // The forms with one button or none given put it in the secondary slot and make it the
    // default, with "Close" as its text if the caller gives none. The form with three buttons
    // fills all slots and defaults to the primary one unless told otherwise.
    const QList<Case> cases{
        {"message only", [&] { return UIHelper::ShowMessageAsync(m, std::nullopt); }, "", "", "Close", "",
         ContentDialogButton::Secondary},
        {"title", [&] { return UIHelper::ShowMessageAsync(QStringLiteral("T"), m); }, "T", "", "Close", "",
         ContentDialogButton::Secondary},
        {"one button", [&] { return UIHelper::ShowMessageAsync(QStringLiteral("T"), m, QStringLiteral("Got it"), std::nullopt); },
         "T", "", "Got it", "", ContentDialogButton::Secondary},
        {"three buttons, no default",
         [&] { return UIHelper::ShowMessageAsync(QStringLiteral("T"), m, "Yes", "No", "Later", std::nullopt, std::nullopt); },
         "T", "Yes", "No", "Later", ContentDialogButton::Primary},
        {"three buttons, close as default",
         [&] {
             return UIHelper::ShowMessageAsync(QStringLiteral("T"), m, "Yes", "No", "Later", ContentDialogButton::Close,
                                               std::nullopt);
         },
         "T", "Yes", "No", "Later", ContentDialogButton::Close},
    };
    for (const Case& c : cases) {
        auto outcome = Start(c.call());
        // The cast gives null both when nothing is shown and when the dialog is of another type,
        // so the assertion below covers both.
        auto* shown = qobject_cast<MessageDialog*>(Shown());
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_EQ(shown->ViewModel()->title(), c.title) << c.name;
        EXPECT_EQ(shown->ViewModel()->hasTitle(), !c.title.isEmpty()) << c.name;
        EXPECT_EQ(shown->primaryButtonText(), c.primary) << c.name;
        EXPECT_EQ(shown->secondaryButtonText(), c.secondary) << c.name;
        EXPECT_EQ(shown->closeButtonText(), c.close) << c.name;
        EXPECT_EQ(shown->DefaultButton(), c.defaultButton) << c.name;
        // Each dialog must be closed and its request finished before the next row, or the next
        // request would wait in the queue and Shown() would still give this one.
        shown->hide();
        ASSERT_TRUE(WaitUntil([&] { return outcome->done; })) << c.name;
    }
    // One page view is recorded for each dialog shown, so the count equals the number of rows.
    EXPECT_EQ(Events().count(QStringLiteral("PageView_MessageDialog")), cases.size());
}

TEST_F(DialogQueueTest, WrittenOutLineBreaksBecomeLineBreaks) {
    // The doubled backslashes put the characters \r\n into the text as written, the way a resource
    // string may hold them. The dialog must get a real carriage return and line feed.
    auto outcome = Start(UIHelper::ShowMessageAsync(QString(), QStringLiteral("one\\r\\ntwo"), std::nullopt));
    auto* shown = qobject_cast<MessageDialog*>(Shown());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ViewModel()->message(), QStringLiteral("one\r\ntwo"));
    shown->hide();
}

TEST_F(DialogQueueTest, TheCoreLayersMessagesShowHere) {
    // Gives the core layer a function that opens this layer's dialogs; the call to the core helper
    // below reaches MessageDialog through it.
    UIHelper::InstallCoreMessageAction();
    bool done = false;
    // The coroutine reaches done through the lambda object, which must therefore outlive it. That
    // is why the lambda has a name instead of being called on the spot.
    auto show = [&]() -> QCoro::Task<> {
        co_await Core::Helpers::UIHelper::ShowMessageAsync(QStringLiteral("Folder"), QStringLiteral("Unavailable"));
        done = true;
    };
    [[maybe_unused]] auto task = show();
    auto* shown = qobject_cast<MessageDialog*>(Shown());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->ViewModel()->title(), QStringLiteral("Folder"));
    EXPECT_EQ(shown->ViewModel()->message(), QStringLiteral("Unavailable"));
    // With only a title and a message, the single button is the secondary one.
    shown->press(static_cast<int>(ContentDialogButton::Secondary));
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    // The installed action is shared by the process, so it is cleared again and later tests start
    // without it.
    Core::Helpers::UIHelper::SetShowMessageAction({});
}

TEST(MessageDialogTest, WidthFollowsTheWindow) {
    struct Case {
        double window, width;
    };
    // The width is the window's less 52, capped at 480: 400 gives 348, and 532 is the narrowest
    // window that reaches the cap. At 52 nothing is left and the width is 0.
    for (const Case& c : QList<Case>{{1100, 480}, {533, 480}, {532, 480}, {400, 348}, {52, 0}})
        EXPECT_EQ(MessageDialog::ContentWidthFor(c.window), c.width) << c.window;
}

TEST(MessageDialogTest, ATitleSetLaterHidesWhenBlank) {
    MessageDialogModel model(QStringLiteral(" "), QStringLiteral("m"));
    EXPECT_TRUE(model.hasTitle()); // at construction only emptiness counts
    QStringList changed;
    auto sub = model.PropertyChanged.Subscribe([&](const QString& name) { changed << name; });
    model.SetTitle(QStringLiteral("   "));
    EXPECT_FALSE(model.hasTitle());
    // Two changes in a fixed order: the new text first, then hasTitle, which went from true to
    // false.
    EXPECT_EQ(changed, (QStringList{"title", "hasTitle"}));
}

// Has no dialog host, because its dialogs are only constructed and never shown.
class DialogThemeTest : public Brightmere::Test::WindowTest {};

TEST_F(DialogThemeTest, TheDialogTakesTheStoredTheme) {
    struct Case {
        int stored;
        Themes::ElementTheme theme;
    };
    for (const Case& c : QList<Case>{{0, Themes::ElementTheme::Light},
                                     {1, Themes::ElementTheme::Dark},
                                     {500, Themes::ElementTheme::Default},
                                     {2, Themes::ElementTheme::Default}}) {
        // Stored before the dialog is built, so the theme is there whenever the dialog reads it.
        // The value 2 names no theme and must give Default, as 500 does.
        Data::Settings::GeneralSettingsContainer()->SetApplicationTheme(
            static_cast<Data::Enums::ApplicationTheme>(c.stored));
        // A stored value outside the three still opens the dialog.
        MessageDialog dialog(QString(), QStringLiteral("m"), QString(), QString(), QString(), std::nullopt);
        EXPECT_EQ(dialog.RequestedTheme(), c.theme) << c.stored;
    }
}

} // namespace
