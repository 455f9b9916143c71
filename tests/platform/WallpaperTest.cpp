/*
 * Tests how a backend is chosen for the desktop, how a picture is copied for it, and what reaches
 * GSettings, the desktop portal, Plasma or Xfconf. The staging tests go through
 * UserProfilePersonalizationSettings with a recording backend; most of the others call a backend's
 * Set directly with a file made in WallpaperFiles::Folder(). WallpaperService plays the desktop's
 * side on a PrivateBus, and its recorded calls are checked once Set has finished. The
 * personalization backend and the Delay are set through static functions, so whoever replaces them
 * puts null back at the end.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/AppData/ApplicationData.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/GSettingsBackend.h"
#include "platform/Wallpaper/KdeConfigFile.h"
#include "platform/Wallpaper/PlasmaBackend.h"
#include "platform/Wallpaper/PortalBackend.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "platform/Wallpaper/WallpaperFiles.h"
#include "platform/Wallpaper/XfconfBackend.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/RecordingWallpaperBackend.h"
#include "tests/support/WallpaperServices.h"

namespace {

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Wallpaper;
using Brightmere::Test::PrivateBus;
using Brightmere::Test::WallpaperService;

// A picture file of the program, as the picture cache would hold it.
QString MakePicture(const QString& folder, const QString& name, const QByteArray& bytes = QByteArray(4096, 'p')) {
    // mkpath makes missing parent folders too and succeeds when the folder is already there, so
    // several pictures can go into one folder.
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The bytes are flushed when the QFile is destroyed on return, so the caller gets the path of
    // a complete file.
    file.write(bytes);
    return path;
}

// Hidden files are listed too, so a leftover dot file would also fail the comparisons. Sorting by
// name lets the expected lists be written in a fixed order.
QStringList StagedNames() {
    return QDir(WallpaperFiles::Folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// ---- choosing the backend -------------------------------------------------

struct ChoiceCase {
    const char* forced;
    const char* desktop;
    const char* backend;
    // Compared only when the chosen backend is a GSettingsBackend, so the rows for other backends
    // can leave the default.
    GSettingsBackend::Family family = GSettingsBackend::Family::Gnome;
};

// GoogleTest finds this overload through the argument's namespace and uses it to name a failing
// row.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << "'" << c.forced << "' on '" << c.desktop << "'"; }

class WallpaperChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WallpaperChoiceTest, TheDesktopOrTheSettingPicksTheBackend) {
    const ChoiceCase& c = GetParam();
    const auto backend = ChooseBackend(QString::fromUtf8(c.forced), QString::fromUtf8(c.desktop));
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Name(), QString::fromUtf8(c.backend));
    // The cast gives null for the other backends, which have no family to compare.
    if (const auto* gsettings = dynamic_cast<const GSettingsBackend*>(backend.get())) {
        EXPECT_EQ(gsettings->family(), c.family);
    }
}

// An empty setting leaves the choice to the desktop, which may be a colon list such as
// "ubuntu:GNOME". " Plasma " shows that case and outer spaces in the setting do not matter. An
// unknown setting counts as none: "no-such" on KDE gives plasma. Desktops without a backend of
// their own, such as sway, get the portal, while "gsettings" forced on sway falls back to the
// Gnome family.
INSTANTIATE_TEST_SUITE_P(
    Desktops, WallpaperChoiceTest,
    ::testing::Values(ChoiceCase{"", "GNOME", "gsettings"}, ChoiceCase{"", "ubuntu:GNOME", "gsettings"},
                      ChoiceCase{"", "Budgie:GNOME", "gsettings"}, ChoiceCase{"", "Unity", "gsettings"},
                      ChoiceCase{"", "X-Cinnamon", "gsettings", GSettingsBackend::Family::Cinnamon},
                      ChoiceCase{"", "MATE", "gsettings", GSettingsBackend::Family::Mate},
                      ChoiceCase{"", "KDE", "plasma"}, ChoiceCase{"", "XFCE", "xfconf"},
                      ChoiceCase{"", "sway", "portal"}, ChoiceCase{"", "", "portal"},
                      ChoiceCase{"portal", "KDE", "portal"}, ChoiceCase{" Plasma ", "GNOME", "plasma"},
                      ChoiceCase{"xfconf", "", "xfconf"},
                      ChoiceCase{"gsettings", "X-Cinnamon", "gsettings", GSettingsBackend::Family::Cinnamon},
                      ChoiceCase{"gsettings", "sway", "gsettings"}, ChoiceCase{"no-such", "KDE", "plasma"}));

class WallpaperSettingTest : public Brightmere::Test::AppDataHomeTest {};

// ChooseBackend() without arguments must look at the stored setting anew: plasma, portal and
// plasma again come out in turn, with only the setting changed between the calls.
TEST_F(WallpaperSettingTest, TheStoredSettingOverridesTheDesktop) {
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_EQ(ChooseBackend()->Name(), QStringLiteral("plasma"));
    AppData::ApplicationData::Current().LocalSettings().Set(QStringLiteral("Wallpaper"), QStringLiteral("Backend"),
                                                            SettingsValue(QStringLiteral("portal")));
    EXPECT_EQ(ChooseBackend()->Name(), QStringLiteral("portal"));
    // A value of another type is no choice.
    AppData::ApplicationData::Current().LocalSettings().Set(QStringLiteral("Wallpaper"), QStringLiteral("Backend"),
                                                            SettingsValue(std::int32_t(3)));
    EXPECT_EQ(ChooseBackend()->Name(), QStringLiteral("plasma"));
}

// ---- the files handed to the desktop ----------------------------------------

class WallpaperFilesTest : public Brightmere::Test::AppDataHomeTest {
protected:
    // The test keeps its own pointer to the recorder, so it can read the calls and change the
    // answers after handing the backend over.
    void SetUp() override {
        AppDataHomeTest::SetUp();
        backend_ = std::make_shared<Brightmere::Test::RecordingWallpaperBackend>();
        UserProfilePersonalizationSettings::SetBackend(backend_);
    }
    void TearDown() override {
        // The setter is static, so without this the recorder would still be in use when the next
        // test starts.
        UserProfilePersonalizationSettings::SetBackend(nullptr);
        AppDataHomeTest::TearDown();
    }
    // Blocks until the change is done and gives back its result. An exception passes through to
    // the caller, which the test of a missing file relies on.
    bool SetDesktop(const QString& path) {
        return WaitFor(UserProfilePersonalizationSettings::Current().TrySetWallpaperImageAsync(
            std::make_shared<Storage::StorageFile>(path)));
    }
    std::shared_ptr<Brightmere::Test::RecordingWallpaperBackend> backend_;
};

// Three pictures go in as p0 to p2 and come out as background-1 to background-3, with ".JPG"
// turned into ".jpg". After the third change background-1 is gone, while the newest copy and the
// one before it stay.
TEST_F(WallpaperFilesTest, EachChangeHandsOverANewWholeCopyAndKeepsTheLastTwo) {
    const QString cache = Paths::LocalFolder() + QStringLiteral("/Bing");
    QStringList sources;
    // Each picture has its own length and letter, 1000 times 'a', 1001 times 'b' and 1002 times
    // 'c', so a mixed-up or cut copy would show.
    for (int i = 0; i < 3; ++i)
        sources << MakePicture(cache, QStringLiteral("p%1.1920x1080.JPG").arg(i), QByteArray(1000 + i, char('a' + i)));

    for (const QString& source : sources) ASSERT_TRUE(SetDesktop(source));

    // An assertion rather than an expectation: the lines below index the calls and must not run
    // past their end.
    ASSERT_EQ(backend_->calls.size(), 3u);
    EXPECT_EQ(backend_->calls[0].file, WallpaperFiles::Folder() + QStringLiteral("/background-1.jpg"));
    EXPECT_EQ(backend_->calls[2].file, WallpaperFiles::Folder() + QStringLiteral("/background-3.jpg"));
    EXPECT_EQ(backend_->calls[1].content, QByteArray(1001, 'b'));
    EXPECT_EQ(StagedNames(), (QStringList{QStringLiteral("background-2.jpg"), QStringLiteral("background-3.jpg")}));

    // Deleting the cache's file leaves the desktop's copy alone.
    QFile::remove(sources[2]);
    EXPECT_TRUE(QFileInfo::exists(backend_->calls[2].file));
}

// The second picture is refused, so no background-2.png may remain. background-1.png has to stay,
// because it is still the picture the desktop was last given successfully.
TEST_F(WallpaperFilesTest, ARefusedCopyIsDroppedAndTheShownOneStays) {
    const QString cache = Paths::LocalFolder() + QStringLiteral("/LocalPic");
    ASSERT_TRUE(SetDesktop(MakePicture(cache, QStringLiteral("a.png"))));
    backend_->answer = false;
    EXPECT_FALSE(SetDesktop(MakePicture(cache, QStringLiteral("b.png"))));
    EXPECT_EQ(StagedNames(), QStringList{QStringLiteral("background-1.png")});
}

// The order is background, lock screen, background, background. Each target counts from 1, so the
// lock screen gets lockscreen-1 although a background-1 exists. Keeping two copies also goes by
// target: the third background removes background-1 but leaves lockscreen-1 alone.
TEST_F(WallpaperFilesTest, TargetsNumberTheirCopiesApart) {
    const QString source = MakePicture(Paths::LocalFolder() + QStringLiteral("/Bing"), QStringLiteral("a.jpg"));
    ASSERT_TRUE(SetDesktop(source));
    ASSERT_TRUE(WaitFor(UserProfilePersonalizationSettings::Current().TrySetLockScreenImageAsync(
        std::make_shared<Storage::StorageFile>(source))));
    ASSERT_TRUE(SetDesktop(source));
    ASSERT_TRUE(SetDesktop(source));
    EXPECT_EQ(StagedNames(), (QStringList{QStringLiteral("background-2.jpg"), QStringLiteral("background-3.jpg"),
                                          QStringLiteral("lockscreen-1.jpg")}));
}

TEST_F(WallpaperFilesTest, AnUnsupportedTargetOrAMissingFileTouchesNothing) {
    // With the target unsupported, the change must be turned down before a copy is made, so both
    // the calls and the folder stay empty.
    backend_->backgroundSupported = false;
    EXPECT_FALSE(SetDesktop(MakePicture(Paths::LocalFolder() + QStringLiteral("/Bing"), QStringLiteral("a.jpg"))));
    // A null file gives false here, not an exception.
    EXPECT_FALSE(WaitFor(UserProfilePersonalizationSettings::Current().TrySetWallpaperImageAsync(nullptr)));
    EXPECT_TRUE(backend_->calls.empty());
    EXPECT_TRUE(StagedNames().isEmpty());

    // With the target supported again, a path without a file throws instead of returning false,
    // and still before the backend is called.
    backend_->backgroundSupported = true;
    EXPECT_ANY_THROW(SetDesktop(Paths::LocalFolder() + QStringLiteral("/Bing/gone.jpg")));
    EXPECT_TRUE(backend_->calls.empty());
}

// ---- GSettings ----------------------------------------------------------

class GSettingsWallpaperTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // GLib's keyfile backend stores settings in a file under the configuration folder instead
        // of the user's dconf database. It has to be chosen before GSettings is first used, since
        // GLib keeps the default backend it has picked.
        qputenv("GSETTINGS_BACKEND", "keyfile");
    }
    // Read back by GLib's own tool from the same key file.
    static QString Get(const char* schema, const char* key) {
        // The child process inherits this process's environment, so the tool sees the same
        // GSETTINGS_BACKEND and home folders as the backend under test.
        QProcess p;
        p.start(QStringLiteral("gsettings"),
                {QStringLiteral("get"), QString::fromLatin1(schema), QString::fromLatin1(key)});
        p.waitForFinished(10000);
        // The tool prints GVariant text, which puts strings in single quotes; the expected values
        // therefore carry quotes as well. If the tool does not run, the result is empty and the
        // comparison fails.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

struct GSettingsCase {
    GSettingsBackend::Family family;
    const char* schema;
    const char* key;
    // True when the key holds a file URI, false when it holds a plain path.
    bool uri;
    // Null skips the check of a second key for the dark style.
    const char* darkKey;
};

void PrintTo(const GSettingsCase& c, std::ostream* out) { *out << c.schema; }

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class GSettingsFamilyTest : public GSettingsWallpaperTest, public ::testing::WithParamInterface<GSettingsCase> {};

TEST_P(GSettingsFamilyTest, TheDesktopsOwnKeysHoldThePictureZoomed) {
    const GSettingsCase& c = GetParam();
    GSettingsBackend backend(c.family);
    ASSERT_TRUE(backend.IsSupported(WallpaperTarget::Background));
    EXPECT_FALSE(backend.IsSupported(WallpaperTarget::Lockscreen));

    // Set is called directly here, with no staging step before it, so the key must name this very
    // file and not a new copy.
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("background-7.jpg"));
    ASSERT_TRUE(WaitFor(backend.Set(WallpaperTarget::Background, file)));

    const QString expected = c.uri ? QUrl::fromLocalFile(file).toString() : file;
    EXPECT_EQ(Get(c.schema, c.key), u'\'' + expected + u'\'');
    if (c.darkKey) {
        EXPECT_EQ(Get(c.schema, c.darkKey), u'\'' + expected + u'\'');
    }
    EXPECT_EQ(Get(c.schema, "picture-options"), QStringLiteral("'zoom'"));
    // The lock screen is not asked of these desktops: nothing is written for it.
    EXPECT_FALSE(WaitFor(backend.Set(WallpaperTarget::Lockscreen, file)));
}

INSTANTIATE_TEST_SUITE_P(
    Families, GSettingsFamilyTest,
    ::testing::Values(GSettingsCase{GSettingsBackend::Family::Gnome, "org.gnome.desktop.background", "picture-uri",
                                    true, "picture-uri-dark"},
                      GSettingsCase{GSettingsBackend::Family::Cinnamon, "org.cinnamon.desktop.background",
                                    "picture-uri", true, nullptr},
                      GSettingsCase{GSettingsBackend::Family::Mate, "org.mate.background", "picture-filename", false,
                                    nullptr}));

// Runs the whole way from the source picture to the stored key. The key must name the staged
// background-1.jpg, not a.jpg in the cache folder.
TEST_F(GSettingsWallpaperTest, ThroughThePersonalizationSettingsTheDesktopGetsTheNewCopy) {
    UserProfilePersonalizationSettings::SetBackend(std::make_shared<GSettingsBackend>(GSettingsBackend::Family::Gnome));
    const QString source = MakePicture(Paths::LocalFolder() + QStringLiteral("/Bing"), QStringLiteral("a.jpg"));
    ASSERT_TRUE(WaitFor(UserProfilePersonalizationSettings::Current().TrySetWallpaperImageAsync(
        std::make_shared<Storage::StorageFile>(source))));
    EXPECT_EQ(Get("org.gnome.desktop.background", "picture-uri"),
              u'\'' + QUrl::fromLocalFile(WallpaperFiles::Folder() + QStringLiteral("/background-1.jpg")).toString() +
                  u'\'');
    EXPECT_FALSE(UserProfilePersonalizationSettings::IsSupported(WallpaperTarget::Lockscreen));
    UserProfilePersonalizationSettings::SetBackend(nullptr);
}

// GLib ends the process when a GSettings object is made for a schema that is not installed, so the
// backend has to look the schema up first. Set is called although IsSupported said no, and must
// return false by itself.
TEST_F(GSettingsWallpaperTest, WithoutTheSchemaNothingIsSupportedOrWritten) {
    // No schema folder anywhere: as on a system without that desktop's schemas.
    qputenv("XDG_DATA_DIRS", Home().MakeDir(QStringLiteral("empty-share")).toUtf8());
    GSettingsBackend backend(GSettingsBackend::Family::Cinnamon);
    EXPECT_FALSE(backend.IsSupported(WallpaperTarget::Background));
    EXPECT_FALSE(WaitFor(backend.Set(WallpaperTarget::Background, QStringLiteral("/tmp/x.jpg"))));
    // This is where the keyfile backend would have stored a value, so its absence shows that
    // nothing was written for any schema.
    EXPECT_FALSE(QFileInfo::exists(Home().ConfigHome() + QStringLiteral("/glib-2.0/settings/keyfile")));
}

// ---- the desktop portal ------------------------------------------------------

class PortalWallpaperTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void TearDown() override {
        // One test puts in a FakeDelay through a static setter; clearing it here keeps it out of
        // later tests, even when that test stops early.
        Delay::Set(nullptr);
        AppDataHomeTest::TearDown();
    }
    // Made with the fixture, before SetUp, and destroyed after TearDown. A WallpaperService
    // declared in a test body therefore goes away while its bus still exists.
    PrivateBus bus_;
};

struct PortalCase {
    // Tells the service how to answer; the last field is the result that Set must then give.
    const char* mode;
    WallpaperTarget target;
    bool set;
};

// The target is printed too, because "accept" and "nolockscreen" both stand in two rows.
void PrintTo(const PortalCase& c, std::ostream* out) {
    *out << c.mode << (c.target == WallpaperTarget::Lockscreen ? " lockscreen" : " background");
}

class PortalAnswerTest : public PortalWallpaperTest, public ::testing::WithParamInterface<PortalCase> {};

TEST_P(PortalAnswerTest, OnlyAnAcceptedRequestCountsAsSet) {
    const PortalCase& c = GetParam();
    WallpaperService portal(bus_, QStringLiteral("portal"), QString::fromUtf8(c.mode));
    PortalBackend backend;
    ASSERT_TRUE(backend.IsSupported(c.target));
    // The odd size of 777 bytes is looked for again in the recorded call. The name plays no part
    // in choosing the target, as background rows use it as well.
    const QString file =
        MakePicture(WallpaperFiles::Folder(), QStringLiteral("lockscreen-4.png"), QByteArray(777, 'x'));

    EXPECT_EQ(WaitFor(backend.Set(c.target, file)), c.set);

    const QJsonArray calls = portal.Calls();
    // Holds for the refusing rows too: the request did go out, so the result of Set has to come
    // from the answer and not from the sending.
    ASSERT_EQ(calls.size(), 1);
    const QJsonObject call = calls[0].toObject();
    EXPECT_EQ(call[QStringLiteral("file")].toString(), file);
    EXPECT_EQ(call[QStringLiteral("size")].toInt(), 777);
    // An empty string ties the request to no parent window.
    EXPECT_EQ(call[QStringLiteral("parent")].toString(), QString());
    const QJsonObject options = call[QStringLiteral("options")].toObject();
    // Compared as a JSON value: a missing option would be undefined, which is not equal to false,
    // whereas toBool() would hide the difference.
    EXPECT_EQ(options[QStringLiteral("show-preview")], QJsonValue(false));
    EXPECT_EQ(options[QStringLiteral("set-on")].toString(),
              c.target == WallpaperTarget::Lockscreen ? QStringLiteral("lockscreen") : QStringLiteral("background"));
}

// The two "nolockscreen" rows use the same kind of portal with different targets: the lock screen
// fails while the background is still set.
INSTANTIATE_TEST_SUITE_P(Answers, PortalAnswerTest,
                         ::testing::Values(PortalCase{"accept", WallpaperTarget::Background, true},
                                           PortalCase{"accept", WallpaperTarget::Lockscreen, true},
                                           PortalCase{"refuse", WallpaperTarget::Background, false},
                                           PortalCase{"nolockscreen", WallpaperTarget::Lockscreen, false},
                                           PortalCase{"nolockscreen", WallpaperTarget::Background, true}));

// The portal takes the request but never answers. FakeDelay stands in for the clock, so the test
// need not sit through the time limit, and its record shows a single wait of exactly
// AnswerTimeLimit.
TEST_F(PortalWallpaperTest, NoAnswerWithinTheTimeLimitIsAFailure) {
    WallpaperService portal(bus_, QStringLiteral("portal"), QStringLiteral("silent"));
    auto delay = std::make_shared<FakeDelay>();
    Delay::Set(delay);
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("background-1.jpg"));
    EXPECT_FALSE(WaitFor(PortalBackend().Set(WallpaperTarget::Background, file)));
    EXPECT_EQ(portal.Calls().size(), 1);
    EXPECT_EQ(delay->Waits(), (std::vector<std::chrono::milliseconds>{PortalBackend::AnswerTimeLimit}));
}

// Covers two cases in order: first no portal on the bus at all, then one without the wallpaper
// interface. The service is therefore made only after the first check.
TEST_F(PortalWallpaperTest, APortalWithoutTheInterfaceOrNoPortalIsNotSupported) {
    EXPECT_FALSE(PortalBackend().IsSupported(WallpaperTarget::Background));
    WallpaperService portal(bus_, QStringLiteral("portal"), QStringLiteral("nointerface"));
    EXPECT_FALSE(PortalBackend().IsSupported(WallpaperTarget::Background));
    EXPECT_FALSE(WaitFor(PortalBackend().Set(
        WallpaperTarget::Background, MakePicture(WallpaperFiles::Folder(), QStringLiteral("background-1.jpg")))));
}

// ---- KDE Plasma -------------------------------------------------------------

class PlasmaWallpaperTest : public Brightmere::Test::AppDataHomeTest {
protected:
    PrivateBus bus_;
};

TEST_F(PlasmaWallpaperTest, TheShellScriptGivesEveryDesktopThePicture) {
    WallpaperService shell(bus_, QStringLiteral("plasma"));
    PlasmaBackend backend;
    ASSERT_TRUE(backend.IsSupported(WallpaperTarget::Background));
    // A name a script would end its text at, were it pasted in unquoted.
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("it's \"x\"\\.jpg"));
    ASSERT_TRUE(WaitFor(backend.Set(WallpaperTarget::Background, file)));

    const QJsonArray calls = shell.Calls();
    ASSERT_EQ(calls.size(), 1);
    const QString script = calls[0].toObject()[QStringLiteral("script")].toString();
    // Ties the script that was sent to DesktopScript, so the checks below hold for both.
    EXPECT_EQ(script, PlasmaBackend::DesktopScript(file));
    EXPECT_TRUE(script.contains(QStringLiteral("desktops()")));
    EXPECT_TRUE(script.contains(QStringLiteral("\"org.kde.image\"")));
    // Full encoding writes the space as %20 and each double quote as %22. The URI can then stand
    // between double quotes in the script, where the apostrophe ends nothing.
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    EXPECT_TRUE(script.contains(u'"' + uri + u'"')) << script.toStdString();
    EXPECT_FALSE(uri.contains(u'"'));
}

// The same backend object is used before and after the shell appears. The one recorded call shows
// that it tries the shell again after finding it missing, and that the locked shell's refusal
// becomes false.
TEST_F(PlasmaWallpaperTest, ARefusingOrMissingShellIsAFailure) {
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("background-1.jpg"));
    PlasmaBackend backend;
    EXPECT_FALSE(backend.IsSupported(WallpaperTarget::Background));
    EXPECT_FALSE(WaitFor(backend.Set(WallpaperTarget::Background, file)));
    WallpaperService shell(bus_, QStringLiteral("plasma"), QStringLiteral("locked"));
    EXPECT_FALSE(WaitFor(backend.Set(WallpaperTarget::Background, file)));
    EXPECT_EQ(shell.Calls().size(), 1);
}

TEST_F(PlasmaWallpaperTest, TheLockScreenPictureGoesIntoTheLockersConfiguration) {
    const QString config = PlasmaBackend::LockscreenConfigPath();
    // QFile does not create folders, so the one for the configuration must exist before the old
    // file can be written.
    QDir().mkpath(QFileInfo(config).absolutePath());
    QFile existing(config);
    existing.open(QIODevice::WriteOnly);
    existing.write("[Daemon]\nTimeout=10\n\n[Greeter][Wallpaper][org.kde.image][General]\nImage=file:///old.png\n"
                   "FillMode=2\n");
    // Closing flushes the old text to disk before the backend reads and edits it.
    existing.close();

    PlasmaBackend backend;
    // No shell is on the bus in this test: the lock screen needs only the configuration file.
    EXPECT_TRUE(backend.IsSupported(WallpaperTarget::Lockscreen));
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("lockscreen-2.jpg"));
    ASSERT_TRUE(WaitFor(backend.Set(WallpaperTarget::Lockscreen, file)));

    QFile written(config);
    written.open(QIODevice::ReadOnly);
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    // Image changes in place, and PreviewImage joins the end of its group, after FillMode.
    // [Greeter] is added as a new group because the existing nested header names a different one.
    // The Daemon group is kept, and arg() fills both %1 places with the same URI.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              QStringLiteral("[Daemon]\nTimeout=10\n\n[Greeter][Wallpaper][org.kde.image][General]\nImage=%1\n"
                             "FillMode=2\nPreviewImage=%1\n\n[Greeter]\nWallpaperPlugin=org.kde.image\n")
                  .arg(uri));
}

struct KdeConfigCase {
    const char* before;
    // The path of nested group names, one entry for each bracketed part of the header; {"A"}
    // stands for [A].
    QStringList group;
    const char* key;
    const char* value;
    const char* after;
};

void PrintTo(const KdeConfigCase& c, std::ostream* out) {
    *out << "before: " << ::testing::PrintToString(std::string(c.before));
}

class KdeConfigFileTest : public ::testing::TestWithParam<KdeConfigCase> {};

// Compares the whole text, so a lost comment, blank line or neighbouring key fails as well as a
// wrong value.
TEST_P(KdeConfigFileTest, SetsOneKeyAndKeepsTheRest) {
    const KdeConfigCase& c = GetParam();
    KdeConfigFile file(QByteArray(c.before));
    file.Set(c.group, QString::fromUtf8(c.key), QString::fromUtf8(c.value));
    EXPECT_EQ(file.Text(), QByteArray(c.after));
}

// A missing group is created, and an old value is replaced where it stands. A new key goes before
// the blank line that ends its group, so j=1 is followed by k=v and then [B]. [A][B] is not [A],
// and k[$e] is not k, so both stay and a new entry is added. In the last row a backslash is
// doubled and a line break is written as \n, which keeps the value on one line.
INSTANTIATE_TEST_SUITE_P(
    Edits, KdeConfigFileTest,
    ::testing::Values(
        KdeConfigCase{"", {QStringLiteral("A")}, "k", "v", "[A]\nk=v\n"},
        KdeConfigCase{"[A]\nk=old\nj=1\n", {QStringLiteral("A")}, "k", "v", "[A]\nk=v\nj=1\n"},
        KdeConfigCase{"[A]\nj=1\n\n[B]\nk=2\n", {QStringLiteral("A")}, "k", "v", "[A]\nj=1\nk=v\n\n[B]\nk=2\n"},
        KdeConfigCase{"[A][B]\nk=1\n", {QStringLiteral("A")}, "k", "v", "[A][B]\nk=1\n\n[A]\nk=v\n"},
        KdeConfigCase{"# note\n[A]\nk[$e]=x\n", {QStringLiteral("A")}, "k", "v", "# note\n[A]\nk[$e]=x\nk=v\n"},
        KdeConfigCase{"", {QStringLiteral("A")}, "k", "a\\b\nc", "[A]\nk=a\\\\b\\nc\n"}));

// ---- XFCE --------------------------------------------------------------

class XfconfWallpaperTest : public Brightmere::Test::AppDataHomeTest {
protected:
    PrivateBus bus_;
};

// The picture has to be set for each backdrop the service knows: two workspaces on HDMI-1 and one
// on eDP-1, so three pictures and three styles.
TEST_F(XfconfWallpaperTest, EveryMonitorAndWorkspaceGetsThePictureZoomed) {
    WallpaperService xfconf(bus_, QStringLiteral("xfconf"));
    XfconfBackend backend;
    ASSERT_TRUE(backend.IsSupported(WallpaperTarget::Background));
    EXPECT_FALSE(backend.IsSupported(WallpaperTarget::Lockscreen));
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("background-3.jpg"));
    ASSERT_TRUE(WaitFor(backend.Set(WallpaperTarget::Background, file)));

    QStringList images, styles;
    for (const QJsonValue& v : xfconf.Calls()) {
        const QJsonObject call = v.toObject();
        // The service records calls to other methods too; only the writes matter here.
        if (call[QStringLiteral("method")] != QLatin1String("SetProperty")) continue;
        EXPECT_EQ(call[QStringLiteral("channel")].toString(), QStringLiteral("xfce4-desktop"));
        const QString property = call[QStringLiteral("property")].toString();
        if (property.endsWith(QLatin1String("/last-image"))) {
            EXPECT_EQ(call[QStringLiteral("value")].toString(), file);
            images << property;
        } else {
            // Any written property that is neither a picture nor a style fails here.
            EXPECT_TRUE(property.endsWith(QLatin1String("/image-style"))) << property.toStdString();
            EXPECT_EQ(call[QStringLiteral("value")].toInt(), 5);
            // The type is checked next to the value, since JSON alone would not show which integer
            // type was sent over the bus.
            EXPECT_EQ(call[QStringLiteral("type")].toString(), QStringLiteral("Int32"));
            styles << property;
        }
    }
    // The order of the writes is left open, so the names are sorted first. Upper case sorts before
    // lower case, which puts HDMI-1 ahead of eDP-1.
    images.sort();
    EXPECT_EQ(images, (QStringList{QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/last-image"),
                                   QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace1/last-image"),
                                   QStringLiteral("/backdrop/screen0/monitoreDP-1/workspace0/last-image")}));
    EXPECT_EQ(styles.size(), 3);
}

// Tries first no service, then one in "empty" mode. In the second case the backend may ask
// questions but must not write a property of its own invention.
TEST_F(XfconfWallpaperTest, NoBackdropOrNoServiceIsAFailure) {
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("background-1.jpg"));
    EXPECT_FALSE(XfconfBackend().IsSupported(WallpaperTarget::Background));
    EXPECT_FALSE(WaitFor(XfconfBackend().Set(WallpaperTarget::Background, file)));
    WallpaperService xfconf(bus_, QStringLiteral("xfconf"), QStringLiteral("empty"));
    EXPECT_FALSE(WaitFor(XfconfBackend().Set(WallpaperTarget::Background, file)));
    for (const QJsonValue& v : xfconf.Calls())
        EXPECT_NE(v.toObject()[QStringLiteral("method")], QLatin1String("SetProperty"));
}

} // namespace

// ---- a desktop without its own wallpaper service ---------------------------

class MissingServiceTest : public Brightmere::Test::AppDataHomeTest {
protected:
    PrivateBus bus_;
};

// Plasma without its shell and Xfce without xfconfd: the portal takes the
// desktop background where it answers; otherwise one line names both.
TEST_F(MissingServiceTest, ThePortalStandsInOrOneLineNamesWhatIsMissing) {
    // Each desktop is paired with the bus name that the message must give as missing.
    const struct {
        const char* desktop;
        const char* service;
    } cases[] = {{"KDE", "org.kde.plasmashell"}, {"XFCE", "org.xfce.Xfconf"}};
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("background-1.jpg"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        const auto backend = ChooseBackend(QString(), QString::fromLatin1(c.desktop));
        EXPECT_FALSE(backend->IsSupported(WallpaperTarget::Background));
        // For KDE the line starts "the Plasma shell org.kde.plasmashell is not on the session bus"
        // and goes on to name the portal, so a reader learns that both ways are closed.
        EXPECT_EQ(backend->WhyUnsupported(WallpaperTarget::Background),
                  QStringLiteral("%1 %2 is not on the session bus, and the desktop portal "
                                 "org.freedesktop.portal.Desktop is not on the session bus")
                      .arg(QLatin1String(c.desktop) == QLatin1String("KDE")
                               ? QStringLiteral("the Plasma shell")
                               : QStringLiteral("the Xfce settings service"),
                           QLatin1String(c.service)));
        EXPECT_FALSE(WaitFor(backend->Set(WallpaperTarget::Background, file)));
    }
    // Made only after the first loop, which needs a bus without a portal. The second loop repeats
    // the same choices with the portal there.
    WallpaperService portal(bus_, QStringLiteral("portal"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        const auto backend = ChooseBackend(QString(), QString::fromLatin1(c.desktop));
        ASSERT_TRUE(backend->IsSupported(WallpaperTarget::Background));
        EXPECT_TRUE(WaitFor(backend->Set(WallpaperTarget::Background, file)));
    }
    const QJsonArray calls = portal.Calls();
    // One call for each of the two desktops; the failed attempts of the first loop came before the
    // service existed.
    ASSERT_EQ(calls.size(), 2);
    for (const auto& call : calls) {
        EXPECT_EQ(call.toObject()[QStringLiteral("file")].toString(), file);
        EXPECT_EQ(call.toObject()[QStringLiteral("options")].toObject()[QStringLiteral("set-on")].toString(),
                  QStringLiteral("background"));
    }
}

// A desktop's own service, when there, goes first; the lock screens of these
// desktops never go to the portal.
TEST_F(MissingServiceTest, TheOwnServiceGoesFirstAndLockScreensStayTheirOwn) {
    // Both services are on the bus at once, so the empty call list of the portal further down
    // shows which one is preferred.
    WallpaperService portal(bus_, QStringLiteral("portal"));
    WallpaperService shell(bus_, QStringLiteral("plasma"));
    const QString file = MakePicture(WallpaperFiles::Folder(), QStringLiteral("background-1.jpg"));
    const auto kde = ChooseBackend(QString(), QStringLiteral("KDE"));
    EXPECT_TRUE(WaitFor(kde->Set(WallpaperTarget::Background, file)));
    EXPECT_EQ(shell.Calls().size(), 1);
    // The lock screen goes through Plasma's configuration file, not through either service.
    EXPECT_TRUE(WaitFor(kde->Set(WallpaperTarget::Lockscreen, file)));
    EXPECT_TRUE(QFileInfo::exists(PlasmaBackend::LockscreenConfigPath()));
    const auto xfce = ChooseBackend(QString(), QStringLiteral("XFCE"));
    // ShowsTarget tells whether the desktop has such a picture at all, IsSupported whether it can
    // be set now. Xfce answers no to both for the lock screen, although a portal is running.
    EXPECT_FALSE(xfce->ShowsTarget(WallpaperTarget::Lockscreen));
    EXPECT_FALSE(xfce->IsSupported(WallpaperTarget::Lockscreen));
    EXPECT_TRUE(portal.Calls().isEmpty());
    // GNOME's lock screen is a target the desktop does not show at all.
    const auto gnome = ChooseBackend(QString(), QStringLiteral("GNOME"));
    EXPECT_FALSE(gnome->ShowsTarget(WallpaperTarget::Lockscreen));
    EXPECT_TRUE(gnome->ShowsTarget(WallpaperTarget::Background));
    // The reason given is the desktop's own lack of such a picture, with no word about a missing
    // service.
    EXPECT_EQ(gnome->WhyUnsupported(WallpaperTarget::Lockscreen),
              QStringLiteral("this desktop shows no lock-screen picture of its own"));
}
