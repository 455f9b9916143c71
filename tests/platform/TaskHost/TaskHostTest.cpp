/*
 * Exercises a background task host end to end: registrations go in through the client classes or
 * raw D-Bus calls, and results come back as the events the fake tasks record and the host's own
 * status. Time is moved by hand, and network, login session and notification server are mocks on a
 * test bus. Mocks, fake task modes and start options are set before StartHost where the host must
 * see them from the beginning. A StopHost and StartHost pair shows what was really written to
 * disk, since whatever lived only in memory is gone after it.
 */
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/AppData/ApplicationData.h"
#include "platform/AppData/DataChangedRelay.h"
#include "platform/Notifications/TaskHostNotifier.h"
#include "platform/Tasks/BackgroundExecutionManager.h"
#include "platform/Tasks/TaskHostConnection.h"
#include "platform/WaitFor.h"
#include "tests/platform/NotificationTestSupport.h"
#include "tests/platform/TaskHost/TaskHostTestSupport.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/WarningLog.h"

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Tasks;
using namespace std::chrono_literals;
using Outcome = TaskHost::TaskRun::Outcome;

namespace {
const QString kSlideshow = "SlideshowBackgroundTask";
const QString kSync = "PicturesSyncBackgroundTask";
const QString kCheck = "CheckUpdatesBackgroundTask";
const QString kToast = "ToastActivationTypeBackgroundTask";

// Takes the argument that follows the flag. Without the flag indexOf gives -1, so the first
// argument is returned, and an empty list gives an empty string; either way a comparison fails
// instead of reading out of range.
QString TriggerOf(const FakeTaskEvent& e) { return e.args.value(e.args.indexOf("--trigger") + 1); }

// Uses EXPECT rather than ASSERT so that one mismatch still lets the remaining fields be compared
// and reported.
void ExpectSame(const BackgroundTaskRegistration& a, const BackgroundTaskRegistration& b) {
    EXPECT_EQ(a.TaskId, b.TaskId);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.TaskEntryPoint, b.TaskEntryPoint);
    EXPECT_EQ(a.Trigger, b.Trigger);
    EXPECT_EQ(a.Conditions, b.Conditions);
    EXPECT_EQ(a.CancelOnConditionLoss, b.CancelOnConditionLoss);
}

// Goes round the client classes, so a test can send arguments the client could not form and see
// the D-Bus error name itself. It blocks for up to 10 seconds, and tests also use its answer as
// proof that the host has handled what reached it earlier.
QDBusMessage RawCall(const QString& method, const QVariantList& args) {
    return QDBusConnection::sessionBus().call(TaskHostConnection::MethodCall(method, args), QDBus::Block, 10000);
}
} // namespace

TEST_F(TaskHostTest, RegistrationsSurviveAHostRestart) {
    StartHost();
    // The returned registration is kept as the expected value, so the comparison after the restart
    // includes the TaskId the host gave out.
    const auto slideshow = Register(kSlideshow, TimeTrigger{30, false});
    // A name may be a task class followed by an underscore and a suffix, which lets one class have
    // several registrations. The last argument asks for a run to be cancelled when its condition
    // is lost.
    const auto sync = Register(kSync + "_InternetAvailable", SystemTrigger{SystemTriggerType::InternetAvailable, false},
                               {{SystemConditionType::InternetAvailable}}, true);
    // 4320 minutes are three days. Three conditions check that a list comes back whole and in
    // order.
    const auto check = Register(kCheck, TimeTrigger{4320, false},
                                {{SystemConditionType::InternetAvailable},
                                 {SystemConditionType::SessionConnected},
                                 {SystemConditionType::UserPresent}});
    StopHost();
    StartHost();
    // The index comparisons below rely on the host listing registrations in the order they were
    // made, also after reading them back.
    auto all = BackgroundTaskRegistration::AllTasks();
    ASSERT_EQ(all.size(), 3u);
    ExpectSame(all[0], slideshow);
    ExpectSame(all[1], sync);
    ExpectSame(all[2], check);

    EXPECT_EQ(UnregisterTasks(kSlideshow, false), 1); // by name
    all[1].Unregister(false);                         // by id
    EXPECT_EQ(UnregisterTasks("NoSuchTask", false), 0);
    // Restarted a second time because a removal made only in memory would pass until the store was
    // read again.
    StopHost();
    StartHost();
    all = BackgroundTaskRegistration::AllTasks();
    ASSERT_EQ(all.size(), 1u);
    ExpectSame(all[0], check);
}

TEST_F(TaskHostTest, ABadRequestGetsAnErrorAndChangesNothingStored) {
    StartHost();
    // One valid registration first, so that the store exists and has content a refused request
    // could damage.
    Register(kSlideshow, TimeTrigger{30, false});
    QFile store(TaskHost::RegistrationStore::DefaultPath());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    // Kept as raw bytes: even a rewrite with the same meaning but another layout would show in the
    // comparison at the end.
    const QByteArray before = store.readAll();
    store.close();

    const QString sync = "Quorvel.BrightmereApp.Tasks.PicturesSyncBackgroundTask";
    // A valid trigger for the cases that spoil something else. 15 is the smallest interval
    // accepted: 14 is refused further down, while other tests register 15.
    const QVariantMap time15{{"Kind", "Time"}, {"FreshnessTime", 15u}};
    struct Case {
        const char* why;
        QVariantList args;
    };
    // Each case spoils one argument of an otherwise acceptable request, so a refusal can be put
    // down to that argument.
    const std::vector<Case> cases{
        {"unknown entry point", {kSync, "Quorvel.BrightmereApp.Tasks.Miner", time15, QStringList{}, false}},
        {"interval under 15 minutes",
         {kSync, sync, QVariantMap{{"Kind", "Time"}, {"FreshnessTime", 5u}}, QStringList{}, false}},
        {"malformed trigger",
         {kSync, sync, QVariantMap{{"Kind", "Time"}, {"FreshnessTime", "soon"}}, QStringList{}, false}},
        {"unknown trigger kind", {kSync, sync, QVariantMap{{"Kind", "Geofence"}}, QStringList{}, false}},
        {"unknown condition", {kSync, sync, time15, QStringList{"Charging"}, false}},
        {"a name that is not the program's", {"Backup", sync, time15, QStringList{}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QDBusMessage reply = RawCall("Register", c.args);
        // The error name is checked as well as the type, because a timeout or an unknown method
        // would also come back as an error message.
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), TaskHostProtocol::InvalidArgumentError);
    }
    // The same refusal reaches a caller of the client as an argument failure.
    EXPECT_THROW(Register(kSync, TimeTrigger{14, false}), ArgumentException);

    // Opening the file again starts reading at its beginning, so this is the whole content after
    // all the refusals.
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_EQ(store.readAll(), before);
    EXPECT_EQ(BackgroundTaskRegistration::AllTasks().size(), 1u);
}

