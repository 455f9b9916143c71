/*
 * Checks how a SourceItem names itself, finds its folder and opens it, and how a SourceItemList
 * turns its items into what is stored. An item is built from a token and either a folder or a
 * path, and the token's form decides how the folder is found. The asynchronous methods are run to
 * their end with QCoro::waitFor, but the default key fills in its label after construction, so
 * those tests poll for it. The Pictures folder, the recorded messages and the helpers come from
 * the ControlsTest fixture.
 */
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/controls/SourceItem.h"
#include "app/controls/SourceItemList.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Storage/KnownFolders.h"
#include "platform/WaitFor.h"
#include "tests/app/controls/ControlsTestSupport.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
using Models::SourceItem;

namespace {

class SourceItemTest : public Brightmere::Test::ControlsTest {};

TEST_F(SourceItemTest, DisplayNameIsThePathElseTheLabelElseASpace) {
    struct Case {
        const char* name;
        QString path;
        QString label;
        QString shown;
    };
    const Case cases[] = {
        {"a path wins over the label", "/home/u/Pictures", "Pictures", "/home/u/Pictures"},
        {"no path shows the label", "", "Pictures library", "Pictures library"},
        {"a blank path counts as none", "   ", "Camera", "Camera"},
        {"a null path counts as none", QString(), "Camera", "Camera"},
        {"neither gives a space", "", "", " "},
        {"a blank label gives a space too", "", " \t", " "},
    };
    auto folder = Folder(QStringLiteral("home/Pictures/Album"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor takes path and label from the folder, so both are overwritten below and
        // only the case's values decide the name.
        SourceItem item(QStringLiteral("$v1-x"), folder, true);
        QSignalSpy shown(&item, &SourceItem::displayNameChanged);
        item.SetDirectoryPath(c.path);
        item.SetLabel(c.label);
        EXPECT_EQ(item.displayName(), c.shown);
        // A blank path is passed over for the name only; the item still returns it as it was
        // given, three spaces included.
        EXPECT_EQ(item.directoryPath(), c.path);
    }
}

TEST_F(SourceItemTest, ABlankDisplayNameIsKeptAsASpace) {
    SourceItem item(QStringLiteral("$v1-x"), Folder(QStringLiteral("home/a")), true);
    item.SetDisplayName(QStringLiteral("  "));
    EXPECT_EQ(item.displayName(), QStringLiteral(" "));
    item.SetDisplayName(QString());
    EXPECT_EQ(item.displayName(), QStringLiteral(" "));
}

TEST_F(SourceItemTest, AFolderGivesItsPathAndName) {
    auto folder = Folder(QStringLiteral("home/Pictures/Holidays"));
    SourceItem item(QStringLiteral("{TOKEN}"), folder, false);
    EXPECT_EQ(item.directoryPath(), folder->Path());
    // The label is the last part of the path, here Holidays.
    EXPECT_EQ(item.label(), QStringLiteral("Holidays"));
    EXPECT_EQ(item.displayName(), folder->Path());
    EXPECT_FALSE(item.isEnabled());
    EXPECT_FALSE(item.isRemovable());
    // The typed null pointer picks the constructor that takes a folder; the one that takes a path
    // accepts a null string, as the tests below show.
    EXPECT_THROW(SourceItem(QStringLiteral("t"), Platform::Storage::StorageFolderPtr(), true),
                 Platform::ArgumentNullException);
}

TEST_F(SourceItemTest, TheDefaultKeyWithoutAPathResolvesToThePicturesFolder) {
    SourceItem item(QStringLiteral("$v1-default"), QString(), true);
    // The constructor returns before the folder is known, so the label is polled; reading it at
    // once could find it empty.
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return !item.label().isEmpty(); }));
    EXPECT_EQ(item.label(), QStringLiteral("Pictures"));
    EXPECT_EQ(item.directoryPath(), pictures);
    EXPECT_EQ(item.displayName(), pictures);
    EXPECT_TRUE(QCoro::waitFor(item.ValidateAsync()));
}

// Without a Pictures folder the stand-in row still says which folder it is.
TEST_F(SourceItemTest, TheDefaultKeyWithoutAPicturesFolderSaysItIsMissing) {
    // The fixture created this folder, and it must be gone before an item exists, because the item
    // looks for it without being asked.
    ASSERT_TRUE(QDir(pictures).removeRecursively());
    // A null path and a blank one both count as no path, so both must end in the same message.
    for (const QString& path : {QString(), QStringLiteral(" ")}) {
        SourceItem item(QStringLiteral("$v1-default"), path, true);
        ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return !item.label().isEmpty(); }));
        EXPECT_EQ(item.label(), Core::Resources::LocalizedStrings::Get(QStringLiteral("SourceItem_PicturesFolderMissing")));
        EXPECT_EQ(item.displayName(), item.label());
        EXPECT_FALSE(QCoro::waitFor(item.ValidateAsync()));
    }
}

