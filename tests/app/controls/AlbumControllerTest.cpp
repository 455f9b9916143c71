/*
 * Tests how folders are chosen: AlbumController keeps a list of them, ChooseFolderController a
 * single one, and FolderPaths decides whether two paths are the same or one lies inside the other.
 * Tests of the picker queue its answers, run the coroutine to its end, and then compare the
 * folders, the stored tokens, the logged actions and the messages. A rule that runs through many
 * of them is that a token stays stored while its folder is in use and is given back once the
 * folder is dropped or replaced.
 */
#include <QCoroTask>
#include <QDir>
#include <gtest/gtest.h>

#include "app/controls/AlbumController.h"
#include "app/controls/ChooseFolderController.h"
#include "app/controls/ControlMessages.h"
#include "app/controls/FolderPaths.h"
#include "core/Storage/StorageHelper.h"
#include "platform/Paths.h"
#include "platform/Storage/FutureAccessList.h"
#include "platform/WaitFor.h"
#include "tests/app/controls/ControlsTestSupport.h"

using namespace Quorvel::BrightmereApp;
using Controls::AlbumController;
using Enums::AlbumMode;
using Models::SourceItem;

namespace {

// Fills an album without going through the picker and reads it back as plain string lists, so that
// one comparison covers content and order.
class AlbumControllerTest : public Brightmere::Test::ControlsTest {
protected:
    // A folder of the album, kept under a token of its own.
    SourceItem* Add(AlbumController& album, const QString& relative) {
        auto folder = Folder(relative);
        const QString token = Core::Helpers::StorageHelper::AddToFutureAccessList(folder);
        auto* item = new SourceItem(token, folder, true);
        // Appending straight to the list skips the picker's path, so a case can begin with one
        // folder twice or with a subfolder beside its parent.
        album.sources()->Append(item);
        return item;
    }
    static QStringList Paths(const AlbumController& album) {
        QStringList paths;
        for (auto* item : album.sources()->Items()) paths << item->directoryPath();
        return paths;
    }
    static QStringList ActionKeys(const AlbumController& album) {
        QStringList keys;
        for (auto* a : album.actions()) keys << qobject_cast<Models::ActionItem*>(a)->actionKey();
        return keys;
    }
    // Joins text only and cleans nothing: "home/a/." keeps its dot, which is why the picker test
    // cleans both sides before it compares.
    QString P(const QString& relative) { return Home().Root() + "/" + relative; }
};

TEST_F(AlbumControllerTest, FolderCountDecidesRemovalAndTheAddAction) {
    AlbumController album;
    EXPECT_EQ(album.mode(), AlbumMode::ExistingFolders); // an empty list is a list below 25
    struct Step {
        const char* name;
        int count;
        bool removable;
        AlbumMode mode;
        QStringList actions;
    };
    const Step steps[] = {
        {"one folder stays", 1, false, AlbumMode::ExistingFolders, {"add-folder"}},
        {"two can both go", 2, true, AlbumMode::ExistingFolders, {"add-folder"}},
        {"24 still take one more", 24, true, AlbumMode::ExistingFolders, {"add-folder"}},
        {"25 take no more", 25, true, AlbumMode::ReadOnly, {}},
        {"back to 24 brings the action back", 24, true, AlbumMode::ExistingFolders, {"add-folder"}},
    };
    // Runs on across the steps, so each folder gets a name not used before: f0, f1, then f2 to
    // f23, then f24.
    int made = 0;
    // The steps build on one album, so their order matters. Counts of 1, 2, 24 and 25 are reached
    // by adding 1, 1, 22 and 1 folders; the last step removes f0 to come back to 24 and shows that
    // the limit is lifted again.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        while (album.sources()->count() < s.count) Add(album, QStringLiteral("home/f%1").arg(made++));
        while (album.sources()->count() > s.count) album.removeSource(album.sources()->at(0));
        // Each item is checked, not just the newest: the first folder has to turn removable when
        // the second arrives.
        for (auto* item : album.sources()->Items()) EXPECT_EQ(item->isRemovable(), s.removable);
        EXPECT_EQ(album.mode(), s.mode);
        EXPECT_EQ(ActionKeys(album), s.actions);
    }
    // A page's own mode lasts until the list changes.
    album.setMode(AlbumMode::ExistingFoldersAndCustom);
    EXPECT_EQ(ActionKeys(album), (QStringList{"add-folder", "add-custom-album"}));
    // The steps left 24 folders, so this one makes 25, and the mode that follows from the count
    // replaces the one set by hand.
    Add(album, QStringLiteral("home/last"));
    EXPECT_EQ(album.mode(), AlbumMode::ReadOnly);
}

