// The refreshes of a source's files against that source's request road: they
// wait for each other, never take the same lock twice on one road, and take
// the refresh lock before a provider lock.
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

#include "core/Threading/SafeSemaphore.h"
#include "data/Settings.h"
#include "imaging/helpers/CacheHelper.h"
#include "imaging/providers/ProviderLock.h"
#include "platform/Clock.h"
#include "platform/WaitFor.h"
#include "tests/imaging/PersonalizationTestSupport.h"
#include "tests/support/LockChild.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Core::Threading::SafeSemaphore;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Imaging::Helpers::CacheHelper;
using Imaging::Providers::ProviderLock;
using Platform::WaitFor;

// Pictures are stored for the old size and refreshed to the new one. The two must differ, or a
// size refresh would have nothing to refit.
const QSizeF kOld(1920, 1080);
const QSizeF kNew(2560, 1440);
// Has to match the suite and name of the test at the end, including the DISABLED_ part that keeps
// it out of ordinary runs. Renaming one without the other leaves RoadElsewhere without its helper.
const char* const kRoadCase = "ProviderLockChild.DISABLED_Road";

// A file that cannot be opened reads as empty. The tests compare against text that is not empty,
// so a missing file fails them.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The word "road" marks the file as the road's work, since the fake pictures write the file's own
// name into it. Truncating leaves nothing of an earlier, longer content.
void WriteRoadFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("road");
}

// The pause between two tries of a lock. Only a waiter that found the lock
// taken pauses: the first pause gives the holder its turn, and every pause
// returns at once, so a lock never given back runs out its time-out at once.
class HolderTurn final : public Platform::IDelay {
public:
    explicit HolderTurn(std::function<void()> turn = nullptr) : turn_(std::move(turn)) {}
    QCoro::Task<> Wait(std::chrono::milliseconds) override {
        ++pauses;
        // The turn is taken out of the member before it is called, so it runs once even if its own
        // work should pause on a lock and come back here.
        if (auto turn = std::exchange(turn_, nullptr)) turn();
        co_return;
    }
    // Lets a test prove that the refresh really met a taken lock and tried again.
    int pauses = 0;

private:
    std::function<void()> turn_;
};

// A request road that holds a source's lock while it writes that source's files.
class Road {
public:
    virtual ~Road() = default;
    virtual void Write(const QString& path) = 0;
    virtual void Release() = 0;
};

// The road of another process: this test program running the helper case below.
class RoadElsewhere final : public Road {
public:
    RoadElsewhere(const QString& lockName, const QString& file)
        : child_(QString::fromLatin1(kRoadCase), {{QStringLiteral("BRIGHTMERE_TEST_LOCK_NAME"), lockName},
                                                  {QStringLiteral("BRIGHTMERE_TEST_ROAD_FILE"), file}}) {
        // The child answers only after trying to take the lock, so waiting for "HELD" here makes
        // sure the lock is taken before the test starts its refresh.
        EXPECT_EQ(child_.Answer(), "HELD");
    }
    // The path is ignored because the child received its file through the environment when it was
    // started. Callers must pass the same path to both, as the wait test does.
    void Write(const QString&) override {
        child_.Tell("write");
        EXPECT_EQ(child_.Answer(), "WRITTEN");
    }
    void Release() override {
        // Waiting for the answer matters: the refresh tries the lock again as soon as the turn
        // ends, and by then the other process must have given it back.
        child_.Tell("release");
        EXPECT_EQ(child_.Answer(), "RELEASED");
    }

private:
    LockChild child_;
};

// A road of this process, as a hold of the lock.
class RoadHere final : public Road {
public:
    explicit RoadHere(const QString& lockName) : semaphore_(lockName) {
        // A time-out of zero takes the lock now or not at all. Nobody else should hold it at this
        // point, so an empty hold points to a lock left over from elsewhere.
        hold_ = WaitFor(semaphore_.AcquireAsync(0));
        EXPECT_TRUE(hold_);
    }
    void Write(const QString& path) override { WriteRoadFile(path); }
    void Release() override { hold_.Release(); }

private:
    // Declared before the hold, and so destroyed after it: a hold that was not released by hand
    // ends while its semaphore still exists.
    SafeSemaphore semaphore_;
    SafeSemaphore::Hold hold_;
};

