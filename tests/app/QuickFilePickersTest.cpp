#include <QAccessible>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickControls2/QQuickStyle>
#include <gtest/gtest.h>

#include "app/services/QuickFilePickers.h"
#include "core/Resources/LocalizedStrings.h"
#include "platform/Storage/KnownFolders.h"
#include "tests/support/PortalFileChooser.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QuickObjects.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;
namespace S = Quorvel::BrightmereApp::Platform::Storage;

namespace {

using Brightmere::Test::Collect;
using Brightmere::Test::WaitUntil;

// The window's pickers over a window of their engine: a picture to open
// chosen or the dialog closed with Escape, a folder the same.
class QuickFilePickersTest : public Brightmere::Test::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        // The style has to be chosen before anything loads Qt Quick Controls, as a later setStyle
        // has no effect. The window below imports only QtQuick and its Window module.
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport QtQuick.Window\nWindow { width: 900; height: 640; visible: true }",
                          QUrl());
        // A component that failed to load creates null, and so does the cast for a root that is no
        // QQuickWindow; the assertion then prints the QML errors.
        window_.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window_, nullptr) << component.errorString().toStdString();
        // The tests send key presses to this window and wait for dialogs to open in it, so they
        // begin only once it is really on screen.
        ASSERT_TRUE(WaitUntil([&] { return window_->isExposed(); }));
    }
    void TearDown() override {
        // The window goes while the engine that made it and the temporary home are both still
        // there.
        window_.reset();
        TempHomeTest::TearDown();
    }
    // The dialog of that class shown in the window, once it is.
    QObject* Shown(const char* className) {
        // Returns null when no such dialog opens before WaitUntil gives up, so callers assert on
        // the result. `opened` is true only when the popup is fully open, with no enter or exit
        // transition running, so a dialog left closed by an earlier pick is passed over.
        QObject* shown = nullptr;
        WaitUntil([&] {
            std::vector<QObject*> dialogs;
            Collect(window_.get(), className, dialogs);
            for (auto* d : dialogs)
                if (d->property("opened").toBool()) shown = d;
            return shown != nullptr;
        });
        return shown;
    }

    QQmlEngine engine_;
    // Declared after engine_, so it is destroyed first even if TearDown has not emptied it.
    std::unique_ptr<QQuickWindow> window_;
};

TEST_F(QuickFilePickersTest, APictureToOpenIsTheOneChosenOrNoneWhenClosed) {
    const QString start = Home().MakeDir(QStringLiteral("home/Pictures/Trip"));
    const QString picture = start + QStringLiteral("/beach.jpg");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not checked here");
    file.close();
    Services::QuickFilePickers pickers(&engine_, window_.get());
    for (const bool choose : {true, false}) {
        SCOPED_TRACE(choose ? "chosen" : "closed");
        bool done = false;
        // Starts as a real file, so that finding null after Escape proves the pick delivered null
        // and did not merely leave the variable alone.
        S::StorageFilePtr chosen = std::make_shared<S::StorageFile>(start);
        // A coroutine lambda reaches its captures through the lambda object, not through a copy in
        // its frame. `pick` must therefore stay alive until the coroutine has finished, which is
        // why it is a named local and not called in place.
        auto pick = [&]() -> QCoro::Task<> {
            auto task = pickers.PickSingleFileAsync({start, {QStringLiteral(".jpg"), QStringLiteral(".png")}});
            chosen = co_await std::move(task);
            done = true;
        };
        // The task begins to run at the call and comes back here at its first suspension, with
        // `done` still false.
        auto picking = pick();
        QObject* dialog = Shown("QQuickFileDialogImpl");
        ASSERT_NE(dialog, nullptr);
        // It starts where it was asked, showing the picture types only.
        EXPECT_EQ(dialog->property("currentFolder").toUrl().toLocalFile(), start);
        // The two extensions become one filter entry with the patterns side by side, not two
        // entries to switch between: ".jpg" and ".png" give "*.jpg *.png".
        EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{QStringLiteral("*.jpg *.png")});
        EXPECT_FALSE(done);
        if (choose) {
            // Sets what a click on the file would set, then accepts by method name, since the
            // dialog's class is private to Qt and is known here only as a QObject.
            dialog->setProperty("selectedFile", QUrl::fromLocalFile(picture));
            ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accept"));
        } else {
            // The key is sent to the window, not to the dialog, as it would arrive from a
            // keyboard.
            QTest::keyClick(window_.get(), Qt::Key_Escape);
        }
        // Neither accepting nor Escape is taken to finish the pick on the spot; the result is read
        // only after the coroutine has stored it.
        ASSERT_TRUE(WaitUntil([&] { return done; })) << "the pick never ended";
        if (choose) {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->Path(), picture);
        } else {
            EXPECT_EQ(chosen, nullptr);
        }
    }
}

