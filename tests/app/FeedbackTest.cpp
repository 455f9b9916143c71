/*
 * Takes the feedback dialog from the text of a support link up to the HTTP requests it sends. The
 * value-parameterised cases work on TicketItem and FeedbackDialogModel alone, while the
 * FeedbackSendTest cases build a real FeedbackDialog, drive it with press() and let routes on a
 * local server give the answers. Sending is asynchronous, so those tests check the state that
 * holds right after a press and then poll with WaitUntil. The presenter's host, the current dialog
 * and the application data are process-wide, which is why TearDown unwinds them in a fixed order.
 */
#include <gtest/gtest.h>
#include <optional>

#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/DialogPresenter.h"
#include "app/dialogs/FeedbackDialog.h"
#include "app/dialogs/FeedbackDialogModel.h"
#include "app/dialogs/TicketItem.h"
#include "platform/AppData/ApplicationData.h"
#include "tests/core/MakerServerTestSupport.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::WaitUntil;
using Dialogs::ContentDialogButton;
using Dialogs::FeedbackDialog;
using Dialogs::TicketItem;
using ViewModels::FeedbackDialogModel;

// A new ticket is POSTed to this path, while GET and PUT for an existing one go to kTicketPath,
// which adds the id. Requests are looked up per path, so a message sent to the wrong one of the
// two shows up in the tests.
constexpr const char* kCollection = "/api/v1.0/support/w7kqzr";
const QString kIdText = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");
const QString kKeyText = QStringLiteral("9b2c1e7a-0d4f-4c55-8e21-7a6b5c4d3e2f");
// Built at start-up from kIdText, which has to stay above it: namespace-scope objects of one
// source file are initialised in the order of their definitions.
const QByteArray kTicketPath = QByteArray(kCollection) + "/" + kIdText.toLatin1();