// The entries of work on a picture's files.
QStringList FileWork() {
    // Entries of other kinds, such as "dispose" or "provider", are left out, so a refresh may
    // create and dispose its provider while waiting without counting as work on files.
    QStringList out;
    for (const QString& e : Journal::Entries())
        for (const char* prefix : {"init ", "update ", "refresh ", "clean "})
            if (e.startsWith(QLatin1String(prefix))) out << e;
    return out;
}

// The name is asked of ProviderLock itself, so the tests contend for the very lock the providers
// use and follow along if its naming changes.
QString LockName(PictureType type) { return ProviderLock(type).Name(); }

class ProviderLockTest : public PersonalizationTest {
protected:
    void TearDown() override {
        // The flag and the delay are shared by the whole process. Both are put back before the
        // base fixture cleans up, so its work is neither noted nor run with the instant pauses.
        FakePicture::noteUnlockedWrites = false;
        Platform::Delay::Set(nullptr);
        PersonalizationTest::TearDown();
    }
};

// A picture of yesterday with its files, fitted for the size.
std::shared_ptr<FakePicture> Stored(PictureType type, const char* name, const QSizeF& size) {
    // Pictures of the archive need their own fake class; the other two kinds share the plain one.
    std::shared_ptr<FakePicture> p = type == PictureType::Bing
                                         ? std::make_shared<FakeBingPicture>(type, QString::fromLatin1(name))
                                         : std::make_shared<FakePicture>(type, QString::fromLatin1(name));
    // Starts a day ago and ends right now, so the picture's day is over by the time a refresh
    // looks at it.
    p->Start() = Platform::Clock::Now().addDays(-1);
    p->End() = p->Start().addDays(1);
    p->SetOptimalPictureSize(size);
    p->MakeFiles();
    return p;
}

// A coroutine of its own so that the provider lives in its frame until the awaited work is done. A
// plain lambda returning the task would destroy the provider first.
QCoro::Task<> ReuseLockscreenSpotlight() {
    FakeSpotlightProvider provider;
    co_await provider.UsePictureAsAsync(PersonalizationTarget::Lockscreen, PictureType::WindowsSpotlight);
}

// One refresh set against one road. The file must be one that this refresh rewrites for the
// arranged pictures, because the test reads it at the end to see who wrote last.
struct WaitCase {
    const char* name;
    bool roadElsewhere;
    PictureType source;
    std::function<void()> arrange;
    std::function<QCoro::Task<>()> refresh;
    const char* file; // the fitted file both write, in the local folder
};

// GoogleTest finds this by its name and prints the case's title in messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class RefreshWaitTest : public ProviderLockTest, public ::testing::WithParamInterface<WaitCase> {};

// The road takes the lock first, then the refresh starts, finds it taken and pauses. That pause
// runs the turn: the road writes its file, the test notes what the refresh has done so far, and
// the road lets go. The refresh then gets the lock and must rewrite the file. It all runs in a
// fixed order without sleeping.
TEST_P(RefreshWaitTest, TheRefreshWaitsForTheRoadThenRewritesTheFilesAfterIt) {
    const WaitCase& c = GetParam();
    c.arrange();
    // Arranging the pictures may leave entries of its own; from here on the journal belongs to the
    // refresh.
    Journal::Entries().clear();
    const QString file = Platform::Paths::LocalFolder() + u'/' + QString::fromLatin1(c.file);
    std::unique_ptr<Road> road;
    if (c.roadElsewhere) road = std::make_unique<RoadElsewhere>(LockName(c.source), file);
    else road = std::make_unique<RoadHere>(LockName(c.source));

    // Starts with a marker that fails the check below. If the refresh never pauses, the turn never
    // replaces it, and the test cannot pass by accident.
    QStringList workDuringRoad{QStringLiteral("the road never had its turn")};
    std::size_t desktopDuringRoad = 0;
    auto turn = std::make_shared<HolderTurn>([&] {
        road->Write(file);
        // Noted before the release, while the road still holds the lock, so anything found here
        // was done without waiting.
        workDuringRoad = FileWork();
        desktopDuringRoad = desktop->calls.size();
        road->Release();
    });
    Platform::Delay::Set(turn);
    FakePicture::noteUnlockedWrites = true;
    WaitFor(c.refresh());

    EXPECT_EQ(workDuringRoad, QStringList()) << "the refresh touched the files while the road held them";
    EXPECT_EQ(desktopDuringRoad, 0u);
    // Without this, a refresh that did nothing at all would satisfy the checks for absent work.
    EXPECT_FALSE(FileWork().isEmpty());
    EXPECT_EQ(Journal::With(QStringLiteral("unlocked ")), QStringList());
    // The road's file was rewritten whole by the refresh that came after it.
    EXPECT_EQ(Contents(file), QFileInfo(file).fileName().toUtf8());
}