TEST_F(QuickFilePickersTest, AFolderClosedWithEscapeIsNone) {
    Services::QuickFilePickers pickers(&engine_, window_.get());
    // A start folder that is gone: the pictures folder instead.
    QDir().mkpath(S::KnownFolders::PicturesLibraryPath());
    bool done = false;
    // Not null at the start, so the null expected at the end has to come from the pick.
    S::StorageFolderPtr chosen = std::make_shared<S::StorageFolder>(Home().Root());
    auto pick = [&]() -> QCoro::Task<> {
        // Nothing creates "gone" under the temporary home, so the picker is given a path that does
        // not exist.
        auto task = pickers.PickSingleFolderAsync(Home().Root() + QStringLiteral("/gone"));
        chosen = co_await std::move(task);
        done = true;
    };
    auto picking = pick();
    QObject* dialog = Shown("QQuickFolderDialogImpl");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("currentFolder").toUrl().toLocalFile(), S::KnownFolders::PicturesLibraryPath());
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return done; })) << "the pick never ended";
    EXPECT_EQ(chosen, nullptr);
}

TEST_F(QuickFilePickersTest, EachDialogsControlsHaveNamesForAScreenReader) {
    QDir().mkpath(S::KnownFolders::PicturesLibraryPath());
    Services::QuickFilePickers pickers(&engine_, window_.get());
    // Expected texts are looked up by key, so the checks hold in whichever language the strings
    // are loaded.
    const auto text = [](const char* key) { return Core::Resources::LocalizedStrings::Get(QLatin1String(key)); };
    S::FileSavePickerOptions save;
    save.fileTypeChoices.insert(QStringLiteral("JPEG picture"), QStringList{QStringLiteral(".jpg")});
    save.defaultFileExtension = QStringLiteral(".jpg");
    save.suggestedFileName = QStringLiteral("Hills.jpg");
    enum class Kind { Save, Open, Folder };
    S::FileOpenPickerOptions open;
    open.fileTypeFilter = {QStringLiteral(".jpg")};
    // Starts one of the three picks and drops its result; only the dialog it opens matters in this
    // test. `kind` is taken by value, so the coroutine's frame holds its own copy across the
    // suspension.
    const auto pick = [&](Kind kind) -> QCoro::Task<> {
        if (kind == Kind::Save) {
            auto task = pickers.PickSaveFileAsync(save);
            co_await std::move(task);
        } else if (kind == Kind::Open) {
            auto task = pickers.PickSingleFileAsync(open);
            co_await std::move(task);
        } else {
            // An empty start folder, unlike the missing one in the test above: the caller names no
            // place at all.
            auto task = pickers.PickSingleFolderAsync(QString());
            co_await std::move(task);
        }
    };
    // Saving and opening share one dialog class, so the title and the name field are what tell
    // these two cases apart.
    const struct {
        const char* what;
        Kind kind;
        const char* className;
        const char* title;
        bool nameField; // the dialog shows a field for the file's name
    } cases[] = {
        {"save", Kind::Save, "QQuickFileDialogImpl", "FileDialog_SaveTitle", true},
        {"open", Kind::Open, "QQuickFileDialogImpl", "FileDialog_OpenTitle", false},
        {"folder", Kind::Folder, "QQuickFolderDialogImpl", "FileDialog_FolderTitle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool done = false;
        // Adds the `done` step around `pick`. Both lambdas outlive the wait at the end of the
        // pass, which the suspended coroutines rely on.
        const auto picked = [&](Kind kind) -> QCoro::Task<> {
            co_await pick(kind);
            done = true;
        };
        auto picking = picked(c.kind);
        QObject* dialog = Shown(c.className);
        ASSERT_NE(dialog, nullptr);
        // Named to the user and to a screen reader.
        EXPECT_EQ(dialog->property("title").toString(), text(c.title));
        // What a screen reader says of the name field and of the up button.
        const auto spoken = [](QObject* item) {
            QAccessibleInterface* a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
            return a ? a->text(QAccessible::Name) : QStringLiteral("(none)");
        };
        // Null when the dialog has no child of that name. It is checked only in the save case; for
        // the other two `nameField` just skips the check and does not claim that the field is
        // absent.
        auto* field = dialog->findChild<QQuickItem*>(QStringLiteral("fileNameTextField"));
        std::vector<QObject*> bars;
        Collect(dialog, "QQuickFolderBreadcrumbBar", bars);
        ASSERT_FALSE(bars.empty());
        // The up button belongs to the breadcrumb bar, so it is reached through the bar's property
        // and not by a search of the dialog.
        EXPECT_EQ(spoken(bars.front()->property("upButton").value<QObject*>()), text("FileDialog_Up"));
        if (c.nameField) {
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->isVisible());
            EXPECT_EQ(spoken(field), text("FileDialog_FileName"));
        }
        // Ends this pick before the next case starts, so Shown cannot find the earlier dialog: the
        // open case looks for the same class as the save case.
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([&] { return done; })) << "the pick never ended";
    }
}

