/*
 * Runs the PersonalizationHelper calls against a test desktop, scripted providers and a journal of
 * what pictures and providers were asked to do. Each test prepares pictures and settings, waits
 * for one or more calls, then compares the return value with the settings containers, the
 * desktop's calls, the journal and the reports sent. Three parameterised tests cover applying a
 * picture, missing files and the daily change time; single tests cover the remaining calls and
 * failures. Journal entries are plain text matched by their first word, so their wording in the
 * test support and the strings here must change together.
 */
#include <QTime>
#include <gtest/gtest.h>

#include "data/Settings.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "platform/Clock.h"
#include "platform/WaitFor.h"
#include "tests/imaging/PersonalizationTestSupport.h"

namespace {

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureRefreshFlags;
using Data::Pictures::PictureType;
using Imaging::Helpers::PersonalizationHelper;
using Platform::WaitFor;

// Anything but Lockscreen, None included, falls through to the background container.
Data::Containers::ITargetSettingsContainer* ContainerOf(PersonalizationTarget target) {
    if (target == PersonalizationTarget::Lockscreen) return Data::Settings::LockscreenSettingsContainer();
    return Data::Settings::BackgroundSettingsContainer();
}

// A null picture becomes "-", so a missing record fails with a readable comparison instead of a
// null dereference.
QString NameOf(const std::shared_ptr<Data::Pictures::IPicture>& p) { return p ? p->FileName() : QStringLiteral("-"); }

// ---- UsePictureAsAsync ----------------------------------------------------------

struct UseCase {
    const char* name;
    PersonalizationTarget target;
    PictureType type;
    PictureRefreshFlags flags;
    // The rows below fill this struct by position, so the defaults apply to none of them and a
    // moved field changes the meaning of every row. After the flags, "false, true, true, true"
    // reads: other file name, lock screen supported, files can be made, result true.
    bool sameFileName = false; // the new picture has the replaced one's file name
    bool lockscreenSupported = true;
    bool canMakeFiles = true; // false: offline, the fitted file cannot be made
    // expected
    bool result;
    const char* currentImage;      // the target's CurrentImage afterwards
    const char* currentLocalImage; // and its CurrentLocalImage
    const char* desktop;           // what the desktop was handed, or ""
    const char* update;            // the picture's refresh flags, or "" when not asked
    bool cleaned;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UseCase. It makes a failing row show its name rather than the raw bytes of the struct.
void PrintTo(const UseCase& c, std::ostream* out) { *out << c.name; }

// The fixture already is a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UsePictureTest : public PersonalizationTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(UsePictureTest, RecordDesktopAndCleanUp) {
    const UseCase& c = GetParam();
    desktop->lockscreenSupported = c.lockscreenSupported;
    desktop->lockscreenShown = c.lockscreenSupported;
    // Both slots of both targets start out filled, so the names found afterwards tell which slot
    // was written and which was left alone. The online slot never gets a local picture: for a
    // Local row it holds a Bing one.
    for (auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        ContainerOf(target)->SetCurrentImage(
            Picture(c.type == PictureType::Local ? PictureType::Bing : c.type, QStringLiteral("old.jpg")));
        ContainerOf(target)->SetCurrentLocalImage(Picture(PictureType::Local, QStringLiteral("oldlocal.jpg")));
    }
    // The name in the slot the new picture will take: oldlocal.jpg for a Local picture, old.jpg
    // for the others.
    const QString oldName = c.type == PictureType::Local ? QStringLiteral("oldlocal.jpg") : QStringLiteral("old.jpg");
    auto picture = Picture(c.type, c.sameFileName ? oldName : QStringLiteral("new.jpg"));
    picture->canMakeFiles = c.canMakeFiles;
    // Cleared last, so that nothing the preparation above has left behind is counted as work of
    // the call.
    Journal::Entries().clear();
    announcements.clear();

    EXPECT_EQ(WaitFor(PersonalizationHelper::UsePictureAsAsync(c.target, picture, c.flags)), c.result);

