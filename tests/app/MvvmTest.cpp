/*
 * Pins down how commands run and how combo box items get their names. RelayCommand runs its action
 * inside Execute, so results and exceptions are there when the call returns. AsyncRelayCommand
 * starts a coroutine and returns at its first suspension, so those tests use WaitUntil before they
 * check the outcome, and failures are read from Reports(). The item tests compare inputs with
 * expected names; resolution names also depend on the display size in the global settings.
 */
#include <QCoroTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/mvvm/AsyncRelayCommand.h"
#include "app/mvvm/ComboBoxItems.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "tests/app/WindowTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::WaitUntil;
using Data::Pictures::PictureFormat;
using Infrastructure::AsyncRelayCommand;
using Infrastructure::RelayCommand;

class MvvmTest : public Brightmere::Test::WindowTest {};

TEST_F(MvvmTest, ACommandWithoutATestRunsForAnyParameter) {
    QVariantList seen;
    RelayCommand command([&](const QVariant& p) { seen << p; });
    for (const QVariant& parameter : {QVariant(), QVariant(QStringLiteral("x")), QVariant(3)}) {
        EXPECT_TRUE(command.CanExecute(parameter));
        command.Execute(parameter);
    }
    EXPECT_EQ(seen, (QVariantList{QVariant(), QStringLiteral("x"), 3}));
}

TEST_F(MvvmTest, ExecuteDoesNotAskTheTest) {
    int runs = 0;
    // The predicate answers CanExecute and nothing more: Execute runs the action although the
    // predicate says false, so a caller that cares has to ask first.
    RelayCommand command([&](const QVariant&) { ++runs; }, [](const QVariant&) { return false; });
    EXPECT_FALSE(command.CanExecute({}));
    command.Execute({});
    EXPECT_EQ(runs, 1);
}

TEST_F(MvvmTest, AFailingActionReachesTheCaller) {
    RelayCommand command([] { throw Platform::InvalidOperationException(QStringLiteral("no")); });
    EXPECT_THROW(command.Execute({}), Platform::InvalidOperationException);
}

// The counters are references kept in the coroutine frame, so they have to outlive the run; the
// caller waits until ended is 2 before its locals go away.
QCoro::Task<> Tick(int& started, int& ended) {
    ++started;
    QTimer timer;
    timer.start(1);
    co_await timer;
    ++ended;
}

TEST_F(MvvmTest, TwoQuickRunsOfAnAsyncCommandBothRun) {
    int started = 0, ended = 0;
    AsyncRelayCommand command([&]() { return Tick(started, ended); }, Core::Enums::ExceptionCode::ABV001);
    command.Execute({});
    command.Execute({});
    // Each run returned at its first suspension.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(ended, 0);
    ASSERT_TRUE(WaitUntil([&] { return ended == 2; }));
    EXPECT_TRUE(Reports().isEmpty());
}

// Takes the parameter by value because it is read after the suspension, when a reference to a
// caller's temporary would dangle.
QCoro::Task<> FailAfterAWait(QVariant parameter) {
    QTimer timer;
    timer.start(1);
    co_await timer;
    throw Platform::InvalidOperationException(QStringLiteral("failed with ") + parameter.toString());
}

TEST_F(MvvmTest, AnAsyncCommandReportsItsFailureUnderItsOwnersCode) {
    AsyncRelayCommand command(AsyncRelayCommand::Operation(&FailAfterAWait), Core::Enums::ExceptionCode::PVM001,
                              QStringLiteral("Save"));
    // The exception is thrown after Execute has returned, so it can't reach this caller; it turns
    // up later as a report named after the code, PVM001 giving Exception_PVM001.
    EXPECT_NO_THROW(command.Execute(QStringLiteral("p")));
    ASSERT_TRUE(WaitUntil([&] { return !Reports().isEmpty(); }));
    EXPECT_EQ(Reports(), QStringList{QStringLiteral("Exception_PVM001")});
}

TEST_F(MvvmTest, ResolutionNames) {
    // The stored display size decides what "auto" stands for.
    struct Case {
        const char* name;
        QSizeF display;
        PictureFormat format;
        QString expected;
    };
    const QList<Case> cases{
        {"auto on a 4K display", {3840, 2160}, PictureFormat(QStringLiteral("auto")),
         QStringLiteral("Automatic (UHD)")},
        {"auto on a full HD display", {1920, 1080}, PictureFormat(QStringLiteral("auto")),
         QStringLiteral("Automatic (1920 x 1080)")},
        {"best without a size", {1920, 1080}, PictureFormat(QStringLiteral("best"), 0, 0),
         QStringLiteral("Best available")},
        {"best with a size falls through", {1920, 1080}, PictureFormat(QStringLiteral("best"), 1366, 768),
         QStringLiteral("1366 x 768")},
        {"best without watermark", {1920, 1080}, PictureFormat(QStringLiteral("best_nowatermark"), 0, 0),
         QStringLiteral("Best available, without watermark")},
        {"UHD", {1920, 1080}, PictureFormat(QStringLiteral("UHD"), 3840, 2160),
         QStringLiteral("Ultra HD (3840 x 2160)")},
        {"a plain size", {1920, 1080}, PictureFormat(QStringLiteral("1280x720"), 1280, 720),
         QStringLiteral("1280 x 720")},
    };
    for (const Case& c : cases) {
        // GetName receives the format alone, so the display size has to be stored before the call.
        // For auto, 3840 by 2160 gives UHD and 1920 by 1080 gives the numbers.
        Data::Settings::GeneralSettingsContainer()->SetDisplaySize(c.display);
        EXPECT_EQ(Models::PictureResolutionComboBoxItem::GetName(c.format), c.expected) << c.name;
    }
}

TEST_F(MvvmTest, AResolutionItemTakesItsNameFromItsFormat) {
    Models::PictureResolutionComboBoxItem item(PictureFormat(QStringLiteral("1280x720"), 1280, 720));
    EXPECT_EQ(item.Key().Key(), QStringLiteral("1280x720"));
    EXPECT_EQ(item.name(), QStringLiteral("1280 x 720"));
    EXPECT_EQ(item.keyValue(), QVariant(QStringLiteral("1280x720")));
}

TEST_F(MvvmTest, LanguageItems) {
    struct Case {
        QString tag;
        QString name;
    };
    // Blank tags count as no language, yet the key keeps them untouched: three spaces stay three
    // spaces. The region is named when the tag has one, so fr gives French and de-DE gives German
    // (Germany).
    const QList<Case> cases{{QString(), QStringLiteral("System default")},
                            {QStringLiteral("   "), QStringLiteral("System default")},
                            {QStringLiteral("en-US"), QStringLiteral("English (United States)")},
                            {QStringLiteral("fr"), QStringLiteral("French")},
                            {QStringLiteral("de-DE"), QStringLiteral("German (Germany)")}};
    for (const Case& c : cases) {
        Models::AppLanguageComboBoxItem item(c.tag);
        EXPECT_EQ(item.Key(), c.tag);
        EXPECT_EQ(item.name(), c.name) << c.tag.toStdString();
    }
}

TEST_F(MvvmTest, OptionsKeepTheirKeyAndName) {
    Models::PictureFitComboBoxItem item(Data::Pictures::PictureFitOption::Tile, QStringLiteral("Tile"));
    EXPECT_EQ(item.Key(), Data::Pictures::PictureFitOption::Tile);
    EXPECT_EQ(item.name(), QStringLiteral("Tile"));
    // The enum value comes out as its plain number, so renumbering Tile away from 3 breaks this.
    EXPECT_EQ(item.keyValue(), QVariant(3));
}

} // namespace