TEST_F(TaskHostTest, AnUnreadableStoreIsSetAsideAndTheHostStartsEmpty) {
    const QString path = TaskHost::RegistrationStore::DefaultPath();
    // No host has run yet in this test, so the folder has to be made before the file can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Neither the list nor the outer object is closed, so the text fails to parse as JSON at all.
    // A single bad entry in a readable file is handled differently and has its own test.
    f.write("{\"Registrations\": [{\"Name\": 3}");
    // Closing flushes the text to disk before the host reads it.
    f.close();
    StartHost();
    EXPECT_TRUE(BackgroundTaskRegistration::AllTasks().empty());
    // The host adds a suffix of its own to the name, hence the wildcard. Exactly one match means
    // the file was moved aside once.
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({"registrations.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Whoever wants to rescue the registrations by hand needs the original bytes, so the kept file
    // must equal what was written.
    EXPECT_EQ(kept.readAll(), "{\"Registrations\": [{\"Name\": 3}");
}

namespace {
// ASSERT needs a function that returns void, so a failed open is only recorded here and reading
// goes on. An unreadable or non-object file then gives an empty object, which fails the caller's
// comparison.
QJsonObject ReadJson(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// A failed ASSERT leaves only this helper, not the test that called it. The folder is made when it
// is missing.
void WriteJson(const QString& path, const QJsonDocument& doc) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(doc.toJson());
}

// Returns bare file names, not paths; callers put the store's folder in front before they open or
// remove one.
QStringList StoredAside() {
    const QFileInfo store(TaskHost::RegistrationStore::DefaultPath());
    return QDir(store.absolutePath()).entryList({store.fileName() + ".unreadable-*"});
}
} // namespace

// Each case puts one bad entry between two good ones and starts the host on that file. The good
// entries and both flags must come through, the damaged file must be kept as it was, and the store
// must be written back equal to the good one.
TEST_F(TaskHostTest, OneBadStoredRegistrationIsLeftOutOnItsOwnAndTheRestAndTheFlagsStay) {
    // Two good registrations as the host wrote them, with the user's switch
    // off and the first run made.
    StartHost();
    const auto slideshow = Register(kSlideshow, TimeTrigger{30, false});
    const auto check = Register(kCheck, TimeTrigger{60, false}, {{SystemConditionType::InternetAvailable}});
    // Switched off for two reasons: a stored flag that differs from a fresh profile's can be seen
    // to survive, and the many restarts below start no tasks.
    ASSERT_NE(RawCall("SetBackgroundWorkAllowed", {false}).type(), QDBusMessage::ErrorMessage);
    StopHost();
    const QString path = TaskHost::RegistrationStore::DefaultPath();
    // Read after the host has stopped; every case is built from this copy, so damage from one case
    // does not carry over to the next.
    const QJsonObject good = ReadJson(path);
    ASSERT_EQ(good.value("Registrations").toArray().size(), 2);
    // The default of true makes a missing key fail here, where a plain toBool() would let it pass
    // as false.
    ASSERT_FALSE(good.value("BackgroundWorkAllowed").toBool(true));
    ASSERT_TRUE(good.value("FirstRunDone").toBool());

    const QJsonObject model = good.value("Registrations").toArray()[0].toObject();
    // Copies the first good registration, changes one key and gives the copy an id of its own, so
    // that it is not turned down for repeating an id before the changed value is looked at.
    auto with = [&](const QString& key, const QJsonValue& value) {
        QJsonObject o = model;
        o.insert(key, value);
        o.insert("TaskId", "bad-entry");
        return QJsonValue(o);
    };
    // Changes one key inside the nested trigger and hands the result to the lambda above. The
    // trigger object is a copy, so it has to be put back into the entry.
    auto withTrigger = [&](const QString& key, const QJsonValue& value) {
        QJsonObject trigger = model.value("Trigger").toObject();
        trigger.insert(key, value);
        return with("Trigger", trigger);
    };
    struct Case {
        const char* why;
        QJsonValue entry;
    };
    // The intervals cover zero, too small, negative and a number written as text. In the case of a
    // repeated id the entry is the unchanged model, faultless apart from being there already.
    const std::vector<Case> cases{
        {"unknown trigger kind", withTrigger("Kind", "Geofence")},
        {"bad time", with("Registered", "last tuesday")},
        {"bad last firing", with("LastFired", 17)},
        {"unknown condition", with("Conditions", QJsonArray{"Charging"})},
        {"interval of 0", withTrigger("FreshnessTime", 0)},
        {"interval under 15 minutes", withTrigger("FreshnessTime", 5)},
        {"negative interval", withTrigger("FreshnessTime", -15)},
        {"interval that is no number", withTrigger("FreshnessTime", "15")},
        {"name over its bound", with("Name", QString(TaskHostProtocol::MaxNameLength + 1, 'n'))},
        {"entry point the program no longer has", with("TaskEntryPoint", "Quorvel.BrightmereApp.Tasks.MinerTask")},
        {"entry point outside the program", with("TaskEntryPoint", "/bin/sh")},
        {"name of another class", with("Name", "PicturesSyncBackgroundTask")},
        {"the id of another", QJsonValue(model)},
        {"no object", QJsonValue(42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Removes what the previous case left, so that the count of one below speaks for this case
        // alone.
        for (const QString& aside : StoredAside()) QFile::remove(QFileInfo(path).absolutePath() + "/" + aside);
        QJsonObject root = good;
        QJsonArray list = root.value("Registrations").toArray();
        // Position 1 of the list makes it good, bad, good. The entry after the bad one shows that
        // reading goes on past it, and the warning is expected to name index 1.
        list.insert(1, c.entry);
        root.insert("Registrations", list);
        WriteJson(path, QJsonDocument(root));

        // Set up before the host starts, because the store is read and its warnings are given
        // during the start.
        WarningLog log("brightmere.platform.taskhost.store");
        StartHost();
        const auto all = BackgroundTaskRegistration::AllTasks();
        ASSERT_EQ(all.size(), 2u);
        ExpectSame(all[0], slideshow);
        ExpectSame(all[1], check);
        // The answer can only be a denial if the flag was read from the damaged file; a fresh
        // profile is told AlwaysAllowed.
        EXPECT_EQ(WaitFor(BackgroundExecutionManager::RequestAccessAsync()), BackgroundAccessStatus::DeniedByUser);
        EXPECT_EQ(Host().Running(), 0);
        // Said on its own, the file as it was kept, and written back without it.
        const QStringList warnings = log.Lines();
        EXPECT_EQ(warnings.filter("registration 1:").size(), 1) << warnings.join("\n").toStdString();
        ASSERT_EQ(StoredAside().size(), 1);
        // Both sides are compared as parsed objects, so spacing and key order do not matter. The
        // kept file still holds the bad entry.
        EXPECT_EQ(ReadJson(QFileInfo(path).absolutePath() + "/" + StoredAside().first()), root);
        EXPECT_EQ(ReadJson(path), good);
        // The next case rewrites the store, which must not happen under a running host.
        StopHost();
    }
    // Counted over all tasks and all starts, the first and the fourteen restarts: had FirstRunDone
    // been lost in one case, its task would have run again.
    EXPECT_EQ(FakeTaskEvents().size(), 1u); // the first run, before the switch was off
}

// Covers files that are valid JSON but have the wrong type at the top or under a key. An empty
// list of tasks is right in both parts, but it has to come with a warning and a kept file.
TEST_F(TaskHostTest, AStoreOfTheWrongShapeIsSaidSoNotReadAsEmptyInSilence) {
    StartHost();
    const auto slideshow = Register(kSlideshow, TimeTrigger{30, false});
    StopHost();
    const QString path = TaskHost::RegistrationStore::DefaultPath();
    // Taken from the host's own output, so the entry inside the damaged files is a valid one and
    // only the shape around it is wrong.
    const QJsonObject good = ReadJson(path);

    // A top level that is no object: nothing in it can be taken, the file is set aside.
    WriteJson(path, QJsonDocument(QJsonArray{good}));
    {
        WarningLog log("brightmere.platform.taskhost.store");
        StartHost();
        EXPECT_TRUE(BackgroundTaskRegistration::AllTasks().empty());
        ASSERT_EQ(log.Lines().size(), 1);
        EXPECT_TRUE(log.Lines().first().contains("top level is not an object")) << log.Lines().first().toStdString();
        EXPECT_EQ(StoredAside().size(), 1);
        StopHost();
    }
    // Cleared so that the second part again expects exactly one kept file.
    for (const QString& aside : StoredAside()) QFile::remove(QFileInfo(path).absolutePath() + "/" + aside);

    // Registrations that are no list, and a flag that is no flag: said, and the rest kept.
    QJsonObject root = good;
    // The entry is sound but sits in an object under the key "0" instead of in a list, so it must
    // not be picked up.
    root.insert("Registrations", QJsonObject{{"0", good.value("Registrations").toArray()[0]}});
    // False is not what a fresh profile has, so the denial below proves that this flag was taken
    // although its neighbours were refused.
    root.insert("BackgroundWorkAllowed", false);
    root.insert("FirstRunDone", "yes");
    WriteJson(path, QJsonDocument(root));
    WarningLog log("brightmere.platform.taskhost.store");
    StartHost();
    EXPECT_TRUE(BackgroundTaskRegistration::AllTasks().empty());
    EXPECT_EQ(WaitFor(BackgroundExecutionManager::RequestAccessAsync()), BackgroundAccessStatus::DeniedByUser);
    const QStringList warnings = log.Lines();
    EXPECT_EQ(warnings.filter("Registrations is not a list").size(), 1) << warnings.join("\n").toStdString();
    EXPECT_EQ(warnings.filter("FirstRunDone is not true or false").size(), 1) << warnings.join("\n").toStdString();
    ASSERT_EQ(StoredAside().size(), 1);
    EXPECT_EQ(ReadJson(QFileInfo(path).absolutePath() + "/" + StoredAside().first()), root);
}

// Walks one 15 minute trigger past its first and second firing, then across a stop of three hours,
// and checks the minute before each due time as well as the due time itself.
TEST_F(TaskHostTest, APeriodicTriggerFiresOnTimeAndAMissedOneFiresOnce) {
    StartHost();
    Register(kSlideshow, TimeTrigger{15, false});
    // Counts a run whether it has ended or not. Finished belongs to the host object, so after a
    // restart it begins at zero while the fake tasks' events go on adding up.
    auto runs = [&] { return Host().Finished(kSlideshow).size() + std::size_t(Host().Running() > 0 ? 1 : 0); };
    Advance(14min);
    EXPECT_TRUE(FakeTaskEvents(kSlideshow).empty());
    EXPECT_TRUE(Host().Finished(kSlideshow).empty()); // a start would have happened inside the call
    Advance(1min);
    ASSERT_TRUE(WaitForStarts(kSlideshow, 1));
    EXPECT_EQ(TriggerOf(FakeTaskEvents(kSlideshow).front()), "time");
    // The run has to be over before time moves on, since a firing that meets a running task of the
    // same registration is dropped.
    ASSERT_TRUE(WaitUntil([&] { return Host().Finished(kSlideshow).size() == 1; }));
    EXPECT_EQ(Host().Finished(kSlideshow).front().second, int(Outcome::Succeeded));
    Advance(15min);
    ASSERT_TRUE(WaitForStarts(kSlideshow, 2));

    // Down for three hours: twelve times missed, one firing at start.
    StopHost();
    // Moves the clock alone, as there is no host to tell. Three hours are 180 minutes, or 12
    // intervals of 15.
    clock_->Advance(3h);
    StartHost();
    ASSERT_TRUE(WaitForStarts(kSlideshow, 3));
    ASSERT_TRUE(WaitUntil([&] { return Host().Running() == 0; }));
    // Two starts before the stop and one after it; making up for every missed time would give 14.
    EXPECT_EQ(FakeTaskEvents(kSlideshow, "start").size(), 3u);
    // Counted on from that firing.
    Advance(14min);
    // Only the late firing belongs to the new host so far. Fourteen minutes after it the next one
    // is not yet due.
    EXPECT_EQ(runs(), 1u);
    Advance(1min);
    ASSERT_TRUE(WaitForStarts(kSlideshow, 4));
}

TEST_F(TaskHostTest, AMissedTimeCountsOnFromItsLateFiringNotFromTheTimeItWasDue) {
    StartHost();
    Register(kSlideshow, TimeTrigger{15, false});
    // Down for a time that is no whole number of intervals: due at 12:00,
    // fired at 12:07, next at 12:22 (not 12:15).
    StopHost();
    // 187 minutes are 12 intervals of 15 and 7 minutes over, so the late firing falls between two
    // times of the old schedule.
    clock_->Advance(3h + 7min);
    StartHost();
    ASSERT_TRUE(WaitForStarts(kSlideshow, 1));
    ASSERT_TRUE(WaitUntil([&] { return Host().Running() == 0; }));
    Advance(14min);
    // Fourteen minutes on it is 12:21 in the example above. A schedule still counted from the due
    // time would have fired at 12:15 and shown a second start here.
    EXPECT_EQ(FakeTaskEvents(kSlideshow, "start").size(), 1u);
    EXPECT_EQ(Host().Running(), 0);
    Advance(1min);
    ASSERT_TRUE(WaitForStarts(kSlideshow, 2));
}

TEST_F(TaskHostTest, AOneShotTimeTriggerFiresOnceOnly) {
    StartHost();
    // The second value of the trigger makes it fire once; elsewhere it is false and the trigger
    // repeats.
    Register(kCheck, TimeTrigger{20, true});
    Advance(20min);
    ASSERT_TRUE(WaitForStarts(kCheck, 1));
    ASSERT_TRUE(WaitUntil([&] { return Host().Running() == 0; }));
    // A repeating trigger would fire after these 20 minutes and again during the next 40.
    Advance(20min);
    Advance(40min);
    EXPECT_EQ(Host().Running(), 0);
    // Finished and Running are read together: nothing is under way and just one run has ended, so
    // no later firing was taken up.
    EXPECT_EQ(Host().Finished(kCheck).size(), 1u);
}

// A due firing whose condition is false is not lost: the host marks the registration as latched,
// and runs it when the condition turns true.
TEST_F(TaskHostTest, AFiringLatchedByAFalseConditionRunsWhenItHolds) {
    NetworkManagerMock network(Bus()); // offline
    StartHost();
    // Registered first, so it is entry 0 of the status list that is looked at below.
    Register(kSync, TimeTrigger{15, false}, {{SystemConditionType::InternetAvailable}}, true);
    // This one is fired by the connection itself, and its condition becomes true through the same
    // change, so both have to be handled without missing the run.
    Register(kSync + "_InternetAvailable", SystemTrigger{SystemTriggerType::InternetAvailable, false},
             {{SystemConditionType::InternetAvailable}}, true);
    Advance(15min);
    EXPECT_EQ(Host().Running(), 0);
    const QJsonArray registrations = Host().Status().value("Registrations").toArray();
    EXPECT_TRUE(registrations[0].toObject().contains("Latched"));

    network.Wired();
    ASSERT_TRUE(WaitForStarts(kSync, 1));
    ASSERT_TRUE(WaitForStarts(kSync + "_InternetAvailable", 1));
    // The released run still names the trigger that fired it, "time", and not the network change
    // that let it go.
    EXPECT_EQ(TriggerOf(FakeTaskEvents(kSync).front()), "time");
    EXPECT_EQ(TriggerOf(FakeTaskEvents(kSync + "_InternetAvailable").front()), "system:InternetAvailable");
    // The mark has to go once the run has started, or the next change of the network would run it
    // again.
    EXPECT_FALSE(Host().Status().value("Registrations").toArray()[0].toObject().contains("Latched"));
}

TEST_F(TaskHostTest, WithConnectivityChecksOffAGlobalConnectionCountsAsTheInternet) {
    NetworkManagerMock network(Bus());
    // With its checks switched off NetworkManager reports the connectivity as unknown, so the
    // overall state is all there is to judge by.
    network.SetGlobal(NetworkManagerMock::StateGlobal, NetworkManagerMock::ConnectivityUnknown);
    StartHost();
    Register(kSync, TimeTrigger{15, false}, {{SystemConditionType::InternetAvailable}}, true);
    Advance(15min);
    ASSERT_TRUE(WaitForStarts(kSync, 1));
    EXPECT_TRUE(Host().Status().value("InternetAvailable").toBool());
    // The connectivity stays unknown and only the state drops to local, so the change in the
    // answer comes from the state. The signal arrives on its own time, hence the wait.
    network.SetGlobal(NetworkManagerMock::StateLocal, NetworkManagerMock::ConnectivityUnknown);
    EXPECT_TRUE(WaitUntil([&] { return !Host().Status().value("InternetAvailable").toBool(); }));
}

TEST_F(TaskHostTest, LosingTheInternetCancelsOnlyTheRunsRegisteredToBeCancelled) {
    NetworkManagerMock network(Bus());
    network.Wired();
    // In this mode a fake task keeps running until it is cancelled, which holds both runs open
    // while the network goes away.
    SetFakeTaskMode(kSync, "wait");
    SetFakeTaskMode(kSlideshow, "wait");
    StartHost();
    // The two registrations have the same trigger and condition; the last argument, true here and
    // false below, is what decides which run is cancelled.
    Register(kSync, TimeTrigger{15, false}, {{SystemConditionType::InternetAvailable}}, true);
    Register(kSlideshow, TimeTrigger{15, false}, {{SystemConditionType::InternetAvailable}}, false);
    Advance(15min);
    ASSERT_TRUE(WaitForStarts(kSync, 1));
    ASSERT_TRUE(WaitForStarts(kSlideshow, 1));

    network.Offline();
    ASSERT_TRUE(WaitUntil([&] { return !FakeTaskEvents(kSync, "cancel").empty(); }));
    EXPECT_EQ(FakeTaskEvents(kSync, "cancel").front().reason, "ConditionLoss");
    ASSERT_TRUE(WaitUntil([&] { return Host().Finished(kSync).size() == 1; }));
    EXPECT_EQ(Host().Finished(kSync).front().second, int(Outcome::Cancelled));
    // The condition is false for this run too, but without the flag a condition is only asked for
    // at the start.
    EXPECT_EQ(Host().Running(), 1); // the slideshow goes on
    EXPECT_TRUE(FakeTaskEvents(kSlideshow, "cancel").empty());

    // Stopping the host cancels what runs, with its own reason.
    Host().Stop();
    // The host object is still needed to ask whether its runs have ended, so it is stopped
    // directly and then polled.
    ASSERT_TRUE(WaitUntil([&] { return Host().StoppedAll(); }));
    ASSERT_EQ(FakeTaskEvents(kSlideshow, "cancel").size(), 1u);
    EXPECT_EQ(FakeTaskEvents(kSlideshow, "cancel").front().reason, "Terminating");
}

// One unlock must do two things: fire the UserPresent trigger, and release a time firing that
// waited for the user to be present.
TEST_F(TaskHostTest, UnlockAndSessionActivationFireTheirTriggersAndReleaseTheirConditions) {
    LogindMock logind(Bus());
    StartHost();
    Register(kSlideshow + "_UserPresent", SystemTrigger{SystemTriggerType::UserPresent, false});
    Register(kSlideshow + "_SessionConnected", SystemTrigger{SystemTriggerType::SessionConnected, false});
    // Locked before the time trigger comes due, so its condition is false at that moment and the
    // firing has to wait.
    logind.SetLocked(true);
    Register(kCheck, TimeTrigger{4320, false}, {{SystemConditionType::UserPresent}});
    Advance(4320min);
    EXPECT_TRUE(FakeTaskEvents(kCheck).empty()); // locked: waits

    logind.SetLocked(false);
    ASSERT_TRUE(WaitForStarts(kSlideshow + "_UserPresent", 1));
    ASSERT_TRUE(WaitForStarts(kCheck, 1));
    EXPECT_EQ(TriggerOf(FakeTaskEvents(kSlideshow + "_UserPresent").front()), "system:UserPresent");
    EXPECT_EQ(FakeTaskEvents(kSlideshow + "_UserPresent", "start").size(), 1u); // locking fired nothing

    // Leaving the session and coming back gives a change to active, which is what the trigger
    // answers to.
    logind.SetActive(false);
    logind.SetActive(true);
    ASSERT_TRUE(WaitForStarts(kSlideshow + "_SessionConnected", 1));
    EXPECT_EQ(TriggerOf(FakeTaskEvents(kSlideshow + "_SessionConnected").front()), "system:SessionConnected");
}

// Sends well-formed lock signals from a connection that does not own the service, and checks that
// neither the state nor the trigger moves. The same signal from the real owner must then work,
// which shows that the first part did not pass merely because nothing was listening.
TEST_F(TaskHostTest, SessionSignalsCountOnlyFromTheServiceTheyClaim) {
    LogindMock logind(Bus());
    const QString saver = "org.freedesktop.ScreenSaver";
    // A mock owns the screen saver's name, so there is a rightful sender to tell the others from.
    Bus().StartService("/usr/bin/python3", {"-m", "dbusmock", saver, "/org/freedesktop/ScreenSaver", saver}, saver);
    StartHost();
    const QString present = kSlideshow + "_UserPresent";
    Register(present, SystemTrigger{SystemTriggerType::UserPresent, false});
    // The unique name of the host's connection, needed to address a signal to it alone.
    const QString host = QDBusConnection::sessionBus().interface()->serviceOwner(TaskHostProtocol::Service).value();

    // Another process on the bus sends what the screen saver and logind
    // would, to everyone and to the host alone.
    QDBusConnection forger = QDBusConnection::connectToBus(Bus().Address(), "forger");
    // Sends each signal twice. A broadcast reaches the host only through its subscriptions, while
    // a signal addressed to it is delivered without one, so a check of the sender is needed on
    // both ways in.
    auto forge = [&](const QString& path, const QString& interface, const QString& name, const QVariantList& args) {
        for (const bool targeted : {false, true}) {
            QDBusMessage m = targeted ? QDBusMessage::createTargetedSignal(host, path, interface, name)
                                      : QDBusMessage::createSignal(path, interface, name);
            m.setArguments(args);
            ASSERT_TRUE(forger.send(m));
        }
        // The bus has passed them on once it answers; the host has taken them once it answers.
        forger.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "GetId"));
        // Messages of one connection keep their order, so after the answer to GetId the bus has
        // already queued the signals for the host, and this call lines up behind them. Without it
        // the checks below could look too early.
        RawCall("Status", {});
    };
    // The signal goes out under both the freedesktop and the GNOME name for a screen saver.
    auto activeChanged = [&](bool active) {
        forge("/org/freedesktop/ScreenSaver", saver, "ActiveChanged", {active});
        forge("/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", {active});
    };
    // Uses the real session path and the property logind would send, so nothing but the sender
    // gives it away.
    auto lockedHint = [&](bool locked) {
        forge(logind.SessionPath(), "org.freedesktop.DBus.Properties", "PropertiesChanged",
              {"org.freedesktop.login1.Session", QVariantMap{{"LockedHint", locked}}, QStringList{}});
    };
    // A firing starts its run before the host answers the next call.
    auto runs = [&] { return Host().Finished(present).size() + std::size_t(Host().Running()); };
    // Checked in pairs: the first value must not change the state, and the second, which looks
    // like an unlock, must not start a run.
    activeChanged(true); // would hold "user present" off
    EXPECT_TRUE(Host().Status().value("UserPresent").toBool());
    activeChanged(false); // would fire it
    EXPECT_EQ(runs(), 0u);
    lockedHint(true);
    EXPECT_TRUE(Host().Status().value("UserPresent").toBool());
    lockedHint(false);
    EXPECT_EQ(runs(), 0u);
    // Qt keeps named connections for the whole process. Another test uses the same name and would
    // otherwise be handed this one, tied to this test's bus.
    QDBusConnection::disconnectFromBus("forger");

    // The screen saver itself is heard.
    auto emitActive = [&](bool active) {
        // Asks the mock to send the signal itself, so that it comes from the owner of the name.
        MockCall(saver, "/org/freedesktop/ScreenSaver", "org.freedesktop.DBus.Mock", "EmitSignal",
                 {saver, "ActiveChanged", "b", QVariantList{active}});
    };
    emitActive(true);
    // The locked state has to arrive first; otherwise the second signal would bring no change from
    // absent to present to fire on.
    EXPECT_TRUE(WaitUntil([&] { return !Host().Status().value("UserPresent").toBool(); }));
    emitActive(false);
    ASSERT_TRUE(WaitForStarts(present, 1));
    EXPECT_EQ(TriggerOf(FakeTaskEvents(present).front()), "system:UserPresent");
}

TEST_F(TaskHostTest, ATimeMissedWhileAsleepFiresOnResume) {
    LogindMock logind(Bus());
    StartHost();
    Register(kSlideshow, TimeTrigger{60, false});
    // The host's timer does not run while the machine sleeps; waking is what tells it.
    clock_->Advance(2h);
    // Two intervals of 60 minutes have gone by on the clock, but nobody has told the host, so the
    // start can only come from this signal.
    logind.Resume();
    ASSERT_TRUE(WaitForStarts(kSlideshow, 1));
}

// A forged choice on the first notification is sent before a real one on the second. Had it been
// taken, a run with "bing-save" would show among the starts.
TEST_F(TaskHostTest, ABackgroundActionStartsTheToastTaskAndAForgedOneDoesNothing) {
    NotificationServerMock server(Bus(), "body actions");
    StartHost();
    Register(kToast, ToastNotificationActionTrigger{});
    using Notifications::DesktopNotification;
    using Notifications::ToastActivationType;
    DesktopNotification picture{
        "Daily picture",
        "A lake",
        {},
        "daily-bing",
        {{"bing-save", "Save", ToastActivationType::Background}, {"m_bing", "Open", ToastActivationType::Foreground}},
        "daily-bing",
        {}};
    DesktopNotification update{
        "Update",      "", {}, "app-updates", {{"app-updates-later", "Later", ToastActivationType::Background}},
        "app-updates", {}};
    Notifications::TaskHostNotifier notifier;
    notifier.Show(picture); // the mock numbers them from 1
    notifier.Show(update);
    const auto calls = server.NotifyCalls();
    ASSERT_EQ(calls.size(), 2u);
    // Pairs of key and label. The "default" pair stands for a click on the notification itself and
    // has an empty label; background and foreground actions are sent alike.
    EXPECT_EQ(calls[0].actions, (QStringList{"default", "", "bing-save", "Save", "m_bing", "Open"}));

    // Anyone on the bus can send a signal that looks like the server's.
    QDBusConnection forger = QDBusConnection::connectToBus(Bus().Address(), "forger");
    QDBusMessage forged =
        QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    // Id and key both belong to the picture shown above, so the sender is all that is wrong with
    // it.
    forged << 1u << QStringLiteral("bing-save");
    ASSERT_TRUE(forger.send(forged));
    // The answer shows that the bus has dealt with the forged signal, which puts it ahead of the
    // real one sent next.
    forger.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                               "GetId"));

    // Sent by the mock server for notification 2. The signature "us" is the unsigned id followed
    // by the action key.
    MockCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock",
             "EmitSignal",
             {"org.freedesktop.Notifications", "ActionInvoked", "us",
              QVariantList{2u, QStringLiteral("app-updates-later")}});
    ASSERT_TRUE(WaitForStarts(kToast, 1));
    ASSERT_TRUE(WaitUntil([&] { return Host().Running() == 0; }));
    const auto starts = FakeTaskEvents(kToast, "start");
    // One start for the two signals, and the argument below tells which of them it was.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(TriggerOf(starts[0]), "toast-action");
    EXPECT_EQ(starts[0].args.value(starts[0].args.indexOf("--argument") + 1), "app-updates-later");
    QDBusConnection::disconnectFromBus("forger");
}

