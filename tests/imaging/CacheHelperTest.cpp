/*
 * Runs CacheHelper against fake providers and pictures and checks three calls: reacting to a
 * changed display size, refreshing optimal sizes, and refreshing the cached current pictures.
 * Fakes write text entries to the shared Journal, and the tests compare those entries, the
 * announcements and the stored settings with an expected order. The fixture swaps in its own
 * provider and display reader factories, so each test has to set up its settings first and clear
 * the logs before the call it measures. The last test replaces the provider factory again with one
 * that can be held open, to show that the two refreshes exclude each other.
 */
#include <QCoroTimer>
#include <gtest/gtest.h>

#include "data/Settings.h"
#include "data/Settings/SettingsContainerBase.h"
#include "imaging/helpers/CacheHelper.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "platform/WaitFor.h"
#include "tests/imaging/PersonalizationTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Imaging::Helpers::CacheHelper;
using Platform::WaitFor;

// A main display of a given size, counting how often it was read.
class FixedDisplay final : public Settings_HandlerNt::ISystemSettingsManager {
public:
    FixedDisplay(std::optional<QSizeF> size, int& reads) : size_(size), reads_(reads) {}
    std::optional<Settings_HandlerNt::DisplayInfo> GetMainDisplayInfo() override {
        ++reads_;
        if (!size_) return std::nullopt;
        return Settings_HandlerNt::DisplayInfo{*size_};
    }

private:
    std::optional<QSizeF> size_;
    // A reference, because the factory gives each reader away as a unique_ptr; the count has to
    // survive the reader and stay readable in the fixture.
    int& reads_;
};

class CacheHelperTest : public PersonalizationTest {
protected:
    void SetUp() override {
        PersonalizationTest::SetUp();
        // Each provider notes the display size stored when it is made.
        Imaging::Pictures::PictureLoader::SetProviderFactory(
            [](PictureType type, std::optional<PersonalizationTarget>) {
                // The size is looked up at the moment a provider is made, so the entry proves the
                // order: "2560x1440" means the new size was stored first, while "1920x1080" would
                // mean the provider came too early.
                Journal::Add(QStringLiteral("make %1 with display %2")
                                 .arg(TypeName(type), Size(Data::Settings::GeneralSettingsContainer()->DisplaySize())));
                return MakeFakeProvider(type);
            });
    }
    void TearDown() override {
        // The factory set by Display captures this fixture, so it has to go before the fixture is
        // destroyed.
        CacheHelper::SetDisplayReaderFactory(nullptr);
        PersonalizationTest::TearDown();
    }
    // Passing nullopt makes the reader answer without a display. Each call of the factory builds a
    // new reader, yet all of them count into the same field.
    void Display(std::optional<QSizeF> size) {
        CacheHelper::SetDisplayReaderFactory([this, size] { return std::make_unique<FixedDisplay>(size, reads); });
    }
    // Builds a picture whose period runs from now to one day ahead, so the present moment lies
    // inside it, and makes its files. Tests that need a refresh to find something usable start
    // from this.
    std::shared_ptr<FakePicture> Current(PictureType type, const QString& name) {
        auto p = Picture(type, name);
        p->Start() = Platform::Clock::Now();
        p->End() = p->Start().addDays(1);
        p->MakeFiles();
        return p;
    }
    int reads = 0;
};

TEST_F(CacheHelperTest, WithoutConsentTheDisplayIsNotEvenRead) {
    Data::Settings::GeneralSettingsContainer()->SetHasDynamicDisplayManagement(false);
    // A valid size is on offer, so a count of zero shows that the setting stopped the run before
    // the reader was asked.
    Display(QSizeF(2560, 1440));
    WaitFor(CacheHelper::DetectDisplaySizeChangeAsync());
    EXPECT_EQ(reads, 0);
    // The factory journals every provider it makes, so an empty journal also means that none was
    // made.
    EXPECT_TRUE(Journal::Entries().isEmpty());
}