    // For target None the background container is looked at, to show that its two old pictures are
    // still there.
    auto* container =
        ContainerOf(c.target == PersonalizationTarget::None ? PersonalizationTarget::Background : c.target);
    EXPECT_EQ(NameOf(container->CurrentImage()), QString::fromUtf8(c.currentImage));
    EXPECT_EQ(NameOf(container->CurrentLocalImage()), QString::fromUtf8(c.currentLocalImage));
    // The whole list is compared, so a second hand-over fails the test as well as a wrong file; an
    // empty string means the desktop was not called.
    EXPECT_EQ(DesktopCalls().join(u','), QString::fromUtf8(c.desktop));
    const QStringList updates = Journal::With(QStringLiteral("update "));
    if (*c.update) {
        ASSERT_EQ(updates.size(), 1) << Journal::Entries().join(u'\n').toStdString();
        // Three digits follow the file name, one for each refresh flag in the order of the struct:
        // display size change, overlay change, forced. {true, false, true} is thus "new.jpg 101".
        // The entry goes on after the digits, hence contains and not equality.
        EXPECT_TRUE(updates[0].contains(QString::fromUtf8(c.update))) << updates[0].toStdString();
    } else {
        EXPECT_TRUE(updates.isEmpty());
    }
    EXPECT_EQ(!Journal::With(QStringLiteral("clean ")).isEmpty(), c.cleaned)
        << Journal::Entries().join(u'\n').toStdString();
    // Whoever was asked for a provider gave it back.
    EXPECT_EQ(Journal::With(QStringLiteral("dispose ")).size(), Journal::With(QStringLiteral("clean ")).size());
}

const PictureRefreshFlags None{false, false, false};

// The fitted file carries the target in its name: new.jpg becomes new.b.jpg for the background and
// new.l.jpg for the lock screen. A false result does not mean that nothing was recorded: with an
// unsupported lock screen, and also offline, CurrentImage is new.jpg afterwards. The two differ in
// the clean-up. The unsupported lock screen still got its fitted file, so the old picture's files
// go; offline no new file was made, so they stay. The overlay row hands over new.b.jpg but keeps
// old.jpg on record, and therefore cleans nothing.
INSTANTIATE_TEST_SUITE_P(Cases, UsePictureTest,
                         ::testing::Values(UseCase{"online picture replaces the desktop's",
                                                   PersonalizationTarget::Background, PictureType::Bing, None, false,
                                                   true, true, true, "new.jpg", "oldlocal.jpg", "background new.b.jpg",
                                                   "new.jpg 000", true},
                                           UseCase{"spotlight on the lock screen after a size change, forced",
                                                   PersonalizationTarget::Lockscreen,
                                                   PictureType::WindowsSpotlight,
                                                   {true, false, true},
                                                   false,
                                                   true,
                                                   true,
                                                   true,
                                                   "new.jpg",
                                                   "oldlocal.jpg",
                                                   "lockscreen new.l.jpg",
                                                   "new.jpg 101",
                                                   true},
                                           UseCase{"local picture goes to the local slot",
                                                   PersonalizationTarget::Background,
                                                   PictureType::Local,
                                                   {true, false, true},
                                                   false,
                                                   true,
                                                   true,
                                                   true,
                                                   "old.jpg",
                                                   "new.jpg",
                                                   "background new.b.jpg",
                                                   "new.jpg 101",
                                                   true},
                                           UseCase{"overlay change writes nothing and cleans nothing",
                                                   PersonalizationTarget::Background,
                                                   PictureType::Bing,
                                                   {false, true, false},
                                                   false,
                                                   true,
                                                   true,
                                                   true,
                                                   "old.jpg",
                                                   "oldlocal.jpg",
                                                   "background new.b.jpg",
                                                   "new.jpg 010",
                                                   false},
                                           UseCase{"same file name deletes nothing", PersonalizationTarget::Lockscreen,
                                                   PictureType::Bing, None, true, true, true, true, "old.jpg",
                                                   "oldlocal.jpg", "lockscreen old.l.jpg", "old.jpg 000", false},
                                           UseCase{"lock screen the desktop cannot show: recorded and fitted",
                                                   PersonalizationTarget::Lockscreen, PictureType::Bing, None, false,
                                                   false, true, false, "new.jpg", "oldlocal.jpg", "", "new.jpg 000",
                                                   true},
                                           UseCase{"target None", PersonalizationTarget::None, PictureType::Bing, None,
                                                   false, true, true, false, "old.jpg", "oldlocal.jpg", "", "", false},
                                           UseCase{"offline the replaced picture's files stay",
                                                   PersonalizationTarget::Background,
                                                   PictureType::Bing,
                                                   {true, false, false},
                                                   false,
                                                   true,
                                                   false,
                                                   false,
                                                   "new.jpg",
                                                   "oldlocal.jpg",
                                                   "",
                                                   "new.jpg 100",
                                                   false}));

TEST_F(PersonalizationTest, ANullPictureWritesNothing) {
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UsePictureAsAsync(PersonalizationTarget::Background, nullptr, {})));
    // Nothing was recorded before the call, so an empty slot shows that null was not treated as a
    // new picture.
    EXPECT_FALSE(Data::Settings::BackgroundSettingsContainer()->CurrentImage());
    EXPECT_TRUE(desktop->calls.empty());
}

