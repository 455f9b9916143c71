/*
 * Runs the picture providers over pictures placed in the settings and checks which of them are
 * refitted, cleaned up or applied again. A test stores pictures, lets a refresh or a reapply
 * finish through WaitFor, then reads what the fakes left behind: journal lines picked by prefix,
 * the desktop's calls and the sizes held in the settings. The journal is shared and keeps growing,
 * so a test that checks two refreshes clears it in between.
 */
#include <gtest/gtest.h>

#include "data/Settings.h"
#include "platform/Clock.h"
#include "platform/WaitFor.h"
#include "tests/imaging/PersonalizationTestSupport.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Platform::WaitFor;

const QSizeF kOld(1920, 1080);
const QSizeF kNew(2560, 1440);

class ProviderRefreshTest : public PersonalizationTest {
protected:
    // The end is worked out from the start, so the start must be set first. With daysOld 8 the
    // picture began eight days ago and ended seven days ago; with 0 it runs until this time
    // tomorrow.
    std::shared_ptr<FakePicture> Stored(PictureType type, const QString& name, int daysOld, const QSizeF& size) {
        auto p = Picture(type, name);
        p->Start() = Platform::Clock::Now().addDays(-daysOld);
        p->End() = p->Start().addDays(1);
        p->SetOptimalPictureSize(size);
        p->MakeFiles();
        return p;
    }
    // Casting to a reference makes a picture that is no PictureBase throw std::bad_cast instead of
    // yielding null. The pointer itself must not be null, because it is dereferenced first.
    static QSizeF SizeOf(const std::shared_ptr<Data::Pictures::IPicture>& p) {
        return dynamic_cast<Imaging::Pictures::PictureBase&>(*p).OptimalPictureSize();
    }
};

TEST_F(ProviderRefreshTest, ASpotlightPictureOfAnotherSizeIsRefittedStoredAndCleaned) {
    auto* source = Data::Settings::WinSpotlightSettingsContainer();
    source->SetCurrentImage(Stored(PictureType::WindowsSpotlight, QStringLiteral("s.jpg"), 0, kNew));
    WaitFor(RefreshSpotlight(kNew));
    EXPECT_TRUE(Journal::With(QStringLiteral("init ")).isEmpty());
    EXPECT_TRUE(Journal::With(QStringLiteral("clean ")).isEmpty());

    source->SetCurrentImage(Stored(PictureType::WindowsSpotlight, QStringLiteral("s.jpg"), 0, kOld));
    Journal::Entries().clear();
    WaitFor(RefreshSpotlight(kNew));
    // Joining the two filtered lists pins exactly one init and one clean line, but not which of
    // them was written first.
    EXPECT_EQ(Journal::With(QStringLiteral("init ")) + Journal::With(QStringLiteral("clean ")),
              (QStringList{QStringLiteral("init s.jpg 100 at 2560x1440"), QStringLiteral("clean spotlight")}));
    EXPECT_EQ(SizeOf(source->CurrentImage()), kNew);
}

TEST_F(ProviderRefreshTest, OfflineTheSourcesPictureKeepsItsSizeAndItsFiles) {
    auto* source = Data::Settings::BingSettingsContainer();
    auto stored = Stored(PictureType::Bing, QStringLiteral("b.jpg"), 1, kOld);
    // The flag is cleared after Stored has called MakeFiles, so b.jpg exists before the refresh
    // and the last check can tell whether it survived.
    stored->canMakeFiles = false;
    source->SetCurrentImage(stored);
    WaitFor(RefreshBing(kNew));
    EXPECT_EQ(Journal::With(QStringLiteral("init ")), QStringList{QStringLiteral("init b.jpg 100 at 2560x1440")});
    EXPECT_TRUE(Journal::With(QStringLiteral("clean ")).isEmpty());
    EXPECT_EQ(SizeOf(source->CurrentImage()), kOld);
    EXPECT_TRUE(QFile::exists(stored->Folder() + QStringLiteral("/b.jpg")));
}

TEST_F(ProviderRefreshTest, ADesktopArchivePictureOlderThanAWeekIsLeftAlone) {
    auto* background = Data::Settings::BackgroundSettingsContainer();
    background->SetSelectedOption(PictureSourceOption::Bing);
    // Eight days is past the limit: the two-day-old pictures of RecentPicturesTest do get update
    // lines from the same refresh.
    background->SetCurrentImage(Stored(PictureType::Bing, QStringLiteral("old.jpg"), 8, kOld));
    WaitFor(RefreshBing(kNew));
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_TRUE(Journal::With(QStringLiteral("update ")).isEmpty());

    // With no current picture the daily picture is applied anew.
    background->SetCurrentImage(nullptr);
    ProviderScript::Get().current[PictureType::Bing] = Stored(PictureType::Bing, QStringLiteral("today.jpg"), 0, kNew);
    Journal::Entries().clear();
    WaitFor(RefreshBing(kNew));
    EXPECT_EQ(Journal::With(QStringLiteral("current ")), QStringList{QStringLiteral("current bing 0")});
    EXPECT_EQ(DesktopCalls(), QStringList{QStringLiteral("background today.b.jpg")});
}