// One answer of the display reader; the flag picks which half of the test's expectations applies.
struct DisplayCase {
    const char* name;
    std::optional<QSizeF> reported;
    bool refreshed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class DisplayChangeTest : public CacheHelperTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayChangeTest, OnlyANewRealSizeIsStoredAndRefreshed) {
    const DisplayCase& c = GetParam();
    auto* general = Data::Settings::GeneralSettingsContainer();
    general->SetHasDynamicDisplayManagement(true);
    general->SetDisplaySize(QSizeF(1920, 1080));
    // The archive's size for the new display is stored already: only Spotlight's is written.
    Data::Settings::BingSettingsContainer()->SetOptimalPictureSize(
        Imaging::Helpers::PictureProviderSettingsHelper::GetBingFormatFromKey(
            Data::Settings::BingSettingsContainer()->PictureQualityLevelKey(), c.reported.value_or(QSizeF(1, 1)))
            .Size());
    // Declared before the subscription, whose lambda appends to it by reference; locals are
    // destroyed in reverse order, so the list outlives the handle. Subscribing after the archive's
    // size was set keeps that setup write out of the count.
    QStringList sizeWrites;
    auto subscription = Data::Containers::SettingsContainerBase::SnapshotSent().Subscribe(
        [&](const QString& name, const Core::StringProperties&, const Core::Metrics&) {
            if (name.startsWith(QLatin1String("SetOptimalImgSize."))) sizeWrites << name;
        });
    Display(c.reported);
    WaitFor(CacheHelper::DetectDisplaySizeChangeAsync());
    // Rejected answers cost one read too: the size has to be read before it can be judged.
    EXPECT_EQ(reads, 1);
    if (!c.refreshed) {
        // A rejected size leaves the stored one as it was and makes no provider, so neither
        // refresh starts.
        EXPECT_EQ(general->DisplaySize(), QSizeF(1920, 1080));
        EXPECT_TRUE(Journal::Entries().isEmpty());
        return;
    }
    EXPECT_EQ(general->DisplaySize(), *c.reported);
    // Stored before any provider runs, and the providers in their order.
    EXPECT_EQ(Journal::With(QStringLiteral("make ")),
              (QStringList{QStringLiteral("make bing with display 2560x1440"),
                           QStringLiteral("make spotlight with display 2560x1440")}));
    EXPECT_EQ(Data::Settings::WinSpotlightSettingsContainer()->OptimalPictureSize(),
              Imaging::Providers::WinSpotlightPictureProvider::GetOptimalSize(*c.reported));
    EXPECT_EQ(sizeWrites.size(), 1);
    // value(0) gives an empty string for an empty list, so a missing write fails the check instead
    // of indexing out of range.
    EXPECT_TRUE(sizeWrites.value(0).startsWith(QLatin1String("SetOptimalImgSize.")) &&
                !sizeWrites.value(0).contains(QLatin1String("Bing")))
        << sizeWrites.join(u',').toStdString();
}

// "same size" repeats the 1920x1080 stored by the test. The last two cases spoil one side each,
// 2560x0 and -5x1440, so a single side that is not positive is enough to reject the size.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayChangeTest,
                         ::testing::Values(DisplayCase{"larger display", QSizeF(2560, 1440), true},
                                           DisplayCase{"same size", QSizeF(1920, 1080), false},
                                           DisplayCase{"no answer", std::nullopt, false},
                                           DisplayCase{"zero height", QSizeF(2560, 0), false},
                                           DisplayCase{"negative width", QSizeF(-5, 1440), false}));

TEST_F(CacheHelperTest, TheThreeRefreshesRunInOrderEvenWithoutAChange) {
    const QSizeF display = Data::Settings::GeneralSettingsContainer()->DisplaySize();
    Data::Settings::BingSettingsContainer()->SetOptimalPictureSize(
        Imaging::Helpers::PictureProviderSettingsHelper::GetBingFormatFromKey(
            Data::Settings::BingSettingsContainer()->PictureQualityLevelKey())
            .Size());
    // With both online sizes stored beforehand for this display, the steps seen below can't be the
    // result of a size change.
    Data::Settings::WinSpotlightSettingsContainer()->SetOptimalPictureSize(
        Imaging::Providers::WinSpotlightPictureProvider::GetOptimalSize(display));
    auto local = Current(PictureType::Local, QStringLiteral("mine.jpg"));
    Data::Settings::BackgroundSettingsContainer()->SetCurrentLocalImage(local);
    Journal::Entries().clear();

    WaitFor(CacheHelper::UpdateOptimalSizeAsync(display));
    // Keeps the entries that mark a step and cuts each to its first two words, so any further
    // detail in an entry doesn't affect the comparison.
    QStringList steps;
    for (const QString& e : Journal::Entries())
        if (e.startsWith(QLatin1String("provider ")) || e.startsWith(QLatin1String("dispose ")) ||
            e.startsWith(QLatin1String("update ")))
            steps << e.section(u' ', 0, 1);
    // Each provider is disposed before the next one is made, and the user's own picture is updated
    // last, with no provider entry of its own.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("provider bing"), QStringLiteral("dispose bing"),
                                  QStringLiteral("provider spotlight"), QStringLiteral("dispose spotlight"),
                                  QStringLiteral("update mine.jpg")}));
}