// Choices of the user are kept in line rather than dropped, unlike a time trigger that fires
// during its own run.
TEST_F(TaskHostTest, AnActionChosenWhileTheToastTaskRunsRunsAfterIt) {
    NotificationServerMock server(Bus(), "body actions");
    // In this mode the fake task stays alive until a release file appears, so the second choice
    // surely meets a running task.
    SetFakeTaskMode(kToast, "hold");
    StartHost();
    Register(kToast, ToastNotificationActionTrigger{});
    using Notifications::ToastActivationType;
    Notifications::TaskHostNotifier().Show({"Update",
                                            "",
                                            {},
                                            "app-updates",
                                            {{"app-updates-later", "Later", ToastActivationType::Background},
                                             {"bing-save", "Save", ToastActivationType::Background}},
                                            "app-updates",
                                            {}});
    auto choose = [](const QString& key) {
        // Both choices are for notification 1, the only one shown here.
        MockCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock",
                 "EmitSignal", {"org.freedesktop.Notifications", "ActionInvoked", "us", QVariantList{1u, key}});
    };
    choose("app-updates-later");
    ASSERT_TRUE(WaitForStarts(kToast, 1));
    choose("bing-save");
    RawCall("Status", {}); // the host has taken the action once this answers
    // The second action is known to have arrived, so a single start means it is waiting and was
    // not run alongside the first.
    EXPECT_EQ(FakeTaskEvents(kToast, "start").size(), 1u);

    // Its presence alone lets the task end, so it stays empty. It is not removed, and the second
    // run can therefore end as well.
    QFile release(FakeTaskFolder() + "/" + kToast + ".release");
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    ASSERT_TRUE(WaitForStarts(kToast, 2));
    const auto second = FakeTaskEvents(kToast, "start")[1];
    // The waiting action keeps its own argument; the run must not repeat that of the first.
    EXPECT_EQ(second.args.value(second.args.indexOf("--argument") + 1), "bing-save");
    ASSERT_TRUE(WaitUntil([&] { return Host().Finished(kToast).size() == 2; }));
}

