/*
 * Checks, without a running host, the formats in which task host and task program talk: the
 * command line that describes a run, the cancellation lines on its input, and the maps that carry
 * triggers over the bus. Valid values are encoded and decoded again and must come back equal;
 * malformed ones must raise ArgumentException. The validation tests fix which registrations and
 * text lengths are accepted. The last two tests follow one task instance from its arguments
 * through deferrals and cancellation.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/Tasks/BackgroundTaskInstance.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/Tasks/TaskHostProtocol.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Tasks;

TEST(TaskRunArgumentsTest, EveryKindOfRunCrossesTheCommandLineIntact) {
    const QString slideshow = "Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask";
    // std::monostate is a run without trigger details. The last entry alone sets the final flag,
    // so a flag lost on the way would show there.
    const std::vector<TaskRunArguments> runs{
        {slideshow, "SlideshowBackgroundTask", std::monostate{}, false},
        {slideshow, "SlideshowBackgroundTask_UserPresent", SystemTriggerDetails{SystemTriggerType::UserPresent}, false},
        {"Quorvel.BrightmereApp.Tasks.UpdatedBackgroundTask", "UpdatedBackgroundTask",
         SystemTriggerDetails{SystemTriggerType::ServicingComplete}, false},
        {"Quorvel.BrightmereApp.Tasks.ToastActivationTypeBackgroundTask", "ToastActivationTypeBackgroundTask",
         ToastNotificationActionTriggerDetail{"app-updates-later"}, false},
        // An argument that looks like an option is still the argument.
        {"Quorvel.BrightmereApp.Tasks.ToastActivationTypeBackgroundTask", "ToastActivationTypeBackgroundTask",
         ToastNotificationActionTriggerDetail{"--trigger"}, false},
        {"Quorvel.BrightmereApp.Tasks.PreInstalledBackgroundTask", "PreInstalledBackgroundTask", std::monostate{},
         true},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.ToArguments().join(' ').toStdString());
        EXPECT_EQ(TaskRunArguments::FromArguments(run.ToArguments()), run);
    }
    // A round trip would still pass if writer and reader changed together. This pins the actual
    // text, using the second entry above, so that entry has to keep its place.
    EXPECT_EQ(runs[1].ToArguments(), (QStringList{slideshow, "--registration", "SlideshowBackgroundTask_UserPresent",
                                                  "--trigger", "system:UserPresent"}));
}

TEST(TaskHostProtocolTest, ATextOverItsBoundIsRefusedQuotingOnlyItsStart) {
    // A character of two halves where the quote is cut, and what looks like a placeholder.
    const QString text = QString(63, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "%2%1" + QString(1000, 'b');
    // The bound is inclusive: a text exactly as long as allowed passes.
    EXPECT_NO_THROW(TaskHostProtocol::CheckLength(text, text.size(), "name"));
    try {
        TaskHostProtocol::CheckLength(text, 256, "name");
        // Reached only when nothing was thrown; without it a missing refusal would pass unnoticed.
        ADD_FAILURE() << "not refused";
    } catch (const ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "name");
        EXPECT_LT(e.Message().size(), 200) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("longer than 256 characters")) << e.Message().toStdString();
        // The true length must survive next to the quoted text. If the quote were put in first and
        // later values filled in over the result, a "%1" inside it could swallow the number.
        EXPECT_TRUE(e.Message().contains("(1069 characters)")) << e.Message().toStdString();
        // Half of a surrogate pair left at the end of the quote would make the message invalid
        // UTF-16.
        EXPECT_TRUE(e.Message().isValidUtf16());
    }
}

TEST(TaskRunArgumentsTest, AMalformedCommandLineIsRefused) {
    // Options are checked against each other as well as singly: toast-action needs an argument and
    // time must not have one. An unknown option is refused even when it has a value.
    const std::vector<QStringList> bad{
        {},
        {"--registration", "X", "--trigger", "time"}, // no entry point
        {"E", "--trigger", "time"},                   // no registration
        {"E", "--registration", "X"},                 // no trigger
        {"E", "--registration", "X", "--trigger"},    // option without value
        {"E", "--registration", "X", "--trigger", "system:Nonsense"},
        {"E", "--registration", "X", "--trigger", "system:Invalid"},
        {"E", "--registration", "X", "--trigger", "toast-action"},            // action without argument
        {"E", "--registration", "X", "--trigger", "time", "--argument", "a"}, // argument without action
        {"E", "--registration", "X", "--trigger", "hourly"},
        {"E", "--registration", "X", "--trigger", "time", "--verbose", "1"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // The exception type matters: a different exception would also fail the test.
        EXPECT_THROW(TaskRunArguments::FromArguments(args), ArgumentException);
    }
}

// Encode() ends the line with a newline, and Decode() accepts it with that newline still attached.
TEST(CancellationLineTest, ReasonsAreReadBackByNameAndNoiseIsIgnored) {
    for (auto reason :
         {BackgroundTaskCancellationReason::Abort, BackgroundTaskCancellationReason::Terminating,
          BackgroundTaskCancellationReason::ConditionLoss, BackgroundTaskCancellationReason::ExecutionTimeExceeded})
        EXPECT_EQ(CancellationLine::Decode(CancellationLine::Encode(reason)), reason);
    EXPECT_EQ(CancellationLine::Encode(BackgroundTaskCancellationReason::ConditionLoss), "Cancel ConditionLoss\n");
    // An unknown reason gives no value, not some default reason, even though the line starts with
    // the right word.
    EXPECT_FALSE(CancellationLine::Decode("Cancel Whenever"));
    EXPECT_FALSE(CancellationLine::Decode("hello"));
}

// TriggerToMap() and TriggerFromMap() must be exact inverses, including the one-shot flag, which
// is true for 4320 minutes (three days) and for SessionConnected.
TEST(TaskHostProtocolTest, TriggersCrossTheBusIntactAndMalformedOnesAreRefused) {
    for (const BackgroundTrigger& t : std::vector<BackgroundTrigger>{
             TimeTrigger{15, false}, TimeTrigger{4320, true},
             SystemTrigger{SystemTriggerType::InternetAvailable, false},
             SystemTrigger{SystemTriggerType::SessionConnected, true}, ToastNotificationActionTrigger{}})
        EXPECT_EQ(TaskHostProtocol::TriggerFromMap(TaskHostProtocol::TriggerToMap(t)), t);

    // Types are not converted: the text "15" is no interval and the integer 1 is no one-shot flag,
    // although QVariant could turn both into the wanted type.
    const std::vector<std::pair<const char*, QVariantMap>> bad{
        {"no kind", {{"FreshnessTime", 15u}}},
        {"unknown kind", {{"Kind", "Hourly"}}},
        {"interval of another type", {{"Kind", "Time"}, {"FreshnessTime", "15"}}},
        {"no interval", {{"Kind", "Time"}}},
        {"unknown system trigger", {{"Kind", "System"}, {"TriggerType", "SmsReceived"}}},
        {"one-shot of another type", {{"Kind", "System"}, {"TriggerType", "UserPresent"}, {"OneShot", 1}}},
    };
    for (const auto& [why, map] : bad) {
        SCOPED_TRACE(why);
        EXPECT_THROW(TaskHostProtocol::TriggerFromMap(map), ArgumentException);
    }
    // An unknown name makes the whole call fail; the list is not returned without it.
    EXPECT_THROW(TaskHostProtocol::ConditionsFromNames({"InternetAvailable", "FreeDiskSpace"}), ArgumentException);
}

TEST(TaskHostProtocolTest, OnlyTheProgramsOwnRegistrationsPass) {
    const QString sync = "Quorvel.BrightmereApp.Tasks.PicturesSyncBackgroundTask";
    struct Case {
        const char* why;
        QString name, entryPoint;
        BackgroundTrigger trigger;
        bool valid;
    };
    // A valid name is the class name at the end of the entry point, alone or followed by an
    // underscore and a suffix. The suffix may be neither empty nor contain a path. 15 minutes is
    // the shortest interval, so 14 is refused, and the entry point must match in full, not just in
    // its last part.
    const std::vector<Case> cases{
        {"main registration", "PicturesSyncBackgroundTask", sync, TimeTrigger{15, false}, true},
        {"system-trigger registration", "PicturesSyncBackgroundTask_InternetAvailable", sync,
         SystemTrigger{SystemTriggerType::InternetAvailable, false}, true},
        {"interval under 15 minutes", "PicturesSyncBackgroundTask", sync, TimeTrigger{14, false}, false},
        {"unknown entry point", "PicturesSyncBackgroundTask", "Quorvel.BrightmereApp.Tasks.Miner",
         TimeTrigger{60, false}, false},
        {"entry point of another program", "PicturesSyncBackgroundTask", "Other.PicturesSyncBackgroundTask",
         TimeTrigger{60, false}, false},
        {"name of another class", "SlideshowBackgroundTask", sync, TimeTrigger{60, false}, false},
        {"name that is not the program's", "Backup", sync, TimeTrigger{60, false}, false},
        {"empty suffix", "PicturesSyncBackgroundTask_", sync, TimeTrigger{60, false}, false},
        {"suffix with a path in it", "PicturesSyncBackgroundTask_../x", sync, TimeTrigger{60, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The conditions are left empty, so a refusal can come only from the name, the entry point
        // or the trigger.
        if (c.valid) EXPECT_NO_THROW(TaskHostProtocol::ValidateRegistration(c.name, c.entryPoint, c.trigger, {}));
        else
            EXPECT_THROW(TaskHostProtocol::ValidateRegistration(c.name, c.entryPoint, c.trigger, {}),
                         ArgumentException);
    }
}

TEST(BackgroundTaskInstanceTest, TheRunEndsWhenEveryDeferralIsCompletedOnce) {
    auto instance = BackgroundTaskInstance::FromArguments({"Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask",
                                                           "--registration", "SlideshowBackgroundTask_UserPresent",
                                                           "--trigger", "system:UserPresent"});
    EXPECT_EQ(instance->RegistrationName(), "SlideshowBackgroundTask_UserPresent");
    EXPECT_EQ(instance->Details(), TriggerDetails(SystemTriggerDetails{SystemTriggerType::UserPresent}));
    int completed = 0;
    auto s = instance->Completed().Subscribe([&] { ++completed; });
    // Both deferrals are taken before either is completed, so the run has two things to wait for.
    auto first = instance->GetDeferral();
    auto second = instance->GetDeferral();
    first.Complete();
    first.Complete(); // twice counts once
    // Had the repeated call counted, two completions would have matched two deferrals and ended
    // the run while the second was still open.
    EXPECT_EQ(completed, 0);
    second.Complete();
    EXPECT_EQ(completed, 1);
}

TEST(BackgroundTaskInstanceTest, CancellationLinesOnTheInputRaiseCanceledWithTheirReason) {
    auto instance =
        BackgroundTaskInstance::FromArguments({"Quorvel.BrightmereApp.Tasks.PicturesSyncBackgroundTask",
                                               "--registration", "PicturesSyncBackgroundTask", "--trigger", "time"});
    // fds[0] is the reading end, given to the instance as its input; the test writes the lines to
    // fds[1].
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<BackgroundTaskCancellationReason> reasons;
    // Subscribed before listening starts, so that no reason can arrive unheard.
    auto s = instance->Canceled().Subscribe([&](BackgroundTaskCancellationReason r) { reasons.push_back(r); });
    instance->ListenForCancellation(fds[0]);
    // Split across writes, with a line that means nothing between them.
    const QByteArray text = "Cancel Condi"
                            "tionLoss\nnoise\nCancel Abort\n";
    // The first 12 bytes are "Cancel Condi", which ends in the middle of the reason's name.
    ASSERT_EQ(::write(fds[1], text.constData(), 12), 12);
    // Gives the reader a chance to take the half line on its own. Without this both writes could
    // be read as one, and the joining of split lines would go untested.
    QCoreApplication::processEvents();
    ASSERT_EQ(::write(fds[1], text.constData() + 12, text.size() - 12), text.size() - 12);
    // The noise line adds no entry, so exactly two reasons arrive, and the comparison below also
    // fixes their order.
    EXPECT_TRUE(Brightmere::Test::WaitUntil([&] { return reasons.size() == 2; }));
    EXPECT_EQ(reasons, (std::vector<BackgroundTaskCancellationReason>{BackgroundTaskCancellationReason::ConditionLoss,
                                                                      BackgroundTaskCancellationReason::Abort}));
    ::close(fds[1]);
    ::close(fds[0]);
}