TEST_F(CacheHelperTest, AFailingRefreshEndsTheRunAndItsProviderIsStillDisposed) {
    auto failing = Current(PictureType::Bing, QStringLiteral("b.jpg"));
    failing->fails = true;
    // A stored size of 1x1 differs from what a 1920x1080 display needs, so the refresh has work to
    // do and reaches the failure.
    failing->SetOptimalPictureSize(QSizeF(1, 1));
    Data::Settings::BingSettingsContainer()->SetCurrentImage(failing);
    // Here the exception travels through the awaited task to the caller, unlike in
    // UpdateAppLocalCacheIfNeededAsync, which reports a failing step and goes on.
    EXPECT_THROW(WaitFor(CacheHelper::UpdateOptimalSizeAsync(QSizeF(1920, 1080))), Platform::IOException);
    EXPECT_TRUE(Journal::Entries().contains(QStringLiteral("dispose bing")));
    EXPECT_TRUE(Journal::With(QStringLiteral("provider spotlight")).isEmpty());
}

TEST_F(CacheHelperTest, TheCurrentPicturesAreAnnouncedInTheirOrder) {
    auto* background = Data::Settings::BackgroundSettingsContainer();
    auto* lockscreen = Data::Settings::LockscreenSettingsContainer();
    background->SetSelectedOption(PictureSourceOption::Bing);
    lockscreen->SetSelectedOption(PictureSourceOption::WindowsSpotlight);
    Data::Settings::BingSettingsContainer()->SetCurrentImage(Current(PictureType::Bing, QStringLiteral("bing.jpg")));
    Data::Settings::WinSpotlightSettingsContainer()->SetCurrentImage(
        Current(PictureType::WindowsSpotlight, QStringLiteral("spot.jpg")));
    // Different file names for the sources' own pictures and the targets' pictures let the
    // announcements show which container each one came from.
    background->SetCurrentImage(Current(PictureType::Bing, QStringLiteral("desk.jpg")));
    lockscreen->SetCurrentImage(Current(PictureType::WindowsSpotlight, QStringLiteral("lock.jpg")));
    // Not shown by their targets' options: refreshed by no step.
    background->SetCurrentLocalImage(Current(PictureType::Local, QStringLiteral("l1.jpg")));
    lockscreen->SetCurrentLocalImage(Current(PictureType::Local, QStringLiteral("l2.jpg")));
    announcements.clear();
    Journal::Entries().clear();

    WaitFor(CacheHelper::UpdateAppLocalCacheIfNeededAsync());
    // Archive first, then desktop, Spotlight and lock screen. The sources' own pictures are
    // announced with 500, the desktop's with 0 and the lock screen's with 2.
    EXPECT_EQ(announcements, (QStringList{QStringLiteral("500 bing.jpg"), QStringLiteral("0 desk.jpg"),
                                          QStringLiteral("500 spot.jpg"), QStringLiteral("2 lock.jpg")}));
    // The targets' pictures, desk.jpg and lock.jpg, are announced without a "refresh" entry.
    EXPECT_EQ(Journal::With(QStringLiteral("refresh ")),
              (QStringList{QStringLiteral("refresh bing.jpg"), QStringLiteral("refresh spot.jpg")}));
    // Refreshing the cache must not hand a wallpaper to the desktop.
    EXPECT_TRUE(desktop->calls.empty());
}

// Pairs a source option with the file name expected to be announced for both targets.
struct OptionCase {
    const char* name;
    PictureSourceOption option;
    const char* refreshed;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class TargetStepTest : public CacheHelperTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(TargetStepTest, ATargetsPicturesAreRefreshedAsItsOptionSays) {
    const OptionCase& c = GetParam();
    // The casts give both containers one common pointer type, without which the type of the braced
    // list could not be deduced.
    for (auto* target :
         {static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::BackgroundSettingsContainer()),
          static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::LockscreenSettingsContainer())}) {
        target->SetSelectedOption(c.option);
        // The online picture is of type Bing in every case, the Spotlight one included, so the
        // result depends on the target's option and not on the picture's type.
        target->SetCurrentImage(Current(PictureType::Bing, QStringLiteral("online.jpg")));
        target->SetCurrentLocalImage(Current(PictureType::Local, QStringLiteral("local.jpg")));
    }
    announcements.clear();
    WaitFor(CacheHelper::UpdateAppLocalCacheIfNeededAsync());
    QStringList expected;
    // Tests the name's first character: a name without characters adds nothing, and the run must
    // then announce nothing. Otherwise the desktop's entry comes before the lock screen's.
    if (*c.refreshed)
        expected << QStringLiteral("0 %1").arg(QString::fromUtf8(c.refreshed))
                 << QStringLiteral("2 %1").arg(QString::fromUtf8(c.refreshed));
    EXPECT_EQ(announcements, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetStepTest,
    ::testing::Values(OptionCase{"one archive picture", PictureSourceOption::OneBing, "online.jpg"},
                      OptionCase{"one spotlight picture", PictureSourceOption::OneWindowsSpotlight, "online.jpg"},
                      OptionCase{"photo", PictureSourceOption::Photo, "local.jpg"},
                      OptionCase{"slideshow", PictureSourceOption::Slideshow, "local.jpg"},
                      OptionCase{"the system's", PictureSourceOption::System, ""}));