// One row for both parameterised suites. sameFile decides whether the lock screen's picture bears
// the desktop's file name, and lockscreenUpdate holds the three digits expected in the lock
// screen's update line.
struct SharedCase {
    const char* name;
    bool sameFile;
    const char* lockscreenUpdate;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SharedCase; without it a failing case would be shown as raw bytes.
void PrintTo(const SharedCase& c, std::ostream* out) { *out << c.name; }

class RecentPicturesTest : public ProviderRefreshTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(RecentPicturesTest, TheLockScreenRefitsOnlyWhatTheDesktopDidNotShare) {
    const SharedCase& c = GetParam();
    Data::Settings::BackgroundSettingsContainer()->SetCurrentImage(
        Stored(PictureType::Bing, QStringLiteral("a.jpg"), 2, kOld));
    Data::Settings::LockscreenSettingsContainer()->SetCurrentImage(
        Stored(PictureType::Bing, c.sameFile ? QStringLiteral("a.jpg") : QStringLiteral("c.jpg"), 2, kOld));
    WaitFor(RefreshBing(kNew));
    const QString lock = c.sameFile ? QStringLiteral("a.jpg") : QStringLiteral("c.jpg");
    // The desktop's line must come first. In the shared case the list is a.jpg with 100 and then
    // a.jpg with 000, so a shared file still gets a second update line, only with other digits.
    EXPECT_EQ(
        Journal::With(QStringLiteral("update ")),
        (QStringList{QStringLiteral("update a.jpg 100 at 2560x1440"),
                     QStringLiteral("update %1 %2 at 2560x1440").arg(lock, QString::fromUtf8(c.lockscreenUpdate))}));
    EXPECT_EQ(SizeOf(Data::Settings::LockscreenSettingsContainer()->CurrentImage()), kNew);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecentPicturesTest,
                         ::testing::Values(SharedCase{"one file for both", true, "000"},
                                           SharedCase{"a file of its own", false, "100"}));

// A fixture of its own is needed because values are instantiated per fixture: on
// RecentPicturesTest this test would also run with the 100 row, and that one with the 101 row.
class LocalRefreshTest : public ProviderRefreshTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(LocalRefreshTest, BothTargetsLocalPicturesAreRefitted) {
    const SharedCase& c = GetParam();
    Data::Settings::BackgroundSettingsContainer()->SetCurrentLocalImage(
        Stored(PictureType::Local, QStringLiteral("mine.jpg"), 0, kOld));
    Data::Settings::LockscreenSettingsContainer()->SetCurrentLocalImage(
        Stored(PictureType::Local, c.sameFile ? QStringLiteral("mine.jpg") : QStringLiteral("other.jpg"), 0, kOld));
    WaitFor(Imaging::Providers::LocalPictureProvider::UpdateLocalCacheAsync(kNew));
    const QString lock = c.sameFile ? QStringLiteral("mine.jpg") : QStringLiteral("other.jpg");
    EXPECT_EQ(
        Journal::With(QStringLiteral("update ")),
        (QStringList{QStringLiteral("update mine.jpg 101 at 2560x1440"),
                     QStringLiteral("update %1 %2 at 2560x1440").arg(lock, QString::fromUtf8(c.lockscreenUpdate))}));
    // section keeps what stands before the first dot, so other.jpg gives other and the expected
    // call is "lockscreen other.l.jpg". Both targets are set again even when they share mine.jpg.
    EXPECT_EQ(DesktopCalls(), (QStringList{QStringLiteral("background mine.b.jpg"),
                                           QStringLiteral("lockscreen %1.l.jpg").arg(lock.section(u'.', 0, 0))}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalRefreshTest,
                         ::testing::Values(SharedCase{"one file for both", true, "000"},
                                           SharedCase{"a file of its own", false, "101"}));

TEST_F(ProviderRefreshTest, ATargetShowsItsPictureAgainOnlyWhenOfTheAskedKind) {
    Data::Settings::LockscreenSettingsContainer()->SetCurrentImage(
        Stored(PictureType::WindowsSpotlight, QStringLiteral("s.jpg"), 0, kOld));
    FakeLocalProvider local(PictureType::Local);
    // Neither call may do anything: the lock screen holds a Spotlight picture while Local is asked
    // for, and the second call names no target.
    WaitFor(local.UsePictureAsAsync(PersonalizationTarget::Lockscreen, PictureType::Local));
    WaitFor(local.UsePictureAsAsync(PersonalizationTarget::None, PictureType::WindowsSpotlight));
    EXPECT_TRUE(Journal::Entries().isEmpty());

    FakeSpotlightProvider spotlight;
    WaitFor(spotlight.UsePictureAsAsync(PersonalizationTarget::Lockscreen, PictureType::WindowsSpotlight));
    EXPECT_EQ(Journal::With(QStringLiteral("update ")), QStringList{QStringLiteral("update s.jpg 100 at 1920x1080")});
    EXPECT_EQ(DesktopCalls(), QStringList{QStringLiteral("lockscreen s.l.jpg")});
}

TEST_F(ProviderRefreshTest, AFailingPictureEndsTheRefresh) {
    auto failing = Stored(PictureType::WindowsSpotlight, QStringLiteral("s.jpg"), 0, kOld);
    failing->fails = true;
    Data::Settings::WinSpotlightSettingsContainer()->SetCurrentImage(failing);
    // This desktop picture is of the refreshed kind and at the old size, so it would be due for an
    // update; the missing update line shows that the exception ended the refresh first.
    Data::Settings::BackgroundSettingsContainer()->SetCurrentImage(
        Stored(PictureType::WindowsSpotlight, QStringLiteral("b.jpg"), 0, kOld));
    EXPECT_THROW(WaitFor(RefreshSpotlight(kNew)), Platform::IOException);
    EXPECT_TRUE(Journal::With(QStringLiteral("update ")).isEmpty());
}

} // namespace
