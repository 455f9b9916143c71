/*
 * Runs the real FolderDialogPicker over a small QML window and plays the user's part by calling
 * the dialog's own methods. The first pick is rejected and must give null; the second is accepted
 * and must give the selected folder. Both go through one coroutine closure that writes the shared
 * chosen and done, so done has to be cleared between them.
 */
#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <gtest/gtest.h>

#include "app/controls/FolderPicker.h"
#include "tests/support/QuickObjects.h"
#include "tests/support/TempHome.h"
#include "tests/support/WaitUntil.h"

using namespace Quorvel::BrightmereApp;

namespace {

using Brightmere::Test::Collect;

class FolderDialogPickerTest : public Brightmere::Test::TempHomeTest {};

TEST_F(FolderDialogPickerTest, ShowsAFolderDialogOverTheWindowWhoseAnswerIsTheFolderOrNothing) {
    // The style has to be chosen before any QML loads Qt Quick Controls; afterwards it can no
    // longer be changed.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Window\nWindow { width: 800; height: 600; visible: true\n"
                      " property alias anchor: anchor\n Item { id: anchor } }",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    auto* anchor = window->property("anchor").value<QObject*>();

    const QString start = Home().MakeDir(QStringLiteral("home/Pictures"));
    Controls::FolderDialogPicker picker(anchor);
    bool done = false;
    // Starts as a real folder, so that the null expected after the rejection can only have come
    // from the picker.
    Platform::Storage::StorageFolderPtr chosen = std::make_shared<Platform::Storage::StorageFolder>(start);
    // The closure outlives the coroutine that refers to it.
    auto pick = [&]() -> QCoro::Task<> {
        auto task = picker.PickSingleFolderAsync(start, QStringLiteral("Add this folder"));
        chosen = co_await std::move(task);
        done = true;
    };
    auto picking = pick();
    // The dialog stands in the window, waiting for the user.
    std::vector<QObject*> dialogs;
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] {
        // Emptied on every poll, so that no dialog is listed twice and no pointer from an earlier
        // look is kept.
        dialogs.clear();
        Collect(window.get(), "QQuickFolderDialogImpl", dialogs);
        return !dialogs.empty();
    }, 5000));
    // With the dialog open the pick must still be suspended, neither answered nor given up.
    EXPECT_FALSE(done);
    ASSERT_FALSE(dialogs.empty());
    QObject* impl = dialogs.front();
    // Called by name because the dialog's class is private to Qt; invokeMethod returns false if
    // there is no such method.
    ASSERT_TRUE(QMetaObject::invokeMethod(impl, "reject"));
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return done; }));
    EXPECT_EQ(chosen, nullptr);

    // Accepted, the folder the dialog has selected comes back.
    const QString album = Home().MakeDir(QStringLiteral("home/Pictures/Album"));
    done = false;
    auto again = pick();
    QObject* shown = nullptr;
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] {
        dialogs.clear();
        Collect(window.get(), "QQuickFolderDialogImpl", dialogs);
        // The rejected dialog may still be among the window's objects, so here only one that is
        // open counts.
        for (auto* d : dialogs)
            if (d->property("opened").toBool()) shown = d;
        return shown != nullptr;
    }, 5000));
    // The selection has to be in place before accept(), which ends the pick.
    shown->setProperty("selectedFolder", QUrl::fromLocalFile(album));
    ASSERT_TRUE(QMetaObject::invokeMethod(shown, "accept"));
    ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return done; }));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Path(), album);
}

} // namespace