TEST_F(AlbumControllerTest, RemovingAFolderGivesItsTokenBack) {
    AlbumController album;
    Add(album, QStringLiteral("home/a"));
    auto* b = Add(album, QStringLiteral("home/b"));
    const QString token = b->directoryToken();
    // Without this check the one at the end would also pass for a token that had never been
    // stored.
    ASSERT_TRUE(Tokens().contains(token));
    album.removeSource(b);
    EXPECT_EQ(Paths(album), QStringList{P("home/a")});
    EXPECT_FALSE(Tokens().contains(token));
}

TEST_F(AlbumControllerTest, OptimizeSourcesDropsFoldersInsideOthersByPathComponents) {
    struct Case {
        const char* name;
        QStringList folders;
        QStringList kept;
    };
    // Paths must be compared part by part. "home/Pictures2" begins with the text "home/Pictures"
    // but is no subfolder of it. In the last case "home/a b" sorts as text between "home/a" and
    // "home/a/c/d", because a space comes before a slash, so comparing only sorted neighbours
    // would miss that "home/a/c/d" lies inside "home/a".
    const Case cases[] = {
        {"a subfolder goes", {"home/P", "home/P/sub", "home/P/sub/deeper"}, {"home/P"}},
        {"order does not matter", {"home/P/sub", "home/Q", "home/P"}, {"home/Q", "home/P"}},
        {"a sibling whose name only begins alike stays", {"home/Pictures", "home/Pictures2"},
         {"home/Pictures", "home/Pictures2"}},
        {"letter case makes two folders", {"home/Pics", "home/pics"}, {"home/Pics", "home/pics"}},
        {"of one folder twice the first stays", {"home/same", "home/same"}, {"home/same"}},
        {"a folder two levels in, past a sibling named alike", {"home/a", "home/a b", "home/a/c/d"},
         {"home/a", "home/a b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new album, since the clean-up runs when the album turns recursive and
        // the last one already is.
        AlbumController album;
        for (const auto& f : c.folders) Add(album, f);
        const QStringList before = Tokens();
        // The folders have to be in the list by now: this switch is what drops the nested ones.
        album.setIsRecursive(true);
        QStringList kept;
        for (const auto& f : c.kept) kept << P(f);
        EXPECT_EQ(Paths(album), kept);
        // The dropped folders' tokens went back; the kept ones stay.
        QStringList keptTokens;
        for (auto* item : album.sources()->Items()) keptTokens << item->directoryToken();
        // Checks both directions at once: a token is still stored exactly when an item left in the
        // album carries it.
        for (const auto& t : before) EXPECT_EQ(Tokens().contains(t), keptTokens.contains(t)) << t.toStdString();
        album.sources()->Clear();
        // Whatever is still stored is removed here, so that the next case's snapshot holds the
        // tokens of its own folders only.
        for (const auto& t : Tokens()) Platform::Storage::FutureAccessList::Remove(t);
    }
}

TEST_F(AlbumControllerTest, OptimizeSourcesRunsOnlyWhenTheAlbumBecomesRecursive) {
    AlbumController album;
    Add(album, QStringLiteral("home/P"));
    Add(album, QStringLiteral("home/P/sub"));
    // Called directly on an album that is not recursive it must change nothing, although
    // "home/P/sub" lies inside "home/P".
    album.OptimizeSources();
    EXPECT_EQ(album.sources()->count(), 2);
    // A folder without a path yet neither goes nor makes another go.
    album.sources()->Append(new SourceItem(QStringLiteral("{22222222-0000-0000-0000-000000000000}"), QString(), true));
    album.setIsRecursive(true);
    EXPECT_EQ(Paths(album), (QStringList{P("home/P"), QString()}));
}

TEST_F(AlbumControllerTest, AddingAFolderThroughThePicker) {
    struct Case {
        const char* name;
        bool recursive;
        QStringList album;
        const char* picked; // nullptr: cancelled
        QStringList after;
        QString action;
    };
    // The order in the expected lists counts: a picked folder goes to the end. With x, y and q in
    // the album, picking their parent "home/p" drops x and y and leaves q, then p. Picking a
    // folder already there changes nothing in the list, yet it is logged as a choice and not as a
    // cancel.
    const Case cases[] = {
        {"cancelled", false, {"home/a"}, nullptr, {"home/a"}, "ChooseFolderControl_Cancel"},
        {"a new folder", false, {"home/a"}, "home/b", {"home/a", "home/b"}, "AlbumControl_Custom"},
        {"the same folder again", false, {"home/a"}, "home/a", {"home/a"}, "AlbumControl_Custom"},
        {"the same path spelt with a trailing part", false, {"home/a"}, "home/a/.", {"home/a"}, "AlbumControl_Custom"},
        {"another letter case is another folder", false, {"home/a"}, "home/A", {"home/a", "home/A"},
         "AlbumControl_Custom"},
        {"a parent replaces its subfolders", true, {"home/p/x", "home/p/y", "home/q"}, "home/p", {"home/q", "home/p"},
         "AlbumControl_Custom"},
        {"a subfolder is added outside the clean-up", false, {"home/p"}, "home/p/x", {"home/p", "home/p/x"},
         "AlbumControl_Custom"},
        {"a sibling whose name begins alike replaces nothing", true, {"home/Pictures"}, "home/Pictures2",
         {"home/Pictures", "home/Pictures2"}, "AlbumControl_Custom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlbumController album;
        // Set while the list is still empty, so this switch has nothing to drop, and what
        // disappears later is the work of the pick itself.
        album.setIsRecursive(c.recursive);
        for (const auto& f : c.album) Add(album, f);
        // With no answer queued the picker comes back as cancelled.
        if (c.picked) picker->answers.push_back(Folder(QString::fromLatin1(c.picked)));
        // The log is shared by all cases, so the test counts from here: one pick must log exactly
        // one action.
        const int actionsBefore = static_cast<int>(Actions().size());
        QCoro::waitFor(album.OpenAndChooseFolderAsync());

        QStringList after;
        // Cleaning makes "home/a/." and "home/a" equal, so folders are compared here and not their
        // spelling.
        for (const auto& f : c.after) after << QDir::cleanPath(P(f));
        QStringList paths;
        for (const auto& p : Paths(album)) paths << QDir::cleanPath(p);
        EXPECT_EQ(paths, after);
        // No token is left that the album does not use.
        QStringList used;
        for (auto* item : album.sources()->Items()) used << item->directoryToken();
        // Tokens() is expected in sorted order, while the items stand in album order.
        used.sort();
        EXPECT_EQ(Tokens(), used);
        // Stops the test on a wrong count, so that back() below reads the action of this case.
        ASSERT_EQ(static_cast<int>(Actions().size()), actionsBefore + 1);
        EXPECT_EQ(Actions().back(), c.action);
        EXPECT_TRUE(messages.empty());

        album.sources()->Clear();
        for (const auto& t : Tokens()) Platform::Storage::FutureAccessList::Remove(t);
    }
    ASSERT_FALSE(picker->asked.empty());
    // The first request belongs to the cancelled case, so the picker records what it was asked
    // whatever the answer is.
    EXPECT_EQ(picker->asked[0].first, pictures);
    EXPECT_EQ(picker->asked[0].second, QStringLiteral("Add this folder"));
}

TEST_F(AlbumControllerTest, AFolderThatCannotBeKeptShowsTheNoRightsMessageWithItsLink) {
    struct Shown {
        QString title, message, linkText, link;
    };
    std::vector<Shown> shown;
    // Takes the place of the window's own message and copies each part, so the texts can be
    // checked after the coroutine has ended.
    Controls::ControlMessages::SetShowMessageWithLinkAction(
        [&](const QString& title, const QString& message, const Controls::MessageLink& link) -> QCoro::Task<> {
            shown.push_back({title, message, link.Text, link.Uri});
            co_return;
        });
    // The token table cannot be opened: a folder stands where its file goes.
    QDir().mkpath(QDir(Platform::Paths::ConfigDir()).filePath(QStringLiteral("future-access.db")));

    AlbumController album;
    // The token is written by hand, because Add would have to store one in the table that was just
    // blocked.
    album.sources()->Append(new SourceItem(QStringLiteral("$v1-a"), Folder(QStringLiteral("home/a")), true));
    picker->answers.push_back(Folder(QStringLiteral("home/b")));
    QCoro::waitFor(album.OpenAndChooseFolderAsync());
    // Only the folder from before is left: one that gets no token must not enter the list.
    EXPECT_EQ(album.sources()->count(), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Something went wrong. Please try again."));
    EXPECT_EQ(shown[0].message,
              QStringLiteral("Brightmere cannot keep access to this folder. Check that you may read it, then choose it again."));
    EXPECT_EQ(shown[0].linkText, QStringLiteral("How to give access to your folders"));
    // Only the presence of a link is checked, so its target can change without changing this test.
    EXPECT_FALSE(shown[0].link.isEmpty());
    EXPECT_EQ(Actions().back(), QStringLiteral("AlbumControl_Cancel_HasNoRights"));

    // The auto-save row says the same without a title.
    Controls::ChooseFolderController choose;
    picker->answers.push_back(Folder(QStringLiteral("home/c")));
    QCoro::waitFor(choose.ChooseDirectoryAsync());
    EXPECT_EQ(choose.folder(), nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].title.isEmpty());
    EXPECT_EQ(shown[1].linkText, shown[0].linkText);
    EXPECT_EQ(Actions().back(), QStringLiteral("ChooseFolderControl_Cancel_HasNoRights"));
    // The action outlives the test and refers to the local list, so it is cleared here. The next
    // test also counts on none being set.
    Controls::ControlMessages::SetShowMessageWithLinkAction({});
}

TEST_F(AlbumControllerTest, WithoutAMessageOfItsOwnTheLinkGoesIntoTheCoreMessage) {
    QDir().mkpath(QDir(Platform::Paths::ConfigDir()).filePath(QStringLiteral("future-access.db")));
    AlbumController album;
    picker->answers.push_back(Folder(QStringLiteral("home/b")));
    QCoro::waitFor(album.OpenAndChooseFolderAsync());
    // With no link action set, the same failure has to arrive as one plain message that carries
    // the link's wording in its text.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].message.startsWith(QStringLiteral("Brightmere cannot keep access to this folder.")));
    EXPECT_TRUE(messages[0].message.contains(QStringLiteral("How to give access to your folders")));
}

TEST_F(AlbumControllerTest, ChoosingTheAutoSaveFolderReplacesTheOldOneAndItsToken) {
    Controls::ChooseFolderController choose;
    picker->answers.push_back(Folder(QStringLiteral("home/first")));
    QCoro::waitFor(choose.ChooseDirectoryAsync());
    ASSERT_NE(choose.folder(), nullptr);
    const QString first = choose.folder()->directoryToken();
    // An exact comparison: one token is stored, and it is the one the folder carries.
    EXPECT_EQ(Tokens(), QStringList{first});
    EXPECT_EQ(Actions().back(), QStringLiteral("ChooseFolderControl_Custom"));

    picker->answers.push_back(Platform::Storage::StorageFolder::GetFolderFromPath(pictures));
    QCoro::waitFor(choose.ChooseDirectoryAsync());
    ASSERT_NE(choose.folder(), nullptr);
    EXPECT_EQ(choose.folder()->directoryPath(), pictures);
    // Still a single token, so the one for "home/first" was given back when the new folder took
    // its place.
    EXPECT_EQ(Tokens(), QStringList{choose.folder()->directoryToken()});
    // The pictures folder is logged under a name of its own, any other choice as Custom.
    EXPECT_EQ(Actions().back(), QStringLiteral("ChooseFolderControl_PicturesLibrary"));
    EXPECT_EQ(picker->asked.back().second, QStringLiteral("Select this folder"));

    // Cancelling keeps the folder.
    QCoro::waitFor(choose.ChooseDirectoryAsync());
    // Both queued answers are used up, so this last call was a cancel.
    EXPECT_EQ(choose.folder()->directoryPath(), pictures);
    EXPECT_EQ(Actions().back(), QStringLiteral("ChooseFolderControl_Cancel"));
}

TEST_F(AlbumControllerTest, AFailingPickerIsToldToTheUserAndLoggedAsAnAction) {
    picker->fail = true;
    AlbumController album;
    QCoro::waitFor(album.OpenAndChooseFolderAsync());
    Controls::ChooseFolderController choose;
    QCoro::waitFor(choose.ChooseDirectoryAsync());
    // One message from each controller; the failure ends inside the coroutine and does not reach
    // the caller as an exception.
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        EXPECT_TRUE(m.title.isEmpty());
        EXPECT_EQ(m.message, QStringLiteral("Something went wrong. Please try again."));
    }
    const auto actions = Actions();
    // Guards the index below, which reads the last two entries: first the album's action, then the
    // one of the single folder.
    ASSERT_GE(actions.size(), 2u);
    EXPECT_EQ(actions[actions.size() - 2], QStringLiteral("AlbumControl_Cancel_UnexpectedException"));
    EXPECT_EQ(actions.back(), QStringLiteral("ChooseFolderControl_Cancel_UnexpectedException"));
    // No failure report: a picker failure is a usage action only.
    EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                             [](const QString& e) { return e.startsWith(QLatin1String("Exception_")); }));
}