// Going into the folder one wants, Qt's own folder dialog keeps it chosen:
// its button stays on and gives that folder.
TEST_F(QuickFilePickersTest, TheFolderGoneIntoIsTheOneAdded) {
    const QString start = Home().MakeDir(QStringLiteral("home/Pictures"));
    const QString album = Home().MakeDir(QStringLiteral("home/Pictures/Album"));
    Services::QuickFilePickers pickers(&engine_, window_.get());
    bool done = false;
    // Null until the pick ends, so a folder found here later can only be the pick's answer.
    S::StorageFolderPtr chosen;
    auto pick = [&]() -> QCoro::Task<> {
        auto task = pickers.PickSingleFolderAsync(start);
        chosen = co_await std::move(task);
        done = true;
    };
    auto picking = pick();
    QObject* dialog = Shown("QQuickFolderDialogImpl");
    ASSERT_NE(dialog, nullptr);
    // Changes the folder the dialog shows, as going into Album would. No folder is selected by
    // hand: selectedFolder is expected to have followed already when the next line reads it.
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(album));
    EXPECT_EQ(dialog->property("selectedFolder").toUrl().toLocalFile(), album);
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accept"));
    ASSERT_TRUE(WaitUntil([&] { return done; })) << "the pick never ended";
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Path(), album);
}