TEST_F(PersonalizationTest, ARefusingDesktopIsReportedAndGivesFalse) {
    desktop->answer = false;
    auto picture = Picture(PictureType::WindowsSpotlight, QStringLiteral("p.jpg"));
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UsePictureAsAsync(PersonalizationTarget::Background, picture, {})));
    // The picture is on record although the desktop refused it: a failed hand-over does not roll
    // the record back.
    EXPECT_EQ(NameOf(Data::Settings::BackgroundSettingsContainer()->CurrentImage()), QStringLiteral("p.jpg"));
    EXPECT_EQ(Reports(), std::vector<QString>{QStringLiteral("Exception_PZH004")});
}

TEST_F(PersonalizationTest, AFailingPictureIsReportedWithItsFlags) {
    auto picture = Picture(PictureType::WindowsSpotlight, QStringLiteral("p.jpg"));
    picture->fails = true;
    EXPECT_FALSE(WaitFor(
        PersonalizationHelper::UsePictureAsAsync(PersonalizationTarget::Lockscreen, picture, {true, false, false})));
    // SentReports gives the fields of a report, where the code stands without the "Exception_"
    // prefix seen in Reports. Flags arrive as the words "True" and "False", so {true, false,
    // false} has to show a size change and no overlay change.
    const auto sent = SentReports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("Code"), "PZH004");
    EXPECT_EQ(sent[0].at("Target"), "Lockscreen");
    EXPECT_EQ(sent[0].at("Picture.Type"), "WindowsSpotlight");
    EXPECT_EQ(sent[0].at("Picture.FileName"), "p.jpg");
    EXPECT_EQ(sent[0].at("ThrowByDisplaySizeChange"), "True");
    EXPECT_EQ(sent[0].at("ThrowByOverlayChange"), "False");
}

struct MissingCase {
    const char* name;
    PictureType type;
    // Counted back from the test clock to the picture's start. In the rows it decides only for
    // archive pictures: 7 days old is reported, 9 days old is not, while a Spotlight picture is
    // still reported at 30.
    int daysOld;
    bool blankNames;
    PersonalizationTarget target;
    const char* report; // "" for none
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MissingFileTest : public PersonalizationTest, public ::testing::WithParamInterface<MissingCase> {};

// The call gives false in every row, since the fitted file can never be made; what varies is
// whether this counts as an error worth a report.
TEST_P(MissingFileTest, OnlyAFileThatShouldBeThereIsReported) {
    const MissingCase& c = GetParam();
    auto picture = Picture(c.type, QStringLiteral("m.jpg"));
    picture->canMakeFiles = false;
    picture->blankFittedNames = c.blankNames;
    picture->Start() = Platform::Clock::Now().addDays(-c.daysOld);
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UsePictureAsAsync(c.target, picture, {})));
    if (!*c.report) {
        EXPECT_TRUE(Reports().empty());
        return;
    }
    const auto sent = SentReports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("Code"), c.report);
    const bool lock = c.target == PersonalizationTarget::Lockscreen;
    // The target picks both the field and the fitted name. For the lock screen m.jpg is looked for
    // as m.l.jpg and reported as PZH006, for the background as m.b.jpg and PZH005.
    EXPECT_EQ(sent[0].at(lock ? "Picture.LockscreenFileName" : "Picture.BackgroundFileName"),
              lock ? "m.l.jpg" : "m.b.jpg");
    EXPECT_EQ(sent[0].at("exception.message"), lock ? "The lockscreen file 'm.l.jpg' is not available!"
                                                     : "The background file 'm.b.jpg' is not available!");
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingFileTest,
                         ::testing::Values(MissingCase{"archive picture of last week", PictureType::Bing, 7, false,
                                                       PersonalizationTarget::Lockscreen, "PZH006"},
                                           MissingCase{"archive picture the archive no longer has", PictureType::Bing,
                                                       9, false, PersonalizationTarget::Lockscreen, ""},
                                           MissingCase{"spotlight picture", PictureType::WindowsSpotlight, 30, false,
                                                       PersonalizationTarget::Background, "PZH005"},
                                           MissingCase{"local picture", PictureType::Local, 0, false,
                                                       PersonalizationTarget::Background, ""},
                                           MissingCase{"no fitted file for the target", PictureType::WindowsSpotlight,
                                                       0, true, PersonalizationTarget::Background, ""}));