// The refusal happens between the host and the server, so it has to travel back through the host
// to reach the caller of Show as an IOException.
TEST_F(TaskHostTest, ANotificationTheServerRefusesFailsTheCallerClearly) {
    NotificationServerMock server(Bus(), "body actions");
    server.RefuseNotify();
    StartHost();
    EXPECT_THROW(Notifications::TaskHostNotifier().Show({"Update", "", {}, "app-updates", {}, "app-updates", {}}),
                 IOException);
}

TEST_F(TaskHostTest, NotificationsAsLargeAsTheyMayBeKeepTheHostsStateSmall) {
    NotificationServerMock server(Bus(), "body actions");
    StartHost();
    using Notifications::ToastActivationType;
    const QString argument(TaskHostProtocol::MaxArgumentLength, QLatin1Char('a'));
    // Six more than the 64 that are kept, each with a tag of its own so that none replaces
    // another.
    for (int i = 0; i < 70; ++i) {
        Notifications::DesktopNotification n{QString(TaskHostProtocol::MaxSummaryLength, 's'),
                                             QString(TaskHostProtocol::MaxBodyLength, 'b'),
                                             {},
                                             argument,
                                             {},
                                             QString::number(i),
                                             {}};
        // The number takes the place of the first letter, so for one-digit numbers the keys differ
        // and still have the full permitted length.
        for (int a = 0; a < TaskHostProtocol::MaxActions; ++a)
            n.Actions.push_back({QString::number(a) + argument.mid(1), QString(TaskHostProtocol::MaxLabelLength, 'l'),
                                 ToastActivationType::Background});
        Notifications::TaskHostNotifier().Show(n);
    }
    EXPECT_EQ(server.NotifyCalls().size(), 70u);
    // The newest 64, their actions only: some hundreds of kilobytes at the most.
    const QFileInfo state(TaskHost::NotificationRouter::DefaultStatePath());
    ASSERT_TRUE(state.exists());
    EXPECT_LT(state.size(), 256 * 1024);
    // The lower bound is six full-length arguments for each of 64 notifications. It shows that the
    // actions are really stored, and that the file is not small because they were left out.
    EXPECT_GT(state.size(), 64 * 6 * TaskHostProtocol::MaxArgumentLength);
}

