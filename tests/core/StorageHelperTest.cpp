/*
 * Runs the storage helpers against real files in a temporary home and checks two things together:
 * what a call returns and which report codes it leaves behind. ReportCapture collects the codes,
 * so a quiet failure and a reported one can be told apart. Retry waits and file pickers are
 * replaced by recording doubles, installed through process-wide hooks that the fixture clears
 * after each test. Many tests walk a table of cases, with a fresh capture per row where reports
 * are compared. Other tests cover access tokens, user folders, the file manager and picture
 * metadata.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <gtest/gtest.h>

#include "core/Storage/StorageHelper.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Storage/FilePickers.h"
#include "platform/Storage/StorageItems.h"
#include "platform/WaitFor.h"
#include "tests/core/StorageTestSupport.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::ReportCapture;
using Brightmere::Test::WriteFile;
using Core::Helpers::StorageHelper;
namespace S = Platform::Storage;

namespace {

// Records the waits between tries and runs an action on the n-th one.
class ScriptedDelay final : public Platform::IDelay {
public:
    // Returns without sleeping, so retry tests take no real time. The wait is stored before the
    // action runs, which makes the number passed to the action start at 1.
    QCoro::Task<> Wait(std::chrono::milliseconds d) override {
        waits.push_back(static_cast<int>(d.count()));
        // The action is optional; calling an empty std::function would throw.
        if (onWait) onWait(static_cast<int>(waits.size()));
        co_return;
    }
    std::vector<int> waits;
    // Receives the number of waits so far, counted since the list was last cleared.
    std::function<void(int)> onWait;
};

// A file picker that answers with a file it was given and keeps what it was asked.
class RecordingPickerHost final : public S::IFilePickerHost {
public:
    QCoro::Task<S::StorageFilePtr> PickSingleFileAsync(const S::FileOpenPickerOptions& options) override {
        open = options;
        // The copy keeps answer intact, so one host can answer several picks in a row.
        S::StorageFilePtr chosen = answer; // co_return moves from what it is given
        co_return chosen;
    }
    QCoro::Task<S::StorageFilePtr> PickSaveFileAsync(const S::FileSavePickerOptions& options) override {
        save = options;
        S::StorageFilePtr chosen = answer;
        co_return chosen;
    }
    // Folder picking has no scripted answer here and always gives a null folder.
    QCoro::Task<S::StorageFolderPtr> PickSingleFolderAsync(const QString&) override { co_return {}; }
    S::StorageFilePtr answer;
    S::FileOpenPickerOptions open;
    S::FileSavePickerOptions save;
};

// Holds an existing, empty folder for the tests to fill, and waits for the helpers' tasks so that
// the tests can be written as plain sequential code.
class StorageHelperTest : public Brightmere::Test::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        folderPath_ = Home().MakeDir("data/brightmere/Bing");
        folder_ = S::StorageFolder::GetFolderFromPath(folderPath_);
    }
    // The delay, the token source and the picker host are global. They are cleared here and not at
    // the end of a test, because a failed ASSERT leaves the test body early while TearDown still
    // runs.
    void TearDown() override {
        Platform::Delay::Set(nullptr);
        StorageHelper::UsedStorageItemTokens = {};
        S::FilePickers::SetHost(nullptr);
        TempHomeTest::TearDown();
    }
    // Hands back the task's result; the overload below takes tasks that have none.
    template <typename T>
    static T Wait(QCoro::Task<T>&& t) {
        return Platform::WaitFor(std::move(t));
    }
    static void Wait(QCoro::Task<>&& t) { Platform::WaitFor(std::move(t)); }

    QString folderPath_;
    S::StorageFolderPtr folder_;
};

} // namespace

TEST_F(StorageHelperTest, LookUpsByNameStayInTheirFolderAndNeverFail) {
    WriteFile(folderPath_ + "/picture.jpg");
    // This file really exists, so a null answer for "../outside.jpg" shows that the name was
    // refused and not merely missing.
    WriteFile(folderPath_ + "/../outside.jpg");
    QDir().mkpath(folderPath_ + "/sub");
    ReportCapture reports;
    struct Case {
        QString name;
        // A name of the wrong kind counts as not found: "sub" is null when asked for as a file.
        bool file, folder; // found as a file, as a folder
    };
    const Case cases[] = {
        {"picture.jpg", true, false},
        {"sub", false, true},
        {"missing.jpg", false, false},
        {"   ", false, false},
        {"", false, false},
        {"../outside.jpg", false, false},
        {"..", false, false},
        {folderPath_ + "/picture.jpg", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wait(StorageHelper::TryGetFileAsync(folder_, c.name)) != nullptr, c.file) << c.name.toStdString();
        EXPECT_EQ(Wait(StorageHelper::TryGetFolderAsync(folder_, c.name)) != nullptr, c.folder) << c.name.toStdString();
    }
    EXPECT_FALSE(Wait(StorageHelper::TryGetFileAsync(nullptr, "picture.jpg")));
    EXPECT_EQ(Wait(StorageHelper::TryGetFileAsync(folder_, "PICTURE.jpg")), nullptr); // names are exact here
    // None of the failed look-ups above may leave a report, not even those with a null folder or a
    // name that leads outside.
    EXPECT_TRUE(reports.Codes().isEmpty());

    auto files = Wait(StorageHelper::TryGetFilesAsync(folder_));
    // One entry: the subfolder is not listed among the files. The assertion guards the index
    // below.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]->Name(), "picture.jpg");
    // folder_ now names a folder that is gone; listing it gives an empty result, the same as for a
    // null folder.
    QDir(folderPath_).removeRecursively();
    EXPECT_TRUE(Wait(StorageHelper::TryGetFilesAsync(folder_)).empty());
    EXPECT_TRUE(Wait(StorageHelper::TryGetFilesAsync(nullptr)).empty());
}

TEST_F(StorageHelperTest, LookUpsByPathReportOnlyWhatMatters) {
    const QString file = WriteFile(folderPath_ + "/picture.jpg");
    struct Case {
        QString path;
        bool folder, file;
        // Kept apart because the same path can be quiet in one look-up and reported in the other.
        QStringList folderReports, fileReports;
    };
    // A missing path is quiet when asked for as a folder but gives SRH022 when asked for as a
    // file. A relative path is reported by both, under different codes, and a blank one by
    // neither.
    const Case cases[] = {
        {folderPath_, true, false, {}, {"SRH022"}},
        {file, false, true, {}, {}},
        {folderPath_ + "/missing", false, false, {}, {"SRH022"}},
        {"  ", false, false, {}, {}},
        {"relative/path", false, false, {"SRH010"}, {"SRH022"}},
    };
    for (const auto& c : cases) {
        ReportCapture reports;
        EXPECT_EQ(Wait(StorageHelper::TryGetFolderFromPathAsync(c.path)) != nullptr, c.folder) << c.path.toStdString();
        EXPECT_EQ(reports.Codes(), c.folderReports) << c.path.toStdString();
        // Without this the codes of the folder look-up would be counted again for the file
        // look-up.
        reports.Clear();
        EXPECT_EQ(Wait(StorageHelper::TryGetFileFromPathAsync(c.path)) != nullptr, c.file) << c.path.toStdString();
        EXPECT_EQ(reports.Codes(), c.fileReports) << c.path.toStdString();
    }
}

TEST_F(StorageHelperTest, DeletionIsQuietAboutWhatIsAlreadyGone) {
    const QString path = WriteFile(folderPath_ + "/old.jpg");
    auto file = S::StorageFile::GetFileFromPath(path);
    ReportCapture reports;
    // The last argument decides whether a null item is reported: true gives SRH006, as checked
    // further down, and false stays quiet. An item that is already gone is quiet even with true.
    Wait(StorageHelper::TryDeleteItemAsync(file, S::StorageDeleteOption::PermanentDelete, true));
    EXPECT_FALSE(QFile::exists(path));
    Wait(StorageHelper::TryDeleteItemAsync(file, S::StorageDeleteOption::PermanentDelete, true)); // gone already
    Wait(StorageHelper::TryDeleteItemAsync(nullptr, S::StorageDeleteOption::PermanentDelete, false));
    EXPECT_TRUE(reports.Codes().isEmpty());
    Wait(StorageHelper::TryDeleteItemAsync(nullptr, S::StorageDeleteOption::PermanentDelete, true));
    EXPECT_EQ(reports.Codes(), QStringList{"SRH006"});

    // The default option moves the item to the trash.
    const QString trashed = WriteFile(folderPath_ + "/trashed.jpg", "keep me");
    Wait(StorageHelper::TryDeleteItemAsync(S::StorageFile::GetFileFromPath(trashed), S::StorageDeleteOption::Default,
                                           true));
    EXPECT_FALSE(QFile::exists(trashed));
    // Deleted files go to Trash/files under the data home, with their content kept.
    EXPECT_EQ(Brightmere::Test::ReadFile(Home().DataHome() + "/Trash/files/trashed.jpg"), "keep me");
    // A folder goes with everything in it.
    WriteFile(folderPath_ + "/sub/inner.jpg");
    Wait(StorageHelper::TryDeleteItemAsync(S::StorageFolder::GetFolderFromPath(folderPath_ + "/sub"),
                                           S::StorageDeleteOption::PermanentDelete, true));
    EXPECT_FALSE(QFileInfo::exists(folderPath_ + "/sub"));
    // Still the single code from the null item, so the later deletions reported nothing.
    EXPECT_EQ(reports.Codes(), QStringList{"SRH006"});
}

TEST_F(StorageHelperTest, FolderCreationChecksItsArguments) {
    struct Case {
        bool parent;
        QString name;
        bool created;
        QStringList reports;
    };
    // SRH007 marks a missing parent or an empty name, both caught before the folder is asked;
    // SRH008 marks a name that would leave the parent.
    const Case cases[] = {
        {true, "WinSpotlight", true, {}},           {true, "WinSpotlight", true, {}}, // opened the second time
        {false, "WinSpotlight", false, {"SRH007"}}, {true, "", false, {"SRH007"}},
        {true, "../escaped", false, {"SRH008"}},    {true, "/tmp/absolute", false, {"SRH008"}},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so codes do not add up over the table.
        ReportCapture reports;
        auto made = Wait(StorageHelper::TryCreateFolderAsync(c.parent ? folder_ : nullptr, c.name,
                                                             S::CreationCollisionOption::OpenIfExists));
        EXPECT_EQ(made != nullptr, c.created) << c.name.toStdString();
        EXPECT_EQ(reports.Codes(), c.reports) << c.name.toStdString();
    }
    // The null result alone would not show that nothing was created outside the parent.
    EXPECT_FALSE(QFileInfo::exists(folderPath_ + "/../escaped"));
    EXPECT_TRUE(QFileInfo(folderPath_ + "/WinSpotlight").isDir());
}

TEST_F(StorageHelperTest, FileCreationTriesAgainAsLongAsItIsWorthIt) {
    auto delay = std::make_shared<ScriptedDelay>();
    // From here on the helper's waits are recorded and not slept.
    Platform::Delay::Set(delay);
    struct Case {
        const char* what;
        bool folder;
        QString name;
        bool created;
        // The waits in milliseconds, one between each two tries: {10, 20} means three tries, with
        // no wait after the last.
        std::vector<int> waits;
        QStringList reports;
    };
    // The name is taken by a folder, so a file cannot be created there even with ReplaceExisting.
    QDir().mkpath(folderPath_ + "/taken-by-a-folder.jpg");
    // A null folder or an empty name gives SRH004 without a single try. Failures met while
    // creating give SRH005, and only after the tries are used up.
    const Case cases[] = {
        {"a new file", true, "new.jpg", true, {}, {}},
        {"no folder: no wait", false, "new.jpg", false, {}, {"SRH004"}},
        {"empty name", true, "", false, {}, {"SRH004"}},
        {"blank name: refused by the folder, three tries", true, "   ", false, {10, 20}, {"SRH005"}},
        {"a way out of the folder", true, "../escaped.jpg", false, {10, 20}, {"SRH005"}},
        {"a folder in the way", true, "taken-by-a-folder.jpg", false, {10, 20}, {"SRH005"}},
    };
    for (const auto& c : cases) {
        // The delay object is shared by all rows, so the waits of the row before must go.
        delay->waits.clear();
        ReportCapture reports;
        auto file = Wait(StorageHelper::TryCreateFileAsync(c.folder ? folder_ : nullptr, c.name,
                                                           S::CreationCollisionOption::ReplaceExisting));
        EXPECT_EQ(file != nullptr, c.created) << c.what;
        EXPECT_EQ(delay->waits, c.waits) << c.what;
        EXPECT_EQ(reports.Codes(), c.reports) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(folderPath_ + "/../escaped.jpg"));

    // Replacing gives an empty file in place of the old one.
    WriteFile(folderPath_ + "/old.jpg", "old content");
    auto replaced =
        Wait(StorageHelper::TryCreateFileAsync(folder_, "old.jpg", S::CreationCollisionOption::ReplaceExisting));
    // The size check below needs a file to look at.
    ASSERT_TRUE(replaced);
    EXPECT_EQ(QFileInfo(replaced->Path()).size(), 0);
}

TEST_F(StorageHelperTest, FileCreationWaitsLongerForABusyFile) {
    // A running program's file cannot be opened for writing: the busy kind of
    // failure, tried up to ten times.
    const QString busy = folderPath_ + "/busy.bin";
    // A private copy of a real program, which can be run and overwritten without touching the
    // system's own.
    ASSERT_TRUE(QFile::copy("/bin/sleep", busy));
    // Owner write access is needed so that the opening fails because the program runs, not for
    // lack of permission.
    QFile::setPermissions(busy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto startBusy = [&](QProcess& p) {
        p.start(busy, {"60"});
        // The file is busy only once the program is running, so the test must not go on before
        // that.
        ASSERT_TRUE(p.waitForStarted(30000));
    };
    auto delay = std::make_shared<ScriptedDelay>();
    Platform::Delay::Set(delay);

    {
        QProcess program;
        startBusy(program);
        ReportCapture reports;
        EXPECT_FALSE(
            Wait(StorageHelper::TryCreateFileAsync(folder_, "busy.bin", S::CreationCollisionOption::OpenIfExists)));
        // Nine waits lie between ten tries, each 10 ms longer than the one before. They would add
        // up to 450 ms with a real delay.
        EXPECT_EQ(delay->waits, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90}));
        EXPECT_EQ(reports.Codes(), QStringList{"SRH005"});
        // Ended and waited for, so that the file is free again before the next block starts its
        // own copy.
        program.kill();
        program.waitForFinished(30000);
    }
    {
        // The program ends while the helper waits: a later try succeeds.
        QProcess program;
        startBusy(program);
        // The first block left nine waits, which would shift the count passed to onWait.
        delay->waits.clear();
        // Ends the program during the third wait, so tries one to three fail and the fourth
        // succeeds. The lambda refers to the local program, so no wait may happen after this
        // block.
        delay->onWait = [&](int n) {
            if (n == 3) {
                program.kill();
                // The kill takes effect only when the process has ended; without this wait the
                // fourth try could still find the file busy.
                program.waitForFinished(30000);
            }
        };
        ReportCapture reports;
        EXPECT_TRUE(
            Wait(StorageHelper::TryCreateFileAsync(folder_, "busy.bin", S::CreationCollisionOption::OpenIfExists)));
        // Three waits and no fourth: the helper stops as soon as a try succeeds, and earlier
        // failures are not reported.
        EXPECT_EQ(delay->waits, (std::vector<int>{10, 20, 30}));
        EXPECT_TRUE(reports.Codes().isEmpty());
    }
}

TEST_F(StorageHelperTest, PicturesLibraryIsTheXdgPicturesFolder) {
    // The library is null when its folder is missing; the look-up does not create one.
    EXPECT_FALSE(StorageHelper::TryGetPicturesLibrary()); // ~/Pictures does not exist yet
    Home().MakeDir("home/Pictures");
    auto library = StorageHelper::TryGetPicturesLibrary();
    ASSERT_TRUE(library);
    EXPECT_EQ(library->Path(), Home().Home() + "/Pictures");

    // The user's own choice, as xdg-user-dirs keeps it.
    Home().MakeDir("home/Bilder");
    WriteFile(Home().ConfigHome() + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    // The setting is read again on each call, so the new choice counts at once, with $HOME
    // replaced by the temporary home.
    library = StorageHelper::TryGetPicturesLibrary();
    ASSERT_TRUE(library);
    EXPECT_EQ(library->Path(), Home().Home() + "/Bilder");
    // Set to the home folder itself, the folder is switched off: ~/Pictures again.
    WriteFile(Home().ConfigHome() + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
    EXPECT_EQ(StorageHelper::TryGetPicturesLibrary()->Path(), Home().Home() + "/Pictures");
    // An absolute path, the last of the assignments, as the shell would take them.
    const QString photos = Home().MakeDir("home/Photos Folder");
    // Bilder is assigned first and the photos folder second, so the second wins. Its name has a
    // space, which the quotes keep together, and the comment line is skipped.
    WriteFile(Home().ConfigHome() + "/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"" +
                  photos.toUtf8() + "\"\n");
    EXPECT_EQ(StorageHelper::TryGetPicturesLibrary()->Path(), photos);
}

// A token stands for a folder or file across sessions. This follows one from its creation through
// look-up to removal, which depends on how many settings still use it.
TEST_F(StorageHelperTest, TokensNameFoldersUntilNoSettingUsesThem) {
    const QString album = Home().MakeDir("home/Album");
    auto folder = S::StorageFolder::GetFolderFromPath(album);
    EXPECT_THROW(StorageHelper::AddToFutureAccessList(nullptr), Platform::ArgumentNullException);
    const QString token = StorageHelper::AddToFutureAccessList(folder);
    ASSERT_FALSE(token.isEmpty());
    // Keys with this prefix are judged by their path in the user rights check, so a token must not
    // look like one.
    EXPECT_FALSE(token.startsWith("$v1-"));
    EXPECT_NE(StorageHelper::AddToFutureAccessList(folder), token); // every addition gets its own token
    // The list is kept on disk, under the configuration home.
    EXPECT_TRUE(QFile::exists(Home().ConfigHome() + "/brightmere/future-access.db"));

    ReportCapture reports;
    auto item = Wait(StorageHelper::GetItemFromFutureAccessListAsync(token));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->IsOfType(S::StorageItemTypes::Folder));
    EXPECT_EQ(item->Path(), album);
    EXPECT_FALSE(Wait(StorageHelper::GetItemFromFutureAccessListAsync("{not-a-token}")));
    // Quotes in a token are ordinary characters: the text matches no entry, and nothing is
    // reported.
    EXPECT_FALSE(Wait(StorageHelper::GetItemFromFutureAccessListAsync("x' OR '1'='1")));
    EXPECT_TRUE(reports.Codes().isEmpty());

    // Removal: the settings' uses decide.
    StorageHelper::RemoveFromFutureAccessList(token, 1); // before the data start-up: reported, kept
    EXPECT_EQ(reports.Codes(), QStringList{"SRH016"});
    struct Case {
        QStringList used;
        // The number of uses at which the token may still go. It is removed when the settings name
        // it no more than n times.
        int n;
        bool removed;
    };
    // Two uses with n = 1 keep the token, one use with n = 0 keeps it, and one use with n = 1
    // removes it; "other" does not count as a use.
    for (const Case& c : {Case{{token, token}, 1, false}, Case{{token}, 0, false}, Case{{"other", token}, 1, true}}) {
        // Each row removes a token of its own, because a removed one could not serve the next row.
        const QString t = StorageHelper::AddToFutureAccessList(folder);
        QStringList used = c.used;
        // The table was written with the first token; its places are filled with this row's token,
        // and "other" stays as it is.
        used.replaceInStrings(token, t);
        // Captures the list by value, so the hook does not depend on a local that ends with this
        // pass of the loop.
        StorageHelper::UsedStorageItemTokens = [used] { return used; };
        StorageHelper::RemoveFromFutureAccessList(t, c.n);
        EXPECT_EQ(Wait(StorageHelper::GetItemFromFutureAccessListAsync(t)) == nullptr, c.removed) << c.used.size();
    }
    // A token the list does not hold: the settings are not even asked.
    StorageHelper::UsedStorageItemTokens = []() -> QStringList { throw Platform::InvalidOperationException("asked"); };
    // The hook set above throws when called, so a question to the settings could not pass
    // unnoticed.
    StorageHelper::RemoveFromFutureAccessList("{unknown}", 0);
    EXPECT_EQ(reports.Codes(), QStringList{"SRH016"});

    // A folder that went away answers none, quietly.
    QDir(album).removeRecursively();
    // The list may still hold the token, but the folder behind it is gone, and that gives null
    // with no new report.
    EXPECT_FALSE(Wait(StorageHelper::GetItemFromFutureAccessListAsync(token)));
    EXPECT_EQ(reports.Codes(), QStringList{"SRH016"});
}

TEST_F(StorageHelperTest, UserRightsOnFoldersAndMapEntries) {
    const QString album = Home().MakeDir("home/Album");
    const QString file = WriteFile(album + "/a.jpg");
    const QString folderToken = StorageHelper::AddToFutureAccessList(S::StorageFolder::GetFolderFromPath(album));
    const QString fileToken = StorageHelper::AddToFutureAccessList(S::StorageFile::GetFileFromPath(file));
    struct Case {
        // The path belongs to keys with the "$v1-" prefix; a token row leaves it null and is
        // looked up in the access list.
        QString key, path;
        bool allowed;
        QStringList reports;
    };
    // Only an existing folder gives rights: a file is refused whether it is named by path or by
    // token. A relative path is the one case that is reported, and a blank key is refused even
    // with a good path.
    const Case cases[] = {
        {"$v1-default", QString(), false, {}},
        {"$v1-album", album, true, {}},
        {"$v1-gone", album + "/gone", false, {}},
        {"$v1-file", file, false, {}},
        {"$v1-relative", "home/Album", false, {"SRH002"}},
        {folderToken, QString(), true, {}},
        {fileToken, QString(), false, {}},
        {"{unknown}", QString(), false, {}},
        {"  ", album, false, {}},
    };
    for (const auto& c : cases) {
        ReportCapture reports;
        EXPECT_EQ(Wait(StorageHelper::CheckingUserRightsAsync(c.key, c.path)), c.allowed) << c.key.toStdString();
        EXPECT_EQ(reports.Codes(), c.reports) << c.key.toStdString();
    }
    // The overload without a path treats a blank key the same way.
    EXPECT_FALSE(Wait(StorageHelper::CheckingUserRightsAsync(QString("   "))));
}

TEST_F(StorageHelperTest, PickersNeedChoicesAndAWindow) {
    ReportCapture reports;
    // Message and parameter name are both compared, so the call is caught by hand. The two pickers
    // use different texts, and changing either one breaks its check.
    try {
        Wait(StorageHelper::OpenFileAsync({}));
        ADD_FAILURE();
    } catch (const Platform::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "There is no filter type choices configured!");
        EXPECT_EQ(e.ParamName(), "filterTypeChoices");
    }
    try {
        Wait(StorageHelper::ChooseFileAsync({}, "picture.jpg"));
        ADD_FAILURE();
    } catch (const Platform::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "There is no filte type choices configured!");
        EXPECT_EQ(e.ParamName(), "fileTypeChoices");
    }
    // A missing choice is the caller's mistake: it is thrown and not reported as well.
    EXPECT_TRUE(reports.Codes().isEmpty());

    // No window: nothing chosen.
    EXPECT_FALSE(Wait(StorageHelper::OpenFileAsync({".jpg"})));
    // The order of the entries matters, since the first one supplies the default extension.
    StorageHelper::FileTypeChoices choices{{"JPEG", {".jpg", ".jpeg"}}, {"PNG", {".png"}}};
    EXPECT_FALSE(Wait(StorageHelper::ChooseFileAsync(choices, "Lake.jpg")));

    // The test keeps its own pointer to the host so that it can read the recorded options after
    // the helper has returned.
    auto host = std::make_shared<RecordingPickerHost>();
    host->answer = S::StorageFile::GetFileFromPath(WriteFile(folderPath_ + "/chosen.jpg"));
    S::FilePickers::SetHost(host);
    auto picked = Wait(StorageHelper::OpenFileAsync({".jpg", ".png"}));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->Name(), "chosen.jpg");
    EXPECT_EQ(host->open.fileTypeFilter, (QStringList{".jpg", ".png"}));
    // The caller names no start folder; the helper fills in Pictures under the home folder.
    EXPECT_EQ(host->open.suggestedStartFolder, Home().Home() + "/Pictures");
    EXPECT_TRUE(Wait(StorageHelper::ChooseFileAsync(choices, "Lake.jpg")));
    // ".jpg" is the first extension of the first choice, "JPEG".
    EXPECT_EQ(host->save.defaultFileExtension, ".jpg");
    EXPECT_EQ(host->save.suggestedFileName, "Lake.jpg");
    // The choices must reach the host in the order given, not just as the same set.
    EXPECT_EQ(host->save.fileTypeChoices.keys(), (std::vector<QString>{"JPEG", "PNG"}));
}

TEST_F(StorageHelperTest, FoldersOpenInTheFileManagerThroughXdgOpen) {
    // A stand-in xdg-open on the PATH writes down what it was asked to open.
    const QString bin = Home().MakeDir("bin");
    const QString log = bin + "/opened.log";
    // The script appends each argument on a line of its own, so a path split at its space would
    // show up as two lines. Only %1 is filled in, with the log path; %s is left for the shell's
    // printf.
    WriteFile(bin + "/xdg-open", QString("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(log).toUtf8());
    // Without the execute right the script could not be started.
    QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // Placed in front of the old value, so this script is found before an installed one.
    qputenv("PATH", (bin + ":").toUtf8() + oldPath);
    // The launched program runs on its own, so the log is polled every 10 ms for up to 30 seconds.
    // Line ends are counted so that a half-written line does not pass as done. If time runs out,
    // whatever is there is returned and the comparison fails.
    auto waitForLines = [&](int n) {
        for (int i = 0; i < 3000 && Brightmere::Test::ReadFile(log).count('\n') < n; ++i) QThread::msleep(10);
        return QString::fromUtf8(Brightmere::Test::ReadFile(log)).split('\n', Qt::SkipEmptyParts);
    };

    ReportCapture reports;
    // The typed null pointers choose between the folder and file overloads; both answer false
    // without a report.
    EXPECT_FALSE(Wait(StorageHelper::OpenInFileExplorerAsync(S::StorageFolderPtr())));
    EXPECT_FALSE(Wait(StorageHelper::OpenInFileExplorerAsync(S::StorageFilePtr())));
    EXPECT_TRUE(Wait(StorageHelper::OpenInFileExplorerAsync(folder_)));
    EXPECT_EQ(waitForLines(1), QStringList{folderPath_});
    // For a file it is the containing folder that is opened. The space in the folder name must
    // survive, and the leading dash of the file name never reaches the command.
    const QString picture = WriteFile(folderPath_ + "/sub folder/-picture.jpg");
    EXPECT_TRUE(Wait(StorageHelper::OpenInFileExplorerAsync(S::StorageFile::GetFileFromPath(picture))));
    EXPECT_EQ(waitForLines(2), (QStringList{folderPath_, folderPath_ + "/sub folder"}));
    // A file whose path has no folder part: reported, and nothing is launched.
    EXPECT_FALSE(Wait(StorageHelper::OpenInFileExplorerAsync(std::make_shared<S::StorageFile>("picture.jpg"))));
    EXPECT_EQ(reports.Codes(), QStringList{"SRH023"});
    // The environment belongs to the whole process, so the old value is put back for the tests
    // that follow.
    qputenv("PATH", oldPath);
    EXPECT_EQ(waitForLines(2).size(), 2);
}

// Writes properties into a real JPEG and reads them back, then checks that a failed write leaves
// the file byte for byte as it was.
TEST_F(StorageHelperTest, PictureMetadataIsWrittenInPlaceAndReadBack) {
    const QString path = folderPath_ + "/OHR.Lake_1920x1080.jpg";
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    // The metadata needs a picture that can be decoded, so the test stops here if none could be
    // written.
    ASSERT_TRUE(image.save(path, "JPEG", 90));
    auto file = S::StorageFile::GetFileFromPath(path);

    ReportCapture reports;
    S::BitmapPropertySet metadata;
    metadata.set("System.ApplicationName", {QString("Exported by Brightmere"), S::PropertyType::String});
    metadata.set("System.Title", {QString("Lake at dawn"), S::PropertyType::String});
    // A blank name is skipped without a report, and the other properties are still written.
    metadata.set("   ", {QString("ignored: blank name"), S::PropertyType::String});
    metadata.set("System.Subject", {QVariant(), S::PropertyType::String}); // no value: not written
    metadata.set("System.Copyright", {QString("Jane Doe/Getty Images"), S::PropertyType::String});
    metadata.set("System.DateAcquired",
                 {QDateTime(QDate(2024, 5, 1), QTime(6, 30), Qt::OffsetFromUTC, 7200), S::PropertyType::DateTime});
    Wait(StorageHelper::AddImageMetadataAsync(file, metadata));
    EXPECT_TRUE(reports.Codes().isEmpty()) << reports.Codes().join(",").toStdString();

    // System.Subject is asked for too, so that its absence below means it was not written and not
    // that it was not requested.
    auto read = Wait(StorageHelper::GetImageMetadataAsync(
        file, {"System.Copyright", "System.Title", "System.Subject", "System.DateAcquired", "System.ApplicationName"}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value("System.Title").value_or(QVariant()).toString(), "Lake at dawn");
    EXPECT_EQ(read->value("System.Copyright").value_or(QVariant()).toString(), "Jane Doe/Getty Images");
    EXPECT_EQ(read->value("System.ApplicationName").value_or(QVariant()).toString(), "Exported by Brightmere");
    // Times come back in UTC: 06:30 at an offset of 7200 seconds is 04:30.
    EXPECT_EQ(read->value("System.DateAcquired").value_or(QVariant()).toDateTime(),
              QDateTime(QDate(2024, 5, 1), QTime(4, 30), Qt::UTC));
    EXPECT_FALSE(read->contains("System.Subject"));
    // The file must still decode at 64 by 48 after its metadata was changed in place.
    QImage back(path);
    EXPECT_EQ(back.size(), image.size());

    // A property the format cannot carry: reported, and the file is left alone.
    const QByteArray before = Brightmere::Test::ReadFile(path);
    S::BitmapPropertySet unknown;
    // A title that could be written goes along with the unknown property, to show that the set is
    // written whole or not at all.
    unknown.set("System.Title", {QString("Changed"), S::PropertyType::String});
    unknown.set("System.Unheard.Of", {QString("x"), S::PropertyType::String});
    Wait(StorageHelper::AddImageMetadataAsync(file, unknown));
    EXPECT_EQ(reports.Codes(), QStringList{"SRH013"});
    // The old bytes are still there, so "Changed" was not written either.
    EXPECT_EQ(Brightmere::Test::ReadFile(path), before);

    // Not a picture at all: reported once, nothing thrown.
    reports.Clear();
    auto text = S::StorageFile::GetFileFromPath(WriteFile(folderPath_ + "/notes.jpg", "just text"));
    Wait(StorageHelper::AddImageMetadataAsync(text, metadata));
    EXPECT_EQ(reports.Codes(), QStringList{"SRH015"});
    EXPECT_EQ(Brightmere::Test::ReadFile(text->Path()), "just text");
    // A file that is no picture gives an empty set, while a null file gives no set at all, as
    // checked below.
    EXPECT_TRUE(Wait(StorageHelper::GetImageMetadataAsync(text, {"System.Title"}))->empty());

    // Nothing to do.
    Wait(StorageHelper::AddImageMetadataAsync(nullptr, metadata));
    Wait(StorageHelper::AddImageMetadataAsync(file, std::nullopt));
    Wait(StorageHelper::AddImageMetadataAsync(file, S::BitmapPropertySet{}));
    EXPECT_FALSE(Wait(StorageHelper::GetImageMetadataAsync(nullptr, {"System.Title"})));
    // Reading a file that is gone throws to the caller, unlike the writing failures above, which
    // are only reported.
    EXPECT_THROW(Wait(StorageHelper::GetImageMetadataAsync(std::make_shared<S::StorageFile>(folderPath_ + "/gone.jpg"),
                                                           {"System.Title"})),
                 Platform::FileNotFoundException);
    // Still the one code from the text file: neither the empty calls nor the thrown failure added
    // a report.
    EXPECT_EQ(reports.Codes(), QStringList{"SRH015"});
}