// ---- UseDailyImageAsAsync and the change time -----------------------------------

struct ChangeTimeCase {
    const char* name;
    bool specificTime;
    QTime now;
    bool present;      // the target shows a picture
    // Subtracted from midnight of 14 May: 17 gives 07:00 on 13 May, and -6 gives 06:00 on 14 May.
    int presentStartH; // its start, hours before today 00:00 (negative: after)
    // The present picture ends at 07:00 on 14 May, so 0 starts the candidate at that moment, 3 at
    // 10:00 and 24 at 07:00 on 15 May.
    int gapHours;      // the candidate's start minus the present's end
    // The file name without its extension: "present", "current" or "previous". The test builds the
    // expected desktop call and journal entry from it.
    const char* applied;
};

void PrintTo(const ChangeTimeCase& c, std::ostream* out) { *out << c.name; }

class ChangeTimeTest : public PersonalizationTest, public ::testing::WithParamInterface<ChangeTimeCase> {};

TEST_P(ChangeTimeTest, TheTargetsDayBeginsAtItsChangeTime) {
    const ChangeTimeCase& c = GetParam();
    const QDate today(2026, 5, 14);
    // A fixed offset of two hours, used for the clock and the pictures alike, keeps the rows
    // independent of the time zone of the machine.
    const QDateTime midnight(today, QTime(0, 0), Qt::OffsetFromUTC, 2 * 3600);
    Platform::Clock::Set(std::make_shared<Platform::ManualClock>(QDateTime(today, c.now, Qt::OffsetFromUTC, 2 * 3600)));

    auto* container = Data::Settings::BackgroundSettingsContainer();
    container->SetChangeTimeSelectedOption(c.specificTime ? Data::Enums::PictureChangeTimingOption::SpecificTime
                                                          : Data::Enums::PictureChangeTimingOption::Automatic);
    // Set for the automatic row too, which shows that the custom time has no say unless
    // SpecificTime is selected.
    container->SetCustomChangeTime(std::chrono::hours(7));
    // Needed without a present picture as well, because the candidate's start is derived from it.
    QDateTime presentEnd = midnight.addSecs(7 * 3600);
    if (c.present) {
        auto present = Picture(PictureType::Bing, QStringLiteral("present.jpg"));
        present->Start() = midnight.addSecs(-c.presentStartH * 3600);
        present->End() = presentEnd;
        present->MakeFiles();
        container->SetCurrentImage(present);
    }
    auto current = Picture(PictureType::Bing, QStringLiteral("current.jpg"));
    current->Start() = presentEnd.addSecs(c.gapHours * 3600);
    current->End() = current->Start().addDays(1);
    ProviderScript::Get().current[PictureType::Bing] = current;
    // The picture to step back to. Having its own name, it cannot be mistaken for the present or
    // the current one.
    ProviderScript::Get().previous[PictureType::Bing] = Picture(PictureType::Bing, QStringLiteral("previous.jpg"));

    EXPECT_TRUE(WaitFor(
        PersonalizationHelper::UseDailyImageAsAsync(PersonalizationTarget::Background, PictureType::Bing, true)));
    EXPECT_EQ(DesktopCalls(), QStringList{QStringLiteral("background %1.b.jpg").arg(QString::fromUtf8(c.applied))});
    // The provider is asked for its current picture exactly once, even in the rows where the
    // present or the previous one is applied in the end.
    EXPECT_EQ(Journal::With(QStringLiteral("current ")), QStringList{QStringLiteral("current bing 1")});
    EXPECT_TRUE(Journal::Entries().contains(QStringLiteral("find %1.jpg").arg(QString::fromUtf8(c.applied))));
    // The provider is given back after everything else in the journal, so it outlives the use of
    // its picture.
    EXPECT_EQ(Journal::Entries().last(), QStringLiteral("dispose bing"));
    // The clock is process-wide. A failed EXPECT does not leave the function, so this line is
    // still reached and the next test does not inherit 14 May.
    Platform::Clock::Set(nullptr);
}