// One text and whether it reads as a GUID. The texts that parse are different spellings of the
// same GUID, so a single expected value serves them.
struct GuidCase {
    const char* name;
    const char* text;
    bool parses;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// GuidCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const GuidCase& c, std::ostream* out) { *out << c.name; }

class TicketItemTest : public ::testing::TestWithParam<GuidCase> {};

TEST_P(TicketItemTest, ReadsTheGuidFormsAndLeavesTheRestZero) {
    const GuidCase& c = GetParam();
    // The same text goes in as id and as key, which holds both to the same parsing rules.
    const TicketItem item(QString::fromLatin1(c.text), QString::fromLatin1(c.text));
    // A text that does not parse must give the all-zero QUuid and not a partly read value.
    // "TooShort", for example, has 11 digits in its last group where 12 are needed.
    const QUuid expected = c.parses ? QUuid::fromString(QStringLiteral("{3f2504e0-4f89-11d3-9a0c-0305e82c3301}")) : QUuid();
    EXPECT_EQ(item.Id(), expected);
    EXPECT_EQ(item.Key(), expected);
}

// "HexFieldsShortDigits" writes bytes with one digit, so 0xc has to read as 0x0c, and "Mismatched"
// shows that an opening brace needs a closing brace. The lambda turns the name into part of the
// test's name, where GoogleTest takes letters, digits and underscores and wants no duplicates, so
// a new row needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Forms, TicketItemTest,
    ::testing::Values(GuidCase{"Plain", "3F2504E04F8911D39A0C0305E82C3301", true},
                      GuidCase{"Grouped", "3f2504e0-4f89-11d3-9a0c-0305e82c3301", true},
                      GuidCase{"Braces", "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}", true},
                      GuidCase{"Parentheses", "(3f2504e0-4f89-11d3-9a0c-0305e82c3301)", true},
                      GuidCase{"HexFields", "{0x3f2504e0,0x4f89,0x11d3,{0x9a,0x0c,0x03,0x05,0xe8,0x2c,0x33,0x01}}", true},
                      GuidCase{"HexFieldsShortDigits",
                               "{0x3f2504e0,0x4f89,0x11d3,{0x9a,0xc,0x3,0x5,0xe8,0x2c,0x33,0x1}}", true},
                      GuidCase{"Mismatched", "{3f2504e0-4f89-11d3-9a0c-0305e82c3301)", false},
                      GuidCase{"TooShort", "3f2504e0-4f89-11d3-9a0c-0305e82c330", false},
                      GuidCase{"NotHex", "3g2504e0-4f89-11d3-9a0c-0305e82c3301", false},
                      GuidCase{"Words", "ticket", false}, GuidCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A null QString differs from the "Empty" row above, where fromLatin1("") gives a string that is
// empty but not null.
TEST(TicketItemNullTest, ANullTextLeavesZero) {
    const TicketItem item{QString(), QStringLiteral("nope")};
    EXPECT_TRUE(item.Id().isNull());
    EXPECT_TRUE(item.Key().isNull());
}

// The two flags are separate because a good address alone is not enough: "NoSubject" expects a
// valid address in a form that cannot be sent.
struct FormCase {
    const char* name;
    const char* subject;
    const char* email;
    const char* content;
    bool emailValid;
    bool formValid;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

// Uses WithParamInterface and not TestWithParam, because the latter would bring in ::testing::Test
// a second time beside the one from the home fixture.
class ValidateFormTest : public Brightmere::Test::TempHomeTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ValidateFormTest, TheSendButtonFollowsTheForm) {
    const FormCase& c = GetParam();
    FeedbackDialogModel model(nullptr, std::nullopt);
    // This overload judges the texts it is given. The model holds none of them yet, and still
    // "Complete" has to come out valid.
    model.ValidateForm(QString::fromUtf8(c.subject), QString::fromUtf8(c.email), QString::fromUtf8(c.content));
    EXPECT_EQ(model.IsAuthorEmailValid(), c.emailValid);
    EXPECT_EQ(model.IsFormValid(), c.formValid);
    // The model's own values give the same answer.
    model.SetFeedbackSubject(QString::fromUtf8(c.subject));
    model.SetAuthorEmail(QString::fromUtf8(c.email));
    model.SetFeedbackContent(QString::fromUtf8(c.content));
    model.ValidateForm();
    EXPECT_EQ(model.IsFormValid(), c.formValid);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ValidateFormTest,
    ::testing::Values(FormCase{"Complete", "Pictures", "ann@example.org", "Stuck", true, true},
                      FormCase{"SpacesSubject", "   ", "ann@example.org", "Stuck", true, true},
                      FormCase{"NoSubject", "", "ann@example.org", "Stuck", true, false},
                      FormCase{"NoContent", "Pictures", "ann@example.org", "", true, false},
                      FormCase{"AtFirst", "Pictures", "@example.org", "Stuck", false, false},
                      FormCase{"AtLast", "Pictures", "ann@", "Stuck", false, false},
                      FormCase{"TwoAts", "Pictures", "ann@b@example.org", "Stuck", false, false},
                      FormCase{"NoAt", "Pictures", "ann.example.org", "Stuck", false, false},
                      FormCase{"SpacesEmail", "Pictures", "   ", "Stuck", false, false},
                      FormCase{"Bare", "Pictures", "a@b", "Stuck", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeedbackCounterTest, CountsALineBreakPairAsOneCharacter) {
    Brightmere::Test::TempHome home;
    FeedbackDialogModel model(nullptr, std::nullopt);
    EXPECT_EQ(model.CharsCounter(), QStringLiteral("0/5000"));
    // "a\r\nb" is four code units and counts 3, because the pair is one character. In "a\nb\r" the
    // two break characters stand apart and count singly, which gives 4.
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("0/5000")},
        {QStringLiteral("abc"), QStringLiteral("3/5000")},
        {QStringLiteral("a\r\nb"), QStringLiteral("3/5000")},
        {QStringLiteral("a\nb\r"), QStringLiteral("4/5000")},
        {QString(5000, u'x'), QStringLiteral("5000/5000")},
    };
    // One model takes the texts in turn, so a count that added to the one before would show.
    for (const auto& [text, counter] : cases) {
        model.UpdateFeedbackCharsCounter(text);
        EXPECT_EQ(model.CharsCounter(), counter) << text.size();
    }
    // Setting the content updates the counter too, with no call to UpdateFeedbackCharsCounter.
    model.SetFeedbackContent(QStringLiteral("hello"));
    EXPECT_EQ(model.CharsCounter(), QStringLiteral("5/5000"));
}

// Sending to the maker's server on a loopback port.
class FeedbackSendTest : public Brightmere::Test::MakerServerTestBase {
protected:
    // The host is attached after the base is set up and detached before the base is torn down, so
    // the two nest.
    void SetUp() override {
        MakerServerTestBase::SetUp();
        Dialogs::DialogPresenter::Instance()->attachHost();
    }
    // A test that stops at a failed ASSERT may leave a dialog that is still sending, and such a
    // dialog refuses to close. So the sending has to end first, then hide() can work, and the host
    // is detached after no dialog is current any more.
    void TearDown() override {
        if (auto* open = Dialogs::DialogPresenter::Instance()->current()) {
            if (auto* feedback = qobject_cast<FeedbackDialog*>(open)) {
                WaitUntil([&] { return !feedback->ViewModel()->IsSendingData(); });
            }
            open->hide();
        }
        WaitUntil([] { return Dialogs::ContentDialogEx::CurrentDialog() == nullptr; });
        Dialogs::DialogPresenter::Instance()->detachHost();
        Platform::AppData::ApplicationData::CloseCurrent();
        MakerServerTestBase::TearDown();
    }
    // Shows the dialog through the queue; `closed` is set when it has closed.
    std::shared_ptr<FeedbackDialog> Show(std::optional<TicketItem> ticket = std::nullopt) {
        // The task is dropped on purpose: a QCoro task starts at once and runs on without its
        // handle, so the dialog is open when the call returns. The dialog and the flag are
        // parameters and not captures, because the lambda object dies at the end of the statement
        // while parameters live in the coroutine frame.
        auto dialog = std::make_shared<FeedbackDialog>(std::move(ticket));
        [](std::shared_ptr<FeedbackDialog> d, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await Dialogs::ContentDialogEx::EnqueueAndShowIfAsync(d);
            *done = true;
        }(dialog, closed);
        EXPECT_TRUE(dialog->IsOpen());
        return dialog;
    }
    // Shared with the coroutine in Show, which may write to it after the test body has ended.
    // There is one flag per fixture, so a test that showed two dialogs could not tell which of
    // them closed.
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);
    // Goes through the setters without calling ValidateForm; the tests expect the form to be valid
    // straight afterwards.
    static void Fill(FeedbackDialogModel* model) {
        model->SetFeedbackSubject(QStringLiteral("Pictures"));
        model->SetAuthorName(QStringLiteral("Ann"));
        model->SetAuthorEmail(QStringLiteral("ann@example.org"));
        model->SetFeedbackContent(QStringLiteral("They stopped changing."));
    }
};

TEST_F(FeedbackSendTest, AnAnswerShowsTheTicketAndOnlyClosingIsLeft) {
    maker.Route("POST", kCollection,
                FixtureResponse::Json(R"({"link":"https://maker.test/support/tickets/77"})"));
    auto shown = Show();
    FeedbackDialog& dialog = *shown;
    auto* model = dialog.ViewModel();
    Fill(model);
    ASSERT_TRUE(dialog.IsPrimaryButtonEnabled());
    dialog.press(static_cast<int>(ContentDialogButton::Primary));
    // No wait lies between the press and these checks: the switch from the form to the sending
    // state has to happen inside press() itself.
    EXPECT_TRUE(model->IsSendingData());
    EXPECT_FALSE(model->IsCompose());
    EXPECT_FALSE(dialog.IsSecondaryButtonEnabled());
    EXPECT_TRUE(dialog.title().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSendingData(); }));
    EXPECT_TRUE(model->IsSended());
    EXPECT_FALSE(model->HasSendError());
    EXPECT_EQ(model->TicketUri(), QUrl(QStringLiteral("https://maker.test/support/tickets/77")));
    EXPECT_TRUE(dialog.title().isEmpty());
    EXPECT_TRUE(dialog.primaryButtonText().isEmpty());
    EXPECT_EQ(dialog.secondaryButtonText(), QStringLiteral("Close"));
    EXPECT_TRUE(dialog.IsSecondaryButtonEnabled());
    const auto posts = maker.RequestsTo(kCollection);
    // An ASSERT, since posts[0] below would read past the end of an empty list.
    ASSERT_EQ(posts.size(), 1u);
    const auto body = Brightmere::Test::Json::parse(posts[0].body.toStdString());
    EXPECT_EQ(body["Title"], "Pictures");
    EXPECT_EQ(body["Message"]["Email"], "ann@example.org");
    EXPECT_EQ(body["Message"]["Author"], "Ann");
}

TEST_F(FeedbackSendTest, NoAnswerBringsTheFormBackAsItWas) {
    maker.Route("POST", kCollection, FixtureResponse::Status(500));
    auto shown = Show();
    FeedbackDialog& dialog = *shown;
    // Saved before the press because sending blanks the title. Comparing with the saved texts
    // checks the restored form without repeating its wording here.
    const QString title = dialog.title(), primary = dialog.primaryButtonText(), secondary = dialog.secondaryButtonText();
    auto* model = dialog.ViewModel();
    Fill(model);
    dialog.press(static_cast<int>(ContentDialogButton::Primary));
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSendingData(); }));
    EXPECT_TRUE(model->HasSendError());
    EXPECT_TRUE(model->IsCompose());
    EXPECT_FALSE(model->IsSended());
    EXPECT_TRUE(model->IsFormValid()); // at once, without checking again
    EXPECT_EQ(dialog.title(), title);
    EXPECT_EQ(dialog.primaryButtonText(), primary);
    EXPECT_EQ(dialog.secondaryButtonText(), secondary);
    EXPECT_EQ(model->FeedbackContent(), QStringLiteral("They stopped changing."));

    // Sending again clears the error.
    maker.Route("POST", kCollection, FixtureResponse::Json(R"({"link":"https://maker.test/t/1"})"));
    // Nothing is filled in again, so this send depends on the content and the valid state having
    // outlived the failure. The error must drop at the press, before the new answer is in.
    dialog.press(static_cast<int>(ContentDialogButton::Primary));
    EXPECT_FALSE(model->HasSendError());
    ASSERT_TRUE(WaitUntil([&] { return model->IsSended(); }));
}

TEST_F(FeedbackSendTest, TheDialogCannotCloseWhileSending) {
    auto response = FixtureResponse::Json(R"({"link":"https://maker.test/t/2"})");
    // Holding the answer back for 400 ms keeps the request under way while the ways of closing are
    // tried below.
    response.delayMs = 400;
    maker.Route("POST", kCollection, response);
    auto dialog = Show();
    Fill(dialog->ViewModel());
    dialog->press(static_cast<int>(ContentDialogButton::Primary));
    dialog->press(static_cast<int>(ContentDialogButton::Close)); // Esc
    dialog->press(static_cast<int>(ContentDialogButton::Secondary));
    dialog->hide();
    // The close result, the secondary button and a direct hide() have all been refused by now. The
    // refusal ends with the answer: the same secondary press further down does close the dialog.
    EXPECT_TRUE(dialog->IsOpen());
    ASSERT_TRUE(WaitUntil([&] { return dialog->ViewModel()->IsSended(); }));
    dialog->press(static_cast<int>(ContentDialogButton::Secondary));
    ASSERT_TRUE(WaitUntil([&] { return *closed; }));
    // The local shared_ptr keeps the dialog alive after it has closed, so its model can still be
    // asked.
    EXPECT_TRUE(dialog->ViewModel()->IsDisposed());
}

TEST_F(FeedbackSendTest, ASupportLinkLoadsTheTicketAndSendsOnlyOnSend) {
    maker.Route("GET", kTicketPath,
                FixtureResponse::Json(R"({"Id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","Title":"Pictures","Author":"Ann"})"));
    // This answer spells the key "Link" where the POST answers above use "link"; the address has
    // to be read from both.
    maker.Route("PUT", kTicketPath, FixtureResponse::Json(R"({"Link":"https://maker.test/support/tickets/77#2"})"));
    auto shown = Show(TicketItem(kIdText, kKeyText));
    FeedbackDialog& dialog = *shown;
    auto* model = dialog.ViewModel();
    // Until the ticket has been read the form counts as invalid, so a message cannot go out ahead
    // of the load.
    EXPECT_FALSE(model->IsInitialized());
    EXPECT_FALSE(model->IsFormValid());
    ASSERT_TRUE(WaitUntil([&] { return model->IsInitialized(); }));
    EXPECT_TRUE(model->IsAddIntoExistingTicketMode());
    EXPECT_FALSE(model->HasTicketLoadError());
    EXPECT_EQ(model->FeedbackSubject(), QStringLiteral("Pictures"));
    EXPECT_EQ(model->AuthorName(), QStringLiteral("Ann"));
    EXPECT_TRUE(model->IsAuthorEmailValid()); // no address is asked for
    EXPECT_FALSE(model->IsFormValid());       // no message yet
    model->SetFeedbackContent(QStringLiteral("Still stuck."));
    EXPECT_TRUE(model->IsFormValid());
    // Nothing went out but the read.
    for (const auto& request : maker.Requests())
        if (request.path.startsWith(kCollection)) {
            EXPECT_EQ(request.method, "GET");
        }

    dialog.press(static_cast<int>(ContentDialogButton::Primary));
    ASSERT_TRUE(WaitUntil([&] { return model->IsSended(); }));
    // The first request is the GET of the load, the second the PUT of the send. The collection
    // path stays empty, because a message for an existing ticket must not open a new one.
    ASSERT_EQ(maker.RequestsTo(kTicketPath).size(), 2u);
    EXPECT_EQ(maker.RequestsTo(kTicketPath)[1].method, "PUT");
    EXPECT_TRUE(maker.RequestsTo(kCollection).empty());
    EXPECT_EQ(model->TicketUri(), QUrl(QStringLiteral("https://maker.test/support/tickets/77#2")));
}

TEST_F(FeedbackSendTest, ALinkThatNamesNoTicketGivesAnOrdinaryForm) {
    // Both texts read as the zero GUID, which stands for no ticket. The dialog is never shown, so
    // the initialisation has to finish without that.
    FeedbackDialog dialog(TicketItem(QStringLiteral("not-a-guid"), QStringLiteral("nor-this")));
    auto* model = dialog.ViewModel();
    ASSERT_TRUE(WaitUntil([&] { return model->IsInitialized(); }));
    EXPECT_FALSE(model->IsAddIntoExistingTicketMode());
    EXPECT_TRUE(model->HasTicketLoadError()); // the form says so
    EXPECT_TRUE(model->FeedbackSubject().isEmpty());
    // Back in the ordinary form an empty address is invalid again, whereas with a loaded ticket it
    // counted as valid.
    EXPECT_FALSE(model->IsAuthorEmailValid());
}

TEST_F(FeedbackSendTest, WithoutAServerInTheBuildNothingCanBeSent) {
    MakerServer::SetTestOverride(MakerServer::TestOverride{QString(), std::nullopt});
    auto shown = Show();
    FeedbackDialog& dialog = *shown;
    EXPECT_FALSE(FeedbackDialog::IsSendingAvailable());
    Fill(dialog.ViewModel());
    EXPECT_TRUE(dialog.ViewModel()->IsFormValid());
    // A valid form and an available server are separate conditions, and the button needs both. The
    // press below checks that a disabled button also ignores a press made from code.
    EXPECT_FALSE(dialog.IsPrimaryButtonEnabled());
    dialog.press(static_cast<int>(ContentDialogButton::Primary));
    EXPECT_FALSE(dialog.ViewModel()->IsSendingData());
    EXPECT_TRUE(maker.Requests().empty());
}

} // namespace