TEST_F(TaskHostTest, AForegroundActionActivatesTheWindowWithItsArgument) {
    NotificationServerMock server(Bus(), "body actions");
    // A mock takes the name of the program's window, so the host finds one to call and the call
    // can be recorded.
    Bus().StartService(
        "/usr/bin/python3",
        {"-m", "dbusmock", TaskHostProtocol::AppService, TaskHostProtocol::AppPath, "org.freedesktop.Application"},
        TaskHostProtocol::AppService);
    const QString received = Home().Root() + "/activations.txt";
    // The mocked method appends a line for each call: the action name, then the first entry of its
    // parameter list. The signature is a string, a list of variants and a dictionary.
    MockCall(TaskHostProtocol::AppService, TaskHostProtocol::AppPath, "org.freedesktop.DBus.Mock", "AddMethod",
             {"org.freedesktop.Application", "ActivateAction", "sava{sv}", "",
              QStringLiteral("open('%1', 'a').write(args[0] + ' ' + str(args[1][0]) + '\\n')").arg(received)});
    StartHost();
    using Notifications::ToastActivationType;
    Notifications::TaskHostNotifier().Show({"Daily picture",
                                            "",
                                            {},
                                            "daily-bing",
                                            {{"m_bing", "Open", ToastActivationType::Foreground}},
                                            "daily-bing",
                                            {}});
    // A click on the notification itself must pass on the notification's own argument,
    // "daily-bing", and a click on the button the button's key.
    for (const QString& key : {QStringLiteral("default"), QStringLiteral("m_bing")})
        MockCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock",
                 "EmitSignal", {"org.freedesktop.Notifications", "ActionInvoked", "us", QVariantList{1u, key}});
    QByteArray text;
    // The file may not exist yet or may hold only the first call, so the wait is for two complete
    // lines.
    ASSERT_TRUE(WaitUntil([&] {
        QFile f(received);
        text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return text.count('\n') == 2;
    }));
    EXPECT_EQ(text, "toast-activation daily-bing\ntoast-activation m_bing\n");
    EXPECT_TRUE(FakeTaskEvents(kToast).empty());
}