TEST_F(SourceItemTest, FolderLookUpByPathByTokenOrNotAtAll) {
    auto kept = Folder(QStringLiteral("home/kept"));
    // Registers the folder in the real token table, so that the case without a path can be found
    // through its token alone.
    const QString token = Core::Helpers::StorageHelper::AddToFutureAccessList(kept);
    ASSERT_FALSE(token.isEmpty());
    struct Case {
        const char* name;
        QString token;
        QString path;
        QString found; // empty: none
    };
    // The last case differs from the kept folder only in letter case, home/KEPT against home/kept,
    // and must not find it.
    const Case cases[] = {
        {"a path key finds its folder", "$v1-" + kept->Path(), kept->Path(), kept->Path()},
        {"a token without a path finds the kept folder", token, QString(), kept->Path()},
        {"an unknown token finds nothing", "{00000000-0000-0000-0000-000000000000}", QString(), QString()},
        {"a missing folder is nothing", "$v1-gone", Home().Root() + "/gone", QString()},
        {"letter case counts", "$v1-KEPT", Home().Root() + "/home/KEPT", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceItem item(c.token, c.path, true);
        auto folder = QCoro::waitFor(item.GetStorageFolderAsync());
        // No folder is turned into an empty string, so one comparison covers the hits and the
        // misses.
        EXPECT_EQ(folder ? folder->Path() : QString(), c.found);
        // An item is valid exactly when its folder can be found, so both methods must agree in
        // every case.
        EXPECT_EQ(QCoro::waitFor(item.ValidateAsync()), !c.found.isEmpty());
    }
}

TEST_F(SourceItemTest, OpeningAMissingFolderTellsTheUserWithoutEmptyQuotes) {
    struct Case {
        const char* name;
        QString path;
        QString expected;
    };
    const QString gone = Home().Root() + "/gone";
    const Case cases[] = {
        {"the path in its quotes", gone,
         "The folder '" + gone +
             "' cannot be found. It may have been moved, renamed or removed, or its drive is not connected."},
        {"no path, no quotes", QString(),
         "The folder cannot be found. It may have been moved, renamed or removed, or its drive is not connected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture collects messages for the whole test, so they are cleared to make the count
        // of one belong to this case.
        messages.clear();
        // This token was never registered, so neither the path nor the token leads to a folder.
        SourceItem item(QStringLiteral("{11111111-0000-0000-0000-000000000000}"), c.path, true);
        QCoro::waitFor(item.OpenFolderAsync());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QStringLiteral("Something went wrong. Please try again."));
        EXPECT_EQ(messages[0].message, c.expected);
    }
}

TEST_F(SourceItemTest, AnAlbumIsStoredSoThatItReadsBackTheSame) {
    Models::SourceItemList list;
    auto folder = Folder(QStringLiteral("home/Pictures/Holidays"));
    list.Append(new SourceItem(QStringLiteral("$v1-a"), folder, false));
    list.Append(new SourceItem(QStringLiteral("{TOKEN-B}"), Folder(QStringLiteral("home/b")), false));
    list.Append(new SourceItem(QStringLiteral("{TOKEN-C}"), Folder(QStringLiteral("home/c")), true));
    list.Append(new SourceItem(QStringLiteral("$v1-default"), Folder(QStringLiteral("home/Pictures")), false));
    // An item without a token still takes its place in the map, which makes the size five.
    list.Append(new SourceItem(QString(), Folder(QStringLiteral("home/untokened")), false));

    const auto map = list.ToFolderMap();
    ASSERT_EQ(map.size(), 5u);
    EXPECT_EQ(map.at(QStringLiteral("$v1-a")), std::optional<QString>(folder->Path()));
    // A $v1- key is stored with its path, while any other token is stored without one and has to
    // be looked up in the token table.
    EXPECT_EQ(map.at(QStringLiteral("{TOKEN-B}")), std::optional<QString>());
    EXPECT_EQ(map.at(QStringLiteral("$v1-default")), std::optional<QString>(pictures));
    // Lists the disabled items in list order, {TOKEN-C} being left out as enabled. Each appears
    // under what identifies it: the path for $v1-a and for the item without a token, but the key
    // itself for {TOKEN-B} and for $v1-default.
    EXPECT_EQ(list.DisabledFolders(), (QStringList{folder->Path(), QStringLiteral("{TOKEN-B}"),
                                                   QStringLiteral("$v1-default"), Home().Root() + "/home/untokened"}));
}

TEST_F(SourceItemTest, OpeningAFolderHandsItToTheFileManager) {
    // A file manager of our own, first on the path, writes down what it was given.
    const QString bin = Home().MakeDir(QStringLiteral("bin"));
    const QString record = Home().Root() + QStringLiteral("/opened.txt");
    QFile script(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written under another name and then renamed, so the record appears only when complete and
    // the wait below cannot catch it half written. printf '%s' adds no newline, which lets the
    // content equal the path exactly.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n").arg(record).toUtf8());
    // Closing writes the buffer out; Linux also refuses to run a file that is still open for
    // writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Put in front of the old value, so that this xdg-open is found before an installed one while
    // the script's own mv still resolves.
    qputenv("PATH", bin.toUtf8() + ':' + path);

    auto folder = Folder(QStringLiteral("home/Pictures/Holidays"));
    SourceItem item(QStringLiteral("{TOKEN}"), folder, true);
    QCoro::waitFor(item.OpenFolderAsync());
    // Put back before the checks, so that a failing one cannot leave the changed path to later
    // tests.
    qputenv("PATH", path);
    EXPECT_TRUE(messages.empty());
    // The file manager runs as a process of its own, so its record may appear after
    // OpenFolderAsync() has finished.
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return QFile::exists(record); }));
    QFile opened(record);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()), folder->Path());
}

} // namespace