TEST(FolderPathsTest, ComparesByComponentsAndLetterCase) {
    using namespace Controls::FolderPaths;
    struct Case {
        const char* path;
        const char* folder;
        bool same;
        // Also true for the folder itself, so a row with same set has inside set too.
        bool inside;
    };
    // Paths are cleaned before they are compared: "/home/u/a/../Pictures/x" becomes
    // "/home/u/Pictures/x" and so lies inside "/home/u/Pictures". The root already ends in a slash
    // and must still hold "/anything". An empty path on either side matches nothing.
    const Case cases[] = {
        {"/home/u/Pictures", "/home/u/Pictures", true, true},
        {"/home/u/Pictures/", "/home/u/Pictures", true, true},
        {"/home/u/Pictures/2024", "/home/u/Pictures", false, true},
        {"/home/u/Pictures2", "/home/u/Pictures", false, false},
        {"/home/u/pictures", "/home/u/Pictures", false, false},
        {"/home/u/a/../Pictures/x", "/home/u/Pictures", false, true},
        {"/anything", "/", false, true},
        {"", "/home", false, false},
        {"/home", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(AreSame(QString::fromLatin1(c.path), QString::fromLatin1(c.folder)), c.same);
        EXPECT_EQ(IsSameOrInside(QString::fromLatin1(c.path), QString::fromLatin1(c.folder)), c.inside);
    }
}

} // namespace
