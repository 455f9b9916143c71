// What a screen reader is told of the window's own controls: the role each
// gives itself in QML holds once accessibility is on, whether it came on
// before the control was made or after, and a clickable settings row is a
// button one can press through its accessible action.
#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "app/controls/AccessiblePress.h"
#include "app/controls/AccessibleState.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/WaitUntil.h"

namespace {

struct RoleCase {
    const char* name;
    QAccessible::Role role;
};

// Settings rows as the pages use them, in a window.
const QByteArray kWindow = QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
ApplicationWindow {
    width: 700; height: 600; visible: true
    ColumnLayout {
        anchors.fill: parent
        SettingControl { objectName: "clickableRow"; header: "Text settings"; isClickEnabled: true }
        SettingControl {
            header: "Source"; description: "Where the picture comes from"
            ComboBox { model: ["One", "Two"] }
        }
        SettingExpander { header: "Fill colour" }
        InfoBar { title: "You are offline"; message: "The daily picture comes once you are online." }
        SettingsGroup {
            header: "Picture"
            SettingControl { header: "Fit to the screen" }
        }
        SettingControl {
            header: "Pause"
            SplitButton { text: "Pause for an hour"; model: ["For a day", "For a week"] }
        }
        NumberBox { accessibleName: "Top margin"; value: 3 }
        SettingControl { header: "Change at"; TimePicker { hour: 7; minute: 30 } }
        ColorPicker {}
        AlbumControl {}
        SystemPreviewControl { target: 2 }
    }
}
)");

// The preview of each target, its mock layer drawn: the desktop's taskbar and
// windows, the lock screen's clock and date.
const QByteArray kPreviews = QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
ApplicationWindow {
    width: 700; height: 500; visible: true
    ColumnLayout {
        anchors.fill: parent
        SystemPreviewControl { objectName: "desktopPreview"; target: 0 }
        SystemPreviewControl { objectName: "lockPreview"; target: 2 }
    }
}
)");

// What a screen reader meets, by name: the row that opens a page is a button,
// a row that only holds a control is a group around it, and so is a titled
// list of rows; a message across a page is an alert. A control made of
// several parts is a group of its name, and the preview of a target is a
// picture.
const RoleCase kRoles[] = {
    {"Text settings", QAccessible::Button},
    {"Source", QAccessible::Grouping},
    {"Fill colour", QAccessible::Button},
    {"Picture", QAccessible::Grouping},
    {"You are offline", QAccessible::AlertMessage},
    {"Pause for an hour", QAccessible::Grouping},
    {"Top margin", QAccessible::Grouping},
    {"Time", QAccessible::Grouping},
    {"Colour", QAccessible::Grouping},
    {"Folders", QAccessible::Grouping},
    {"Preview of the lock screen", QAccessible::Graphic},
};

class ControlsAccessibilityTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        wasActive_ = QAccessible::isActive();
    }
    void TearDown() override {
        engine_.reset();
        QAccessible::setActive(wasActive_);
        AppDataHomeTest::TearDown();
    }

    QQuickWindow* Load(const QByteArray& qml = kWindow) {
        engine_ = std::make_unique<QQmlApplicationEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine_->loadData(qml);
        if (engine_->rootObjects().isEmpty()) return nullptr;
        window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
        return window_;
    }

    QQuickItem* Item(const char* objectName) const {
        return window_->findChild<QQuickItem*>(QLatin1String(objectName));
    }

    // The first accessible of that name in the window's tree, as the bridge walks it.
    QAccessibleInterface* Named(const QString& name) const {
        std::function<QAccessibleInterface*(QAccessibleInterface*)> find = [&](QAccessibleInterface* at) {
            if (!at) return static_cast<QAccessibleInterface*>(nullptr);
            if (at->text(QAccessible::Name) == name) return at;
            for (int i = 0; i < at->childCount(); ++i)
                if (QAccessibleInterface* found = find(at->child(i))) return found;
            return static_cast<QAccessibleInterface*>(nullptr);
        };
        return find(QAccessible::queryAccessibleInterface(window_));
    }

    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
    bool wasActive_ = false;
};

} // namespace

TEST_F(ControlsAccessibilityTest, EachRowHasItsRoleWhetherAccessibilityCameOnBeforeOrAfter) {
    for (const bool onBefore : {true, false}) {
        SCOPED_TRACE(onBefore ? "accessibility on before the window" : "accessibility on after the window");
        QAccessible::setActive(onBefore);
        ASSERT_NE(Load(), nullptr);
        if (!onBefore) QAccessible::setActive(true);
        for (const auto& c : kRoles) {
            SCOPED_TRACE(c.name);
            QAccessibleInterface* iface = Named(QLatin1String(c.name));
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), c.role);
        }
        engine_.reset();
        QAccessible::setActive(false);
    }
}