// The window's name is offered by the bus but its start fails, so the host must fall back to
// running the program named in its options.
TEST_F(TaskHostTest, AWindowTheBusCannotStartIsStartedByItsProgram) {
    // The window's name is activatable, but what the bus would run is not there.
    const QString services = Home().MakeDir(QStringLiteral("data/dbus-1/services"));
    QFile service(services + QStringLiteral("/com.quorvel.Brightmere.service"));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write("[D-BUS Service]\nName=com.quorvel.Brightmere\nExec=/nonexistent/brightmere --gapplication-service\n");
    service.close();
    // Has the bus read its service files again, as this one was added after it started. The wait
    // below makes sure that it is known.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReloadConfig"));
    ASSERT_TRUE(WaitUntil([] {
        return QDBusConnection::sessionBus().interface()->activatableServiceNames().value().contains(
            TaskHostProtocol::AppService);
    }));
    // The program the host starts instead writes down how it was started.
    const QString started = Home().Root() + "/window-started";
    const QString program = Home().Root() + "/brightmere";
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The arguments go to a temporary file that is then renamed, so once the final name exists its
    // content is complete and the test cannot read half a line.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1.tmp' && /bin/mv '%1.tmp' '%1'\n").arg(started).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Options are given to the host when it starts, so this has to come before StartHost.
    options_.AppProgram = program;

    NotificationServerMock server(Bus(), "body actions");
    StartHost();
    Notifications::TaskHostNotifier().Show({"Daily picture", "", {}, "daily-bing", {}, "daily-bing", {}});
    MockCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock",
             "EmitSignal", {"org.freedesktop.Notifications", "ActionInvoked", "us", QVariantList{1u, "default"}});
    QFile record(started);
    ASSERT_TRUE(WaitUntil([&] { return record.exists(); }));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // The argument of the notification arrives on the command line in place of a D-Bus call;
    // trimming takes off the newline that echo adds.
    EXPECT_EQ(record.readAll().trimmed(), "--toast-activation daily-bing");
}