// Where the desktop portal runs, each pick is its chooser's (the desktop's own
// dialog): what it is asked carries the title, the start folder, the types
// and, for a folder, that a folder is wanted; its answer is the pick, and no
// dialog of Qt's opens in the window.
TEST_F(QuickFilePickersTest, TheDesktopsOwnChooserAnswersWhereThePortalRuns) {
    // The bus is made before the portal that uses it and before the pickers, and as locals they
    // are destroyed in the reverse order.
    Brightmere::Test::PrivateBus bus;
    Brightmere::Test::PortalFileChooserStandIn portal(bus);
    const auto text = [](const char* key) { return Core::Resources::LocalizedStrings::Get(QLatin1String(key)); };
    const QString start = Home().MakeDir(QStringLiteral("home/Pictures/Trip"));
    const QString picture = start + QStringLiteral("/beach.jpg");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Unlike beach.jpg this file is not created here, so its existence after the save case shows
    // that the pick made it.
    const QString saved = start + QStringLiteral("/Hills.jpg");
    Services::QuickFilePickers pickers(&engine_, window_.get());
    S::FileSavePickerOptions save;
    save.fileTypeChoices.insert(QStringLiteral("JPEG picture"), QStringList{QStringLiteral(".jpg")});
    save.defaultFileExtension = QStringLiteral(".jpg");
    save.suggestedFileName = QStringLiteral("Hills.jpg");

    enum class Kind { Open, Folder, Save };
    const struct {
        const char* what;
        Kind kind;
        // The portal's response code: 0 for a choice made, 1 for a dialog the user cancelled.
        uint response;
        // What the portal answers with, as a URL. The sftp row pairs response 0 with a place that
        // has no local path, and still expects no pick.
        QString uri;
        QString expected; // empty: none picked
        const char* method;
        const char* title;
    } cases[] = {
        {"a picture chosen", Kind::Open, 0, QUrl::fromLocalFile(picture).toString(), picture, "OpenFile",
         "FileDialog_OpenTitle"},
        {"a picture not chosen", Kind::Open, 1, {}, {}, "OpenFile", "FileDialog_OpenTitle"},
        {"a folder chosen", Kind::Folder, 0, QUrl::fromLocalFile(start).toString(), start, "OpenFile",
         "FileDialog_FolderTitle"},
        {"a place that is no local file", Kind::Folder, 0, QStringLiteral("sftp://host/dir"), {}, "OpenFile",
         "FileDialog_FolderTitle"},
        {"a copy saved", Kind::Save, 0, QUrl::fromLocalFile(saved).toString(), saved, "SaveFile",
         "FileDialog_SaveTitle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer must be in place before the pick starts, since nothing here acts on a dialog
        // later. The cancelled row sends an empty list, not a list holding an empty address.
        portal.Answer(c.response, c.uri.isEmpty() ? QStringList{} : QStringList{c.uri});
        // Stays empty when the pick gives null, which is how a row with an empty `expected`
        // passes.
        QString got;
        bool done = false;
        auto pick = [&]() -> QCoro::Task<> {
            if (c.kind == Kind::Open) {
                auto task = pickers.PickSingleFileAsync({start, {QStringLiteral(".jpg"), QStringLiteral(".png")}});
                if (auto f = co_await std::move(task)) got = f->Path();
            } else if (c.kind == Kind::Folder) {
                auto task = pickers.PickSingleFolderAsync(start);
                if (auto f = co_await std::move(task)) got = f->Path();
            } else {
                auto task = pickers.PickSaveFileAsync(save);
                if (auto f = co_await std::move(task)) got = f->Path();
            }
            done = true;
        };
        auto picking = pick();
        ASSERT_TRUE(WaitUntil([&] { return done; })) << "the pick never ended";
        EXPECT_EQ(got, c.expected);
        std::vector<QObject*> qtDialogs;
        Collect(window_.get(), "QQuickFileDialogImpl", qtDialogs);
        Collect(window_.get(), "QQuickFolderDialogImpl", qtDialogs);
        EXPECT_TRUE(qtDialogs.empty()) << "Qt's own dialog opened beside the desktop's";

        const QJsonObject asked = portal.Requests().last().toObject();
        EXPECT_EQ(asked.value(QStringLiteral("method")).toString(), QLatin1String(c.method));
        EXPECT_EQ(asked.value(QStringLiteral("title")).toString(), text(c.title));
        const QJsonObject options = asked.value(QStringLiteral("options")).toObject();
        // The save options name no start folder, so the pictures folder is expected there; the
        // other two picks pass `start`.
        EXPECT_EQ(options.value(QStringLiteral("current_folder")).toString(),
                  c.kind == Kind::Save ? S::KnownFolders::PicturesLibraryPath() : start);
        // A missing key also reads as false, so for files this holds whether the option is sent as
        // false or left out.
        EXPECT_EQ(options.value(QStringLiteral("directory")).toBool(), c.kind == Kind::Folder);
        if (c.kind == Kind::Open) {
            // One filter with a label and two patterns. The 0 before each pattern is the portal's
            // mark for a glob, as opposed to a MIME type.
            EXPECT_EQ(options.value(QStringLiteral("filters")).toArray(),
                      (QJsonArray{QJsonArray{text("FileDialog_Pictures"),
                                             QJsonArray{QJsonArray{0, QStringLiteral("*.jpg")},
                                                        QJsonArray{0, QStringLiteral("*.png")}}}}));
        }
        if (c.kind == Kind::Save) {
            EXPECT_EQ(options.value(QStringLiteral("current_name")).toString(), QStringLiteral("Hills.jpg"));
            EXPECT_TRUE(QFileInfo::exists(saved)) << "the chosen file is made for the caller to write";
        }
    }
}

} // namespace