// The rows cover all three sources and both kinds of road, because a lock that works between tasks
// of one process need not work between processes. In the file names ".b" belongs to the background
// and ".l" to the lock screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshWaitTest,
    ::testing::Values(
        WaitCase{"archive size refresh, road in another process", true, PictureType::Bing,
                 [] {
                     Data::Settings::BingSettingsContainer()->SetCurrentImage(Stored(PictureType::Bing, "a.jpg", kOld));
                     Data::Settings::BackgroundSettingsContainer()->SetCurrentImage(
                         Stored(PictureType::Bing, "a.jpg", kOld));
                 },
                 [] { return RefreshBing(kNew); }, "Bing/a.b.jpg"},
        WaitCase{
            "archive size refresh, road in this process", false, PictureType::Bing,
            [] { Data::Settings::BingSettingsContainer()->SetCurrentImage(Stored(PictureType::Bing, "a.jpg", kOld)); },
            [] { return RefreshBing(kNew); }, "Bing/a.l.jpg"},
        WaitCase{"local size refresh, road in another process", true, PictureType::Local,
                 [] {
                     // A local picture is kept by the target that shows it, so it is stored in the
                     // background's settings and not in those of a source.
                     Data::Settings::BackgroundSettingsContainer()->SetCurrentLocalImage(
                         Stored(PictureType::Local, "mine.jpg", kOld));
                 },
                 [] { return Imaging::Providers::LocalPictureProvider::UpdateLocalCacheAsync(kNew); },
                 "LocalPic/mine.b.jpg"},
        WaitCase{"re-use of the lock screen's picture, road in this process", false, PictureType::WindowsSpotlight,
                 [] {
                     Data::Settings::LockscreenSettingsContainer()->SetCurrentImage(
                         Stored(PictureType::WindowsSpotlight, "s.jpg", kOld));
                 },
                 [] { return ReuseLockscreenSpotlight(); }, "WinSpotlight/s.l.jpg"},
        WaitCase{"refresh of the stored pictures, road in another process", true, PictureType::Bing,
                 [] {
                     Data::Settings::BingSettingsContainer()->SetCurrentImage(
                         Stored(PictureType::Bing, "bing.jpg", kOld));
                 },
                 [] { return CacheHelper::UpdateAppLocalCacheIfNeededAsync(); }, "Bing/bing.b.jpg"},
        WaitCase{"display-size refresh, Spotlight road in another process", true, PictureType::WindowsSpotlight,
                 [] {
                     // Stored at 1280 x 720 because this row refreshes to kOld; a picture already
                     // fitted for that size would leave the refresh nothing to do.
                     Data::Settings::WinSpotlightSettingsContainer()->SetCurrentImage(
                         Stored(PictureType::WindowsSpotlight, "s.jpg", QSizeF(1280, 720)));
                 },
                 [] { return CacheHelper::UpdateOptimalSizeAsync(kOld); }, "WinSpotlight/s.b.jpg"}));