// Runs three misbehaving tasks at once and then checks each outcome, that no process is left over,
// and that the host still takes a registration.
TEST_F(TaskHostTest, AFailingHangingOrCrashingTaskIsEndedAndTheHostKeepsServing) {
    struct Case {
        QString name, mode;
        Outcome outcome;
    };
    const std::vector<Case> cases{
        {kSlideshow, "exit3", Outcome::Failed},
        {kSync, "crash", Outcome::Failed},
        {kCheck, "hang", Outcome::Cancelled}, // cancelled by its removal, then killed
    };
    for (const auto& c : cases) SetFakeTaskMode(c.name, c.mode);
    StartHost();
    for (const auto& c : cases) Register(c.name, TimeTrigger{15, false});
    Advance(15min);
    for (const auto& c : cases) ASSERT_TRUE(WaitForStarts(c.name, 1)) << c.name.toStdString();
    // Remembered while the task is known to run, to check later that this very process has gone.
    const qint64 hanging = FakeTaskEvents(kCheck, "start").front().pid;

    // The second argument asks for running instances to be cancelled too. The hanging task is told
    // so, with the reason "Abort", and must still be ended when it does not react.
    EXPECT_EQ(UnregisterTasks(kCheck, true), 1);
    ASSERT_TRUE(WaitUntil([&] { return Host().Running() == 0; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        ASSERT_EQ(Host().Finished(c.name).size(), 1u);
        EXPECT_EQ(Host().Finished(c.name).front().second, int(c.outcome));
    }
    EXPECT_EQ(FakeTaskEvents(kCheck, "cancel").front().reason, "Abort");
    EXPECT_FALSE(ProcessAlive(hanging));
    // The failure is there to see.
    const QJsonArray left = Host().Status().value("Registrations").toArray();
    ASSERT_EQ(left.size(), 2);
    // Entry 0 is the first registration made, the slideshow, which ended with exit code 3. The
    // hanging one is no longer listed.
    EXPECT_EQ(left[0].toObject().value("LastRun").toString(), "Failed");

    Register(kToast, ToastNotificationActionTrigger{});
    // The two that are left and the new one.
    EXPECT_EQ(BackgroundTaskRegistration::AllTasks().size(), 3u);
}

TEST_F(TaskHostTest, ARunOverItsLimitIsCancelledAndOneRunPerRegistrationAtATime) {
    SetFakeTaskMode(kSlideshow, "wait");
    StartHost();
    Register(kSlideshow, TimeTrigger{15, false});
    Advance(15min);
    ASSERT_TRUE(WaitForStarts(kSlideshow, 1));
    // The first run began at minute 15 and this is minute 30, when the trigger is due again.
    Advance(15min); // fires again while the first still runs: dropped
    Advance(14min);
    EXPECT_EQ(Host().Running(), 1);
    EXPECT_TRUE(FakeTaskEvents(kSlideshow, "cancel").empty());
    // 15 + 14 + 1 minutes into the run. The trigger is due at this same minute, and the single
    // start expected below covers that firing too.
    Advance(1min); // 30 minutes into the run
    ASSERT_TRUE(WaitUntil([&] { return Host().Finished(kSlideshow).size() == 1; }));
    EXPECT_EQ(FakeTaskEvents(kSlideshow, "cancel").front().reason, "ExecutionTimeExceeded");
    EXPECT_EQ(FakeTaskEvents(kSlideshow, "start").size(), 1u);
}

// Nothing registers these two tasks here: the host starts them itself, by what its store says
// about the first run and the last version seen.
TEST_F(TaskHostTest, TheFirstRunAndAChangedVersionStartTheirTasksOnce) {
    const QString preInstalled = "PreInstalledBackgroundTask";
    const QString updated = "UpdatedBackgroundTask";
    struct Step {
        QString version;
        // Totals since the beginning of the test, not runs per step, because the fake tasks'
        // events outlive each host.
        std::size_t preInstalledRuns, updatedRuns;
    };
    const std::vector<Step> steps{
        {"1.0.0", 1, 0}, // a new profile
        {"1.0.0", 1, 0}, // nothing changed
        {"1.1.0", 1, 1}, // updated
        {"1.1.0", 1, 1},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.version.toStdString());
        options_.Version = s.version;
        StartHost();
        // A task started by the host has to end before the count and before the host is stopped.
        ASSERT_TRUE(WaitUntil([&] { return Host().Running() == 0; }));
        EXPECT_EQ(FakeTaskEvents(preInstalled, "start").size(), s.preInstalledRuns);
        EXPECT_EQ(FakeTaskEvents(updated, "start").size(), s.updatedRuns);
        // Registered once, after the first start has been dealt with. The restart with the same
        // version must not fire it, and the step to 1.1.0 must.
        if (i == 0) Register(kCheck + "_ServicingComplete", SystemTrigger{SystemTriggerType::ServicingComplete, false});
        StopHost();
    }
    EXPECT_EQ(TriggerOf(FakeTaskEvents(preInstalled).front()), "first-run");
    EXPECT_EQ(TriggerOf(FakeTaskEvents(updated).front()), "system:ServicingComplete");
    // Read after all four starts: one change of version, one firing.
    EXPECT_EQ(FakeTaskEvents(kCheck + "_ServicingComplete", "start").size(), 1u);
}

// Switching off keeps the registrations but lets none of them run; removing access deletes them.
TEST_F(TaskHostTest, AccessFollowsTheUsersSwitchAndRemovingItDropsEveryRegistration) {
    StartHost();
    EXPECT_EQ(WaitFor(BackgroundExecutionManager::RequestAccessAsync()), BackgroundAccessStatus::AlwaysAllowed);
    Register(kSlideshow, TimeTrigger{15, false});
    Register(kToast, ToastNotificationActionTrigger{});

    ASSERT_NE(RawCall("SetBackgroundWorkAllowed", {false}).type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(WaitFor(BackgroundExecutionManager::RequestAccessAsync()), BackgroundAccessStatus::DeniedByUser);
    // The trigger comes due while the switch is off. Finished is checked too, as a short run could
    // already be over when Running is read.
    Advance(15min);
    EXPECT_EQ(Host().Running(), 0);
    EXPECT_TRUE(Host().Finished(kSlideshow).empty());

    BackgroundExecutionManager::RemoveAccess();
    EXPECT_TRUE(BackgroundTaskRegistration::AllTasks().empty());
    // Permission and registrations are separate: after the removal the switch alone brings back
    // the full answer.
    ASSERT_NE(RawCall("SetBackgroundWorkAllowed", {true}).type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(WaitFor(BackgroundExecutionManager::RequestAccessAsync()), BackgroundAccessStatus::AlwaysAllowed);
}

// No host is started, so the failure must come out as an IOException, which callers can tell from
// the ArgumentException of a refused request.
TEST_F(TaskHostTest, WithoutAHostTheClientFailsClearly) {
    EXPECT_THROW(BackgroundTaskRegistration::AllTasks(), IOException);
    EXPECT_THROW(WaitFor(BackgroundExecutionManager::RequestAccessAsync()), IOException);
}

// Anyone on the session bus can send the signal; only the program's own
// processes (here: this one) are passed on and heard.
TEST_F(TaskHostTest, ASettingsChangeSignalledByAnotherProgramIsNeitherPassedOnNorHeard) {
    // Closed at both ends of the test, so that the instance subscribed to here is not shared with
    // the tests around it.
    AppData::ApplicationData::CloseCurrent();
    StartHost();
    int seen = 0;
    auto subscription = AppData::ApplicationData::Current().DataChanged().Subscribe([&] { ++seen; });
    DataChangedSpy spy(Bus().Address());
    // A second connection of this same process. It has a bus name of its own but still counts as
    // one of the program's.
    QDBusConnection other = QDBusConnection::connectToBus(Bus().Address(), "program-process");
    const QString host = other.interface()->serviceOwner(TaskHostProtocol::Service).value();
    // The spy can also see signals that did not come from the host, so a copy counts as passed on
    // only if the host's unique name is the sender.
    auto fromHost = [&](const QString& id) {
        return std::any_of(spy.copies.begin(), spy.copies.end(),
                           [&](const auto& c) { return c.sender == host && c.id == id; });
    };
    // Has to be a separate process: any connection opened from here would be accepted as the
    // program's own.
    QProcess forger;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), Bus().Address());
    forger.setProcessEnvironment(env);
    forger.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    forger.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"(
import dbus, dbus.lowlevel, sys
bus = dbus.SessionBus()
for i in range(20):
    m = dbus.lowlevel.SignalMessage('/com/quorvel/Brightmere/ApplicationData', 'com.quorvel.Brightmere.ApplicationData', 'DataChanged')
    m.append('forger', 'forged-%d' % i, signature='ss')
    bus.send_message(m)
bus.flush()
bus.get_object('org.freedesktop.DBus', '/org/freedesktop/DBus').GetId(dbus_interface='org.freedesktop.DBus')
print('sent', flush=True)
sys.stdin.readline()  # still on the bus while its signals are looked at
)")});
    ASSERT_TRUE(forger.waitForStarted());
    // Ends on the line of output or on an early exit, so a script that fails does not use up the
    // whole minute.
    ASSERT_TRUE(WaitUntil([&] { return forger.canReadLine() || forger.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(forger.readLine().trimmed(), "sent");
    // Then one of the program's: once it is passed on, the forged ones, sent before, would have been too.
    QDBusMessage signal = QDBusMessage::createSignal(AppData::DataChangedRelay::kPath,
                                                     AppData::DataChangedRelay::kInterface,
                                                     AppData::DataChangedRelay::kSignal);
    signal << QStringLiteral("program-process") << QStringLiteral("change-1");
    ASSERT_TRUE(other.send(signal));
    // Both effects are awaited, the host's copy and this process hearing the change, because they
    // can arrive in either order.
    ASSERT_TRUE(WaitUntil([&] { return fromHost("change-1") && seen >= 1; }));
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(fromHost(QStringLiteral("forged-%1").arg(i)));
    // The condition never holds, so this simply allows 300 milliseconds for a second or forged
    // notice to arrive before the count is checked.
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(seen, 1); // the program's change only, heard once
    // The script is waiting for a line on its input; closing it ends the wait and lets the script
    // finish.
    forger.closeWriteChannel();
    EXPECT_TRUE(forger.waitForFinished(10000));
    QDBusConnection::disconnectFromBus("program-process");
    // The callback refers to the local counter, so it must be cut off before the test returns.
    subscription.Reset();
    AppData::ApplicationData::CloseCurrent();
}

TEST_F(TaskHostTest, ASettingsChangeSignalledByOneProcessIsPassedOnByTheHost) {
    AppData::ApplicationData::CloseCurrent();
    StartHost();
    int seen = 0;
    auto subscription = AppData::ApplicationData::Current().DataChanged().Subscribe([&] { ++seen; });
    DataChangedSpy spy(Bus().Address());
    QDBusConnection other = QDBusConnection::connectToBus(Bus().Address(), "other-process");
    const QString host = other.interface()->serviceOwner(TaskHostProtocol::Service).value();
    // The origin in the message differs from this process, so the change is treated as somebody
    // else's and is reported to the subscriber here.
    auto send = [&](const QString& id) {
        QDBusMessage signal =
            QDBusMessage::createSignal(AppData::DataChangedRelay::kPath, AppData::DataChangedRelay::kInterface,
                                       AppData::DataChangedRelay::kSignal);
        signal << QStringLiteral("another-process") << id;
        ASSERT_TRUE(other.send(signal));
    };
    // Keeps the order of arrival, so the comparison below checks order and number together.
    auto fromHost = [&] {
        std::vector<QString> ids;
        for (const auto& c : spy.copies)
            if (c.sender == host) ids.push_back(c.id);
        return ids;
    };
    send("change-1");
    ASSERT_TRUE(WaitUntil([&] { return fromHost().size() >= 1; }));
    // Sent after the first copy was seen. If the host passed on its own copies, "change-1" would
    // turn up again by the time the second one arrives.
    send("change-2");
    ASSERT_TRUE(WaitUntil([&] { return fromHost().size() >= 2; }));
    // One copy each, with the sender's origin and id: the host does not pass its own copies on.
    EXPECT_EQ(fromHost(), (std::vector<QString>{"change-1", "change-2"}));
    for (const auto& c : spy.copies) EXPECT_EQ(c.origin, "another-process");
    // This process heard the other's change.
    ASSERT_TRUE(WaitUntil([&] { return seen >= 2; }));
    QDBusConnection::disconnectFromBus("other-process");
    subscription.Reset();
    AppData::ApplicationData::CloseCurrent();
}