// The change time is 07:00, and the rows sit one minute before it and exactly on it. At 06:59 the
// new day has not begun: a present picture whose end is 0 or 3 hours from the candidate's start
// stays, while a gap of 24 hours, or no present picture, leads to the provider's previous one. At
// 07:00 sharp the current picture is due, so the limit itself belongs to the new day.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeTimeTest,
    ::testing::Values(
        ChangeTimeCase{"06:59 the present picture stays", true, QTime(6, 59), true, 17, 0, "present"},
        ChangeTimeCase{"06:59 a candidate a day apart steps back", true, QTime(6, 59), true, 17, 24, "previous"},
        ChangeTimeCase{"06:59 a present picture of this morning's change stays", true, QTime(6, 59), true, -6, 3,
                       "present"},
        ChangeTimeCase{"06:59 without a present picture steps back", true, QTime(6, 59), false, 0, 0, "previous"},
        ChangeTimeCase{"07:00 the current picture", true, QTime(7, 0), true, 17, 0, "current"},
        ChangeTimeCase{"automatic at 06:59 the current picture", false, QTime(6, 59), true, 17, 0, "current"}));

TEST_F(PersonalizationTest, AFailingProviderIsReportedAsTheDailyPicture) {
    // The factory itself throws, so the failure comes before there is any provider to ask or to
    // dispose of. The call has to turn it into false and one report instead of letting the
    // IOException out through WaitFor.
    Imaging::Pictures::PictureLoader::SetProviderFactory(
        [](PictureType, std::optional<PersonalizationTarget>) -> std::shared_ptr<Data::Pictures::IPictureProvider> {
            throw Platform::IOException(QStringLiteral("no provider"));
        });
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UseDailyImageAsAsync(PersonalizationTarget::Lockscreen,
                                                                     PictureType::WindowsSpotlight, false)));
    const auto sent = SentReports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("Code"), "PZH002");
    EXPECT_EQ(sent[0].at("Target"), "Lockscreen");
    EXPECT_EQ(sent[0].at("PictureType"), "WindowsSpotlight");
    EXPECT_EQ(sent[0].at("Force"), "False");
}

// ---- the other roads ------------------------------------------------------------

TEST_F(PersonalizationTest, TheLocalProvidersPictureIsShownWithoutTouchingTheSettings) {
    ProviderScript::Get().current[PictureType::Local] = Picture(PictureType::Local, QStringLiteral("mine.jpg"));
    EXPECT_TRUE(WaitFor(PersonalizationHelper::UseImageAsAsync(PersonalizationTarget::Lockscreen)));
    EXPECT_EQ(DesktopCalls(), QStringList{QStringLiteral("lockscreen mine.l.jpg")});
    // This overload only shows the picture; the slot for the local picture stays as empty as it
    // was.
    EXPECT_FALSE(Data::Settings::LockscreenSettingsContainer()->CurrentLocalImage());
    // value(0) gives an empty string when there is no such entry, so a missing update fails the
    // check instead of reading past the list. The digits 100 say that the update is asked for as a
    // display size change.
    EXPECT_TRUE(Journal::With(QStringLiteral("update ")).value(0).startsWith(QStringLiteral("update mine.jpg 100 ")));
    EXPECT_EQ(Journal::Entries().last(), QStringLiteral("dispose local"));

    // Without a current picture the local provider has nothing to show, and the call gives false.
    ProviderScript::Get().current.clear();
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UseImageAsAsync(PersonalizationTarget::Lockscreen)));
}

TEST_F(PersonalizationTest, APictureWithoutItsFolderGetsTheFolderMade) {
    auto picture = Picture(PictureType::WindowsSpotlight, QStringLiteral("s.jpg"));
    // An assertion, because the check after the call proves nothing if the folder is there
    // beforehand.
    ASSERT_FALSE(QDir(picture->Folder()).exists());
    EXPECT_TRUE(WaitFor(PersonalizationHelper::UseImageAsAsync(PersonalizationTarget::Background, picture, true)));
    EXPECT_TRUE(QDir(picture->Folder()).exists());
    EXPECT_EQ(NameOf(Data::Settings::BackgroundSettingsContainer()->CurrentImage()), QStringLiteral("s.jpg"));
    // Null is an error of the caller here and throws, while UsePictureAsAsync answers it with a
    // plain false.
    EXPECT_THROW(WaitFor(PersonalizationHelper::UseImageAsAsync(PersonalizationTarget::Background, nullptr, true)),
                 Platform::ArgumentNullException);
}