// The desktop list is compared in order, so it also fixes which target is handed its picture
// first. An empty lockedFile skips the lock check; it must not be null, since its first character
// is read.
struct RoadCase {
    const char* name;
    std::function<void()> arrange;
    std::function<QCoro::Task<>()> refresh;
    QStringList desktop;    // what the desktop was handed
    const char* lockedFile; // a picture whose files must be written under the lock, if any
};

void PrintTo(const RoadCase& c, std::ostream* out) { *out << c.name; }

class DailyRoadTest : public ProviderLockTest, public ::testing::WithParamInterface<RoadCase> {};

// The daily picture comes through the source's road: the refresh must not hold
// the lock then, or the road would wait out its time-out on it.
TEST_P(DailyRoadTest, TheRoadCalledFromTheRefreshFindsItsLockFree) {
    const RoadCase& c = GetParam();
    c.arrange();
    Journal::Entries().clear();
    // Makes the fakes note a write made without the lock as an "unlocked" entry, which the check
    // at the end searches for.
    FakePicture::noteUnlockedWrites = true;
    WaitFor(c.refresh());
    EXPECT_EQ(Journal::With(QStringLiteral("road ")), QStringList());
    EXPECT_EQ(DesktopCalls(), c.desktop);
    if (*c.lockedFile) {
        // Shows first that the picture was updated at all. Only then does the absence of an
        // "unlocked" entry say something about the lock.
        EXPECT_FALSE(Journal::With(QStringLiteral("update ") + QString::fromLatin1(c.lockedFile)).isEmpty());
        EXPECT_EQ(Journal::With(QStringLiteral("unlocked ") + QString::fromLatin1(c.lockedFile)), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRoadTest,
    ::testing::Values(
        RoadCase{"both targets take the archive's daily picture",
                 [] {
                     Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Bing);
                     Data::Settings::LockscreenSettingsContainer()->SetSelectedOption(PictureSourceOption::OneBing);
                     // The scripted picture is what the road will deliver. It is already fitted
                     // for the new size, so the row is about fetching it and handing it over.
                     ProviderScript::Get().current[PictureType::Bing] = Stored(PictureType::Bing, "today.jpg", kNew);
                 },
                 [] { return RefreshBing(kNew); },
                 {QStringLiteral("background today.b.jpg"), QStringLiteral("lockscreen today.l.jpg")},
                 ""},
        RoadCase{"the desktop takes Spotlight's daily picture, then the lock screen is refitted",
                 [] {
                     Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(
                         PictureSourceOption::WindowsSpotlight);
                     // The lock screen keeps an older picture at the old size, so after the
                     // desktop has its daily one the refresh still has to refit l.jpg, this time
                     // under the lock.
                     Data::Settings::LockscreenSettingsContainer()->SetCurrentImage(
                         Stored(PictureType::WindowsSpotlight, "l.jpg", kOld));
                     ProviderScript::Get().current[PictureType::WindowsSpotlight] =
                         Stored(PictureType::WindowsSpotlight, "today.jpg", kNew);
                 },
                 [] { return RefreshSpotlight(kNew); },
                 {QStringLiteral("background today.b.jpg"), QStringLiteral("lockscreen l.l.jpg")},
                 "l.jpg"}));

struct OrderCase {
    const char* name;
    std::function<QCoro::Task<>()> refresh;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class LockOrderTest : public ProviderLockTest, public ::testing::WithParamInterface<OrderCase> {};

// Another party takes the two locks in their order, refresh lock first. While
// the refresh waits for the refresh lock it must hold no provider lock: taken
// the other way round, the party's bounded take of the provider lock fails
// where the unbounded one of a real party would never return.
TEST_P(LockOrderTest, TheRefreshLockComesBeforeTheProviderLock) {
    // The party holds the refresh lock before the refresh starts. When the refresh pauses on it,
    // the turn tries the provider lock: getting it proves that the refresh holds none, and failing
    // to get it reveals the reversed order.
    const OrderCase& c = GetParam();
    Data::Settings::BingSettingsContainer()->SetCurrentImage(Stored(PictureType::Bing, "bing.jpg", kOld));
    Data::Settings::BackgroundSettingsContainer()->SetCurrentImage(Stored(PictureType::Bing, "bing.jpg", kOld));
    // The background follows the archive, so both refreshes have a stored picture and a target to
    // deal with.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::OneBing);
    Journal::Entries().clear();

    SafeSemaphore refreshLock(QString::fromLatin1(CacheHelper::RefreshLockName));
    SafeSemaphore providerLock(LockName(PictureType::Bing));
    // Taken before the refresh starts, so the refresh is certain to find it busy and to pause.
    auto refreshHold = WaitFor(refreshLock.AcquireAsync(0));
    ASSERT_TRUE(refreshHold);
    bool providerTaken = false;
    QStringList workWhileWaiting{QStringLiteral("the refresh never waited")};
    auto turn = std::make_shared<HolderTurn>([&] {
        // A time-out of zero keeps a wrong order from hanging the test: the hold comes back empty
        // and providerTaken stays false.
        auto providerHold = WaitFor(providerLock.AcquireAsync(0));
        providerTaken = static_cast<bool>(providerHold);
        workWhileWaiting = FileWork();
        providerHold.Release();
        // Given back last, after the provider lock, so both are free when the refresh tries again
        // and it can finish.
        refreshHold.Release();
    });
    Platform::Delay::Set(turn);
    WaitFor(c.refresh());
    EXPECT_TRUE(providerTaken) << "the refresh held the provider lock while it waited for the refresh lock";
    EXPECT_EQ(workWhileWaiting, QStringList());
    // The refresh must do its work once both locks are free, not merely give up politely.
    EXPECT_FALSE(FileWork().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LockOrderTest,
                         ::testing::Values(OrderCase{"display-size refresh",
                                                     [] { return CacheHelper::UpdateOptimalSizeAsync(kNew); }},
                                           OrderCase{"refresh of the stored pictures",
                                                     [] { return CacheHelper::UpdateAppLocalCacheIfNeededAsync(); }}));

// The road keeps the lock for the whole test, so the refresh runs out of time. The exception must
// reach the caller, and files, desktop and stored size must all be as before.
TEST_F(ProviderLockTest, ASizeRefreshThatCannotHaveTheLockFailsAndTouchesNothing) {
    auto* source = Data::Settings::BingSettingsContainer();
    const auto stored = Stored(PictureType::Bing, "a.jpg", kOld);
    source->SetCurrentImage(stored);
    Data::Settings::BackgroundSettingsContainer()->SetCurrentImage(Stored(PictureType::Bing, "a.jpg", kOld));
    const QString file = stored->Folder() + QStringLiteral("/a.b.jpg");
    RoadHere road(LockName(PictureType::Bing));
    road.Write(file);
    Journal::Entries().clear();
    // Has no turn to give, so the lock is never released. As its pauses return at once, the
    // time-out is used up without real waiting.
    auto pauses = std::make_shared<HolderTurn>();
    Platform::Delay::Set(pauses);

    try {
        WaitFor(CacheHelper::UpdateOptimalSizeAsync(kNew));
        ADD_FAILURE() << "the refresh succeeded without its lock";
    } catch (const Platform::TimeoutException& e) {
        // The message must name the lock, which tells a reader of a report which source was
        // blocked.
        EXPECT_TRUE(e.Message().contains(LockName(PictureType::Bing))) << e.what();
    }
    EXPECT_GT(pauses->pauses, 0);
    EXPECT_EQ(FileWork(), QStringList());
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_EQ(Contents(file), "road");
    // The new size must not be stored when the files were not refitted, or a later refresh would
    // find the size already right and leave the old files.
    EXPECT_EQ(dynamic_cast<Imaging::Pictures::PictureBase&>(*source->CurrentImage()).OptimalPictureSize(), kOld);
    // The provider is still disposed, and the later ones do not run.
    EXPECT_TRUE(Journal::Entries().contains(QStringLiteral("dispose bing")));
    EXPECT_EQ(Journal::With(QStringLiteral("provider spotlight")), QStringList());
}

// One blocked step of the refresh of the stored pictures: the lock that is held, the code and
// cache name its report must carry, and the announcements of the two steps that get through.
struct StepCase {
    const char* name;
    PictureType held;
    const char* code;
    const char* cache;
    QStringList announced; // by the steps that still ran
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class StepTimeoutTest : public ProviderLockTest, public ::testing::WithParamInterface<StepCase> {};

// Unlike the size refresh above, this one does not throw when a lock cannot be had. It reports the
// step and goes on, so one blocked source does not hold up the others.
TEST_P(StepTimeoutTest, AStepThatCannotHaveItsLockIsReportedAndTheNextStillRun) {
    const StepCase& c = GetParam();
    Data::Settings::BingSettingsContainer()->SetCurrentImage(Stored(PictureType::Bing, "bing.jpg", kOld));
    Data::Settings::WinSpotlightSettingsContainer()->SetCurrentImage(
        Stored(PictureType::WindowsSpotlight, "spot.jpg", kOld));
    // With the background on Photo and a local picture stored, all three sources have something to
    // refresh, and each held lock blocks exactly one of them.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::Photo);
    Data::Settings::BackgroundSettingsContainer()->SetCurrentLocalImage(Stored(PictureType::Local, "mine.jpg", kOld));
    announcements.clear();
    Journal::Entries().clear();
    RoadHere road(LockName(c.held));
    Platform::Delay::Set(std::make_shared<HolderTurn>());

    WaitFor(CacheHelper::UpdateAppLocalCacheIfNeededAsync());
    Platform::Delay::Set(nullptr); // the reports travel on real time
    EXPECT_EQ(announcements, c.announced);
    const auto sent = SentReports();
    // Exactly one report is expected, for the blocked step. An ASSERT, because the lines below
    // read the first element.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("Code"), c.code);
    EXPECT_EQ(sent[0].at("Cache"), c.cache);
    EXPECT_NE(sent[0].at("exception.message").find(LockName(c.held).toStdString()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepTimeoutTest,
                         ::testing::Values(StepCase{"archive",
                                                    PictureType::Bing,
                                                    "CAC001",
                                                    "BingCurrentImage",
                                                    {QStringLiteral("500 spot.jpg"), QStringLiteral("0 mine.jpg")}},
                                           StepCase{"spotlight",
                                                    PictureType::WindowsSpotlight,
                                                    "CAC002",
                                                    "WinSpotlightCurrentImage",
                                                    {QStringLiteral("500 bing.jpg"), QStringLiteral("0 mine.jpg")}},
                                           StepCase{"local folders",
                                                    PictureType::Local,
                                                    "CAC005",
                                                    "BackgroundCurrentLocalImage",
                                                    {QStringLiteral("500 bing.jpg"), QStringLiteral("500 spot.jpg")}}));

} // namespace

// The other process's road; run only by RoadElsewhere. It takes the lock at
// once, writes "road" into its file when told "write", and gives the lock back
// when told "release".
TEST(ProviderLockChild, DISABLED_Road) {
    const QString name = qEnvironmentVariable("BRIGHTMERE_TEST_LOCK_NAME");
    // Someone may run the disabled tests on purpose; without a lock name there is no parent to
    // talk to, so the case is skipped.
    if (name.isEmpty()) GTEST_SKIP() << "only run as the helper of another test";
    SafeSemaphore road(name);
    // The parent reads this line and expects "HELD", so "BUSY" fails its check at once. std::endl
    // flushes, which is needed because the parent waits for the line while this process goes on to
    // read.
    std::cout << "LOCK:" << (WaitFor(road.WaitOneAsync(0)) ? "HELD" : "BUSY") << std::endl;
    std::string line;
    // The loop also ends when the input closes, so the lock is given back if the parent goes away
    // without saying "release".
    while (std::getline(std::cin, line) && line != "release") {
        if (line == "write") {
            WriteRoadFile(qEnvironmentVariable("BRIGHTMERE_TEST_ROAD_FILE"));
            std::cout << "LOCK:WRITTEN" << std::endl;
        }
    }
    road.Release();
    // Written after the release, since the parent takes this line as the sign that the lock is
    // free.
    std::cout << "LOCK:RELEASED" << std::endl;
}