TEST_F(ControlsAccessibilityTest, AClickableRowIsAFocusableButtonThatTabReachesAndItsPressActionClicks) {
    QAccessible::setActive(true);
    ASSERT_NE(Load(), nullptr);
    QQuickItem* row = Item("clickableRow");
    ASSERT_NE(row, nullptr);
    QAccessibleInterface* iface = Named(QStringLiteral("Text settings"));
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().focusable);
    auto* focusItem = row->property("accessibleItem").value<QQuickItem*>();
    ASSERT_NE(focusItem, nullptr);
    EXPECT_TRUE(focusItem->activeFocusOnTab());
    // Focus on the row is focus on what the screen reader announces.
    row->forceActiveFocus();
    ASSERT_NE(window_->activeFocusItem(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window_->activeFocusItem()), iface);
    EXPECT_TRUE(iface->state().focused);

    ASSERT_NE(iface->actionInterface(), nullptr);
    EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(row, SIGNAL(clicked()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);

    // Turned into a plain row it is a group again, and no press reaches it.
    focusItem->setFocus(false);
    row->setProperty("isClickEnabled", false);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    EXPECT_FALSE(focusItem->activeFocusOnTab());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
    row->setProperty("isClickEnabled", true);
    EXPECT_EQ(iface->role(), QAccessible::Button);
}

// A preview is one picture to a screen reader: what it draws inside (the mock
// taskbar and windows, the lock screen's clock and date, the spinner) is
// nothing it reports, neither as the picture's children nor anywhere else.
TEST_F(ControlsAccessibilityTest, APreviewIsOnePictureThatHoldsNothingThatSpeaks) {
    struct PreviewCase {
        const char* objectName;
        const char* name;
        QStringList drawnTexts; // object names of the texts its layer draws
    };
    const PreviewCase previews[] = {
        {"desktopPreview", "Preview of the desktop", {}},
        {"lockPreview", "Preview of the lock screen", {QStringLiteral("LockscreenTime"), QStringLiteral("LockscreenDate")}},
    };
    for (const bool onBefore : {true, false}) {
        SCOPED_TRACE(onBefore ? "accessibility on before the window" : "accessibility on after the window");
        QAccessible::setActive(onBefore);
        ASSERT_NE(Load(kPreviews), nullptr);
        if (!onBefore) QAccessible::setActive(true);
        for (const auto& c : previews) {
            SCOPED_TRACE(c.name);
            QQuickItem* preview = Item(c.objectName);
            ASSERT_NE(preview, nullptr);
            auto* layer = preview->findChild<QQuickItem*>(QStringLiteral("SystemLayer"));
            ASSERT_NE(layer, nullptr);
            ASSERT_TRUE(Brightmere::Test::WaitUntil([&] { return layer->property("item").value<QObject*>() != nullptr; }));
            QAccessibleInterface* picture = Named(QLatin1String(c.name));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->role(), QAccessible::Graphic);
            EXPECT_EQ(picture->childCount(), 0);
            for (const QString& drawn : c.drawnTexts) {
                SCOPED_TRACE(drawn.toStdString());
                auto* text = preview->findChild<QQuickItem*>(drawn);
                ASSERT_NE(text, nullptr);
                const QString shown = text->property("text").toString();
                ASSERT_FALSE(shown.isEmpty());
                EXPECT_EQ(Named(shown), nullptr);
            }
        }
        engine_.reset();
        QAccessible::setActive(false);
    }
}

// Every kind of button the window uses, pressed as a screen reader presses it.
const QByteArray kButtons = QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 500; height: 400; visible: true
    Column {
        Button { objectName: "button"; text: "Next picture"; Accessible.name: text }
        ToolButton { objectName: "toolButton"; text: "Back"; Accessible.name: text }
        ItemDelegate { objectName: "entry"; text: "Network"; Accessible.name: text }
        Switch { objectName: "switch"; text: "Text on the picture"; Accessible.name: text }
        Button { objectName: "off"; text: "Apply now"; enabled: false; Accessible.name: text }
        Button {
            objectName: "withAction"
            Accessible.name: text
            action: Action { objectName: "action"; text: "Save a copy" }
        }
    }
}
)");