TEST_F(CacheHelperTest, AFailingStepIsReportedAndTheNextStillRun) {
    auto failing = Current(PictureType::Bing, QStringLiteral("bing.jpg"));
    failing->fails = true;
    Data::Settings::BingSettingsContainer()->SetCurrentImage(failing);
    Data::Settings::WinSpotlightSettingsContainer()->SetCurrentImage(
        Current(PictureType::WindowsSpotlight, QStringLiteral("spot.jpg")));
    announcements.clear();
    WaitFor(CacheHelper::UpdateAppLocalCacheIfNeededAsync());
    EXPECT_EQ(announcements, QStringList{QStringLiteral("500 spot.jpg")});
    const auto sent = SentReports();
    // Stops the test here if the count is wrong, since the next lines index the first report.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("Code"), "CAC001");
    EXPECT_EQ(sent[0].at("Cache"), "BingCurrentImage");
}

// Holds the archive refresh until released.
bool g_hold = false;
bool g_released = false;

class HoldingBingProvider final : public FakeProvider<Imaging::Providers::BingPictureProvider> {
public:
    HoldingBingProvider() : FakeProvider(Type::Bing) {}
    // Each sleep suspends the coroutine and returns to the event loop, so the test body can go on
    // while this refresh is still open. The two entries mark its start and end.
    QCoro::Task<> UpdateLocalCacheAsync(QSizeF) override {
        Journal::Add(QStringLiteral("size refresh begins"));
        while (g_hold && !g_released) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        Journal::Add(QStringLiteral("size refresh ends"));
    }
};

// QCoro tasks start running when called, so this begins the refresh without blocking the test. The
// flag is set after the awaited call has finished and must outlive the task, as it is taken by
// reference.
QCoro::Task<> SizeRefresh(bool& done) {
    co_await CacheHelper::UpdateOptimalSizeAsync(QSizeF(1920, 1080));
    done = true;
}

QCoro::Task<> CacheRefresh(bool& done) {
    co_await CacheHelper::UpdateAppLocalCacheIfNeededAsync();
    done = true;
}

TEST_F(CacheHelperTest, TheTwoRefreshesNeverRunAtTheSameTime) {
    Imaging::Pictures::PictureLoader::SetProviderFactory(
        [](PictureType type,
           std::optional<PersonalizationTarget>) -> std::shared_ptr<Data::Pictures::IPictureProvider> {
            // The lambda names its return type because its two branches return different pointer
            // types.
            if (type == PictureType::Bing) return std::make_shared<HoldingBingProvider>();
            return MakeFakeProvider(type);
        });
    Data::Settings::BingSettingsContainer()->SetCurrentImage(Current(PictureType::Bing, QStringLiteral("bing.jpg")));
    g_hold = true;
    bool sizeDone = false, cacheDone = false;
    auto size = SizeRefresh(sizeDone);
    // The second refresh may start only once the first is known to be inside the provider;
    // otherwise the wait below would prove nothing.
    ASSERT_TRUE(WaitUntil([] { return Journal::Entries().contains(QStringLiteral("size refresh begins")); }));
    auto cache = CacheRefresh(cacheDone);
    // While the size refresh holds the files, the other waits.
    EXPECT_FALSE(WaitUntil([&] { return cacheDone; }, 300));
    EXPECT_TRUE(Journal::With(QStringLiteral("refresh ")).isEmpty());
    g_released = true;
    ASSERT_TRUE(WaitUntil([&] { return sizeDone && cacheDone; }));
    const QStringList& log = Journal::Entries();
    // If "refresh bing.jpg" were missing, indexOf would give -1 and the comparison would fail as
    // well.
    EXPECT_LT(log.indexOf(QStringLiteral("size refresh ends")), log.indexOf(QStringLiteral("refresh bing.jpg")));
}

} // namespace