TEST_F(PersonalizationTest, TheLocalPictureIsHandedOverAgainAsItIs) {
    auto picture = Picture(PictureType::Local, QStringLiteral("l.jpg"));
    // The picture exists by now but is not on record yet, and only the recorded one counts.
    EXPECT_FALSE(WaitFor(PersonalizationHelper::ReuseLocalImageAsAsync(PersonalizationTarget::Background)));
    // The fitted files have to be there already: this road makes none, as the empty journal below
    // confirms.
    picture->MakeFiles();
    Data::Settings::BackgroundSettingsContainer()->SetCurrentLocalImage(picture);
    Journal::Entries().clear();
    EXPECT_TRUE(WaitFor(PersonalizationHelper::ReuseLocalImageAsAsync(PersonalizationTarget::Background)));
    EXPECT_EQ(DesktopCalls(), QStringList{QStringLiteral("background l.b.jpg")});
    EXPECT_TRUE(Journal::Entries().isEmpty());
    // None gives false although the background still has its local picture on record.
    EXPECT_FALSE(WaitFor(PersonalizationHelper::ReuseLocalImageAsAsync(PersonalizationTarget::None)));
}

TEST_F(PersonalizationTest, WithoutAWayToSetTheDesktopNothingIsTouched) {
    desktop->backgroundSupported = false;
    auto picture = Picture(PictureType::Bing, QStringLiteral("b.jpg"));
    // Everything the calls below could need is in place, from the files and the recorded local
    // picture to a current picture for both providers. A false can then only come from the missing
    // background support.
    picture->MakeFiles();
    Data::Settings::BackgroundSettingsContainer()->SetCurrentLocalImage(
        Picture(PictureType::Local, QStringLiteral("l.jpg")));
    ProviderScript::Get().current[PictureType::Bing] = picture;
    ProviderScript::Get().current[PictureType::Local] = picture;
    Journal::Entries().clear();
    const auto bg = PersonalizationTarget::Background;
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UseDailyImageAsAsync(bg, PictureType::Bing, false)));
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UseImageAsAsync(bg)));
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UseImageAsAsync(bg, picture, true)));
    EXPECT_FALSE(WaitFor(PersonalizationHelper::ReuseLocalImageAsAsync(bg)));
    EXPECT_FALSE(WaitFor(PersonalizationHelper::SetFromFileAsync(bg, picture->Existing(QStringLiteral("b.b.jpg")))));
    // Not even a provider was asked, so the support check comes before any other work on these
    // five roads.
    EXPECT_TRUE(Journal::Entries().isEmpty()) << Journal::Entries().join(u'\n').toStdString();
    EXPECT_TRUE(desktop->calls.empty());
    EXPECT_FALSE(Data::Settings::BackgroundSettingsContainer()->CurrentImage());

    // The full road learns it only from the hand-over: the record is written
    // and the fitted file brought up to date first; the desktop shows a
    // background, so its absence is one report with the reason.
    EXPECT_FALSE(WaitFor(PersonalizationHelper::UsePictureAsAsync(bg, picture, {})));
    EXPECT_EQ(NameOf(Data::Settings::BackgroundSettingsContainer()->CurrentImage()), QStringLiteral("b.jpg"));
    EXPECT_EQ(Journal::With(QStringLiteral("update ")).size(), 1);
    EXPECT_TRUE(desktop->calls.empty());
    // One entry for the whole test, so the five calls refused earlier reported nothing.
    EXPECT_EQ(Reports(), std::vector<QString>{QStringLiteral("Exception_PZH004")});
    const auto sent = SentReports();
    ASSERT_EQ(sent.size(), 1u);
    // The text after the colon is the test desktop's own reason, carried into the message of the
    // report.
    EXPECT_EQ(sent[0].at("exception.message"), "The desktop background cannot be set: the test desktop is off.");
}

} // namespace