// A press through the accessibility bus does what a click does: the
// button's clicked (or its action), a switch's toggled and new state; on a
// disabled button nothing.
TEST_F(ControlsAccessibilityTest, APressDoesWhatAClickDoesOnEveryButton) {
    Quorvel::BrightmereApp::Controls::InstallAccessiblePress();
    QAccessible::setActive(true);
    ASSERT_NE(Load(kButtons), nullptr);
    const struct {
        const char* objectName;
        const char* name;
        int clicks; // expected clicked signals
    } cases[] = {
        {"button", "Next picture", 1}, {"toolButton", "Back", 1}, {"entry", "Network", 1},
        {"switch", "Text on the picture", 1}, {"off", "Apply now", 0}, {"withAction", "Save a copy", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* button = Item(c.objectName);
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* iface = Named(QLatin1String(c.name));
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        // The bridge asks for the actions after it has met the control.
        QCoreApplication::processEvents();
        QSignalSpy clicked(button, SIGNAL(clicked()));
        QSignalSpy toggled(button, SIGNAL(toggled()));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicked.count(), c.clicks);
        if (button->property("checkable").toBool()) {
            EXPECT_EQ(toggled.count(), 1);
            EXPECT_TRUE(button->property("checked").toBool());
        }
    }
    auto* action = window_->findChild<QObject*>(QStringLiteral("action"));
    ASSERT_NE(action, nullptr);
    QSignalSpy triggered(action, SIGNAL(triggered(QObject*)));
    QAccessibleInterface* withAction = Named(QStringLiteral("Save a copy"));
    ASSERT_NE(withAction, nullptr);
    withAction->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(triggered.count(), 1);
    QAccessible::setActive(false);
}

// A control that is off, or inside a row that is off, with the window's own
// headings and busy ring beside it.
const QByteArray kStates = QByteArrayLiteral(R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brightmere
ApplicationWindow {
    width: 600; height: 500; visible: true
    ColumnLayout {
        anchors.fill: parent
        Button { objectName: "off"; text: "Apply now"; enabled: false; Accessible.name: text }
        SettingControl {
            objectName: "row"; header: "When to tell me"; enabled: false
            ComboBox { objectName: "inRow"; model: ["At once", "In the morning"] }
        }
        SettingsGroup { header: "Notifications" }
        Heading { text: "Desktop background" }
        BusyRing { running: true; Accessible.name: "Fetching the picture again" }
        BusyRing { running: true }
    }
}
)");

// What is off is told off (and can be neither used nor reached), and on once
// it is on again; titles are headings and busy rings named progress bars.
TEST_F(ControlsAccessibilityTest, WhatIsOffIsToldOffAndTitlesAndBusyRingsHaveTheirRoles) {
    Quorvel::BrightmereApp::Controls::InstallAccessibleState();
    QAccessible::setActive(true);
    ASSERT_NE(Load(kStates), nullptr);
    const struct {
        const char* name;
        const char* switched; // the item whose enabled is turned on and off again
    } offCases[] = {{"Apply now", "off"}, {"When to tell me", "row"}};
    for (const auto& c : offCases) {
        SCOPED_TRACE(c.name);
        // The row's control takes the row's header for its name; the row itself is named too.
        QAccessibleInterface* iface = Named(QLatin1String(c.name));
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->state().disabled);
        EXPECT_FALSE(iface->state().focusable);
        Item(c.switched)->setEnabled(true);
        EXPECT_FALSE(iface->state().disabled);
        Item(c.switched)->setEnabled(false);
        EXPECT_TRUE(iface->state().disabled);
    }
    QAccessibleInterface* inRow = QAccessible::queryAccessibleInterface(Item("inRow"));
    ASSERT_NE(inRow, nullptr);
    EXPECT_EQ(inRow->role(), QAccessible::ComboBox);
    EXPECT_TRUE(inRow->state().disabled);
    Item("row")->setEnabled(true);
    EXPECT_FALSE(inRow->state().disabled);
    EXPECT_TRUE(inRow->state().focusable);

    for (const char* title : {"Notifications", "Desktop background"}) {
        SCOPED_TRACE(title);
        // The first of that name is the heading: the group around it takes its name later in the walk.
        bool heading = false;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* at) {
            if (!at) return;
            if (at->text(QAccessible::Name) == QLatin1String(title) && at->role() == QAccessible::Heading) heading = true;
            for (int i = 0; i < at->childCount(); ++i) walk(at->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(window_));
        EXPECT_TRUE(heading);
    }
    for (const char* busy : {"Fetching the picture again", "Loading…"}) {
        SCOPED_TRACE(busy);
        QAccessibleInterface* ring = Named(QString::fromUtf8(busy));
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->role(), QAccessible::ProgressBar);
    }
    QAccessible::setActive(false);
}
