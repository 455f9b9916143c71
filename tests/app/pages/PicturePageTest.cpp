#include <QAccessible>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "PictureViewerSupport.h"
#include "app/controls/ConnectedAnimationService.h"
#include "app/controls/SystemPreviewController.h"
#include "app/dialogs/DialogPresenter.h"
#include "app/dialogs/MessageDialog.h"
#include "app/dialogs/MessageDialogModel.h"
#include "app/helpers/FontsHelper.h"
#include "app/pages/overlay/PictureOverlayViewModel.h"
#include "app/services/QuickFilePickers.h"
#include "app/shell/PageBase.h"
#include "app/shell/WindowLook.h"
#include "app/theme/WindowTheme.h"
#include "platform/Storage/FilePickers.h"
#include "platform/Storage/KnownFolders.h"
#include "tests/support/QuickObjects.h"

using namespace Brightmere::Test;

namespace {

// Stands for the mail program: keeps the links it was handed.
class MailOpener : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.push_back(url); }
};

// The page in the program's own window (its style, the palette of the
// theme asked for), with the viewer model or the overlay target as its
// parameter.
const char* kWindow = R"(
import QtQuick
import Brightmere
import Brightmere.Pages

ProgramWindow {
    id: window
    property url page
    visible: true
    Loader {
        id: loader
        objectName: "loader"
        anchors.fill: parent
        focus: true
        source: window.page
    }
}
)";

class PicturePageTest : public PictureViewerTest {
protected:
    void SetUp() override {
        PictureViewerTest::SetUp();
        Themes::PrepareWindowLook();
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    void TearDown() override {
        window_.reset();
        engine_.reset();
        Themes::WindowTheme::Instance()->SetRequestedTheme(Themes::ElementTheme::Default);
        PictureViewerTest::TearDown();
    }
    // Shows the page; null when it could not be made.
    BA::PageBase* Show(const char* page, const QVariant& parameter, bool dark = false, int width = 1000,
                       int height = 640) {
        Themes::WindowTheme::Instance()->SetRequestedTheme(dark ? Themes::ElementTheme::Dark
                                                                : Themes::ElementTheme::Light);
        QQmlComponent component(engine_.get());
        component.setData(kWindow, QUrl(QStringLiteral("qrc:/PicturePageTest.qml")));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        window_.reset(component.createWithInitialProperties(
            {{QStringLiteral("page"), QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/Pages/") + QLatin1String(page))},
             {QStringLiteral("width"), width},
             {QStringLiteral("height"), height}}));
        auto* window = qobject_cast<QQuickWindow*>(window_.get());
        if (!window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        EXPECT_TRUE(WaitUntil([&] { return window->isExposed(); }));
        auto* loader = window->findChild<QQuickItem*>(QStringLiteral("loader"));
        BA::PageBase* shown = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            shown = loader ? qobject_cast<BA::PageBase*>(loader->property("item").value<QObject*>()) : nullptr;
            return shown != nullptr;
        }));
        // As the shell does: the parameter once the page is made.
        if (shown) {
            shown->SetNavigationParameter(parameter);
            shown->forceActiveFocus();
        }
        return shown;
    }
    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(window_.get()); }
    void Save(const QString& name) {
        const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        const QImage image = Window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    PictureViewModel* Made(std::shared_ptr<IPicture> opening, PicturePreviewViewType type,
                           PersonalizationTarget target = PersonalizationTarget::None) {
        return Platform::WaitFor(
            PictureViewModel::CreatePictureViewModelAsync(PictureType::Bing, std::move(opening), type, target));
    }
    static QObject* Find(QObject* root, const char* name) { return root->findChild<QObject*>(QLatin1String(name)); }
    // The viewer page on the model, once its picture shows: the picture's view, or null.
    QQuickItem* ShowPicture(PictureViewModel* vm) {
        auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(vm));
        auto* view = page ? qobject_cast<QQuickItem*>(Find(page, "pictureView")) : nullptr;
        if (!view) return nullptr;
        EXPECT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1 && view->isVisible() && !vm->IsLoading(); }));
        return view;
    }
    static QPoint CentreOf(QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // The lightest and the darkest grey of an item as the window shows it
    // (on a flat button, its glyph is the one far from the bar).
    static std::pair<int, int> Greys(const QImage& shot, QQuickItem* item) {
        const QRect box = QRectF(item->mapToScene(QPointF(0, 0)) * shot.devicePixelRatio(),
                                 QSizeF(item->width(), item->height()) * shot.devicePixelRatio())
                              .toAlignedRect()
                              .intersected(shot.rect());
        int lightest = 0;
        int darkest = 255;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                lightest = std::max(lightest, qGray(shot.pixel(x, y)));
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
            }
        return {lightest, darkest};
    }
    // The previous and next steps' glyphs, as `glyph` measures them, are
    // drawn as `reference` (a control that is on) when they are on, and
    // greyed, far from it, when they are off.
    static void ExpectStepsGreyedOnlyWhenOff(const PictureViewModel& vm, const char* previous, const char* next,
                                             const std::function<int(const char*)>& glyph, int reference) {
        for (const auto& [name, on] : {std::pair{previous, vm.IsPreviousPictureButtonEnabled()},
                                       std::pair{next, vm.IsNextPictureButtonEnabled()}}) {
            SCOPED_TRACE(name);
            const int apart = std::abs(glyph(name) - reference);
            if (on) EXPECT_LT(apart, 40) << "drawn " << apart << " from a control that is on";
            else EXPECT_GT(apart, 40) << "drawn " << apart << " from a control that is on";
        }
    }

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QObject> window_;
};

TEST_F(PicturePageTest, TheViewerZoomsStepsByKeyboardAndShowsItsCommands) {
    QPointer<PictureViewModel> vm(Made(Day(2), PicturePreviewViewType::Browsable));
    auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(vm.data()));
    ASSERT_NE(page, nullptr);
    auto* view = qobject_cast<QQuickItem*>(Find(page, "pictureView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1 && view->isVisible(); }));
    // Fitted: the picture fills the view's width.
    const double fitted = view->property("minZoomFactor").toDouble();
    EXPECT_LT(fitted, 1.0);
    EXPECT_DOUBLE_EQ(fitted, view->width() / 1920.0);
    EXPECT_DOUBLE_EQ(view->property("zoomFactor").toDouble(), fitted);
    Save(QStringLiteral("picture-viewer-light"));

    // The command bar: use-as, share and save work on the shown picture.
    for (const char* action : {"useAsBackgroundAction", "useAsLockscreenAction", "shareAction", "saveAction"})
        EXPECT_TRUE(Find(page, action)->property("enabled").toBool()) << action;
    EXPECT_FALSE(Find(page, "openSavedCopyAction")->property("enabled").toBool());
    EXPECT_FALSE(Find(page, "noPicturePanel")->property("visible").toBool());

    // A step that is off is greyed on the bar, its icon as well as its text.
    {
        const QImage shot = Window()->grabWindow();
        std::vector<QObject*> buttons;
        Collect(Find(page, "commandBar"), "QQuickToolButton", buttons);
        const auto darkest = [&](const char* action) {
            for (QObject* b : buttons)
                if (b->property("action").value<QObject*>() == Find(page, action))
                    return Greys(shot, qobject_cast<QQuickItem*>(b)).second;
            ADD_FAILURE() << "no button on the bar for " << action;
            return 0;
        };
        ExpectStepsGreyedOnlyWhenOff(*vm, "previousAction", "nextAction", darkest, darkest("useAsBackgroundAction"));
    }

    view->forceActiveFocus();
    QTest::keyClick(Window(), Qt::Key_Plus);
    EXPECT_GT(view->property("zoomFactor").toDouble(), fitted);
    QTest::keyClick(Window(), Qt::Key_Minus);
    QTest::keyClick(Window(), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view->property("zoomFactor").toDouble(), fitted) << "never below the fitted zoom";

    // Previous and next by keyboard (the opening picture is one past the newest).
    QTest::keyClick(Window(), Qt::Key_Left, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return !vm->IsLoading() && DayOf(vm->ShownPicture()) == 0; }));
    EXPECT_TRUE(vm->IsNextPictureButtonEnabled());
    QTest::keyClick(Window(), Qt::Key_Right, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return !vm->IsLoading() && DayOf(vm->ShownPicture()) == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1; }));
    Save(QStringLiteral("picture-viewer-stepped-light"));
}

// A tap toggles full screen once no second tap came, so a double tap never
// flashes the overlays; each gesture is counted by its name.
TEST_F(PicturePageTest, ATapWaitsOutADoubleTapAndEachGestureIsCounted) {
    QPointer<PictureViewModel> vm(Made(Day(2), PicturePreviewViewType::Browsable));
    auto* view = ShowPicture(vm.data());
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(vm->IsFullscreenOn());
    const QPoint centre = CentreOf(view);

    const auto tap = [&] {
        QTest::mousePress(Window(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, centre, 20);
    };
    tap();
    EXPECT_FALSE(vm->IsFullscreenOn()) << "a tap toggled before a second one could come";
    ASSERT_TRUE(WaitUntil([&] { return vm->IsFullscreenOn(); }, 2000));

    // QTest spaces separate clicks beyond the double-click time: one double click.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, centre);
    WaitUntil([] { return false; }, 600);
    EXPECT_TRUE(vm->IsFullscreenOn()) << "a double tap ends in full screen";
    const auto events = SentEvents("PictureTouchGesture", 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("Name"), "Tap");
    EXPECT_EQ(events[1].at("Name"), "DoubleTap");
}

// A wide sideways swipe over the picture steps, leftwards to the previous
// picture, and is counted; a shorter one does nothing. The right button
// opens the picture's menu.
TEST_F(PicturePageTest, ASwipeStepsFromItsWidthAndTheRightButtonOpensTheMenu) {
    QPointer<PictureViewModel> vm(Made(Day(2), PicturePreviewViewType::Browsable));
    auto* view = ShowPicture(vm.data());
    ASSERT_NE(view, nullptr);
    const QPoint centre = CentreOf(view);
    const auto swipe = [&](int dx) {
        const QPoint from = centre - QPoint(dx / 2, 0);
        QTest::mousePress(Window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) QTest::mouseMove(Window(), from + QPoint(dx * step / 10, 0), 10);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, from + QPoint(dx, 0), 10);
    };
    struct Case {
        int dx;
        int shown; // the day shown afterwards
        const char* gesture; // the usage event's name, or none
    };
    // Opened on day 2, one past the provider's newest: previous is the newest, next comes back.
    const Case cases[] = {{-349, 2, nullptr}, {-350, 0, "Left Swipe"}, {349, 0, nullptr}, {420, 2, "Right Swipe"}};
    size_t counted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        swipe(c.dx);
        if (c.gesture) {
            ++counted;
            ASSERT_TRUE(WaitUntil([&] { return !vm->IsLoading() && DayOf(vm->ShownPicture()) == c.shown; }))
                << "shown: " << DayOf(vm->ShownPicture());
            const auto events = SentEvents("PictureTouchGesture", counted);
            ASSERT_EQ(events.size(), counted);
            EXPECT_EQ(events.back().at("Name"), c.gesture);
        } else {
            WaitUntil([] { return false; }, 400);
            EXPECT_EQ(DayOf(vm->ShownPicture()), c.shown);
        }
        ASSERT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1 && !vm->IsLoading(); }));
    }
    EXPECT_FALSE(vm->IsFullscreenOn()) << "a swipe was taken for a tap";

    auto* menu = view->property("contextMenu").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->property("opened").toBool());
    QTest::mouseClick(Window(), Qt::RightButton, {}, centre);
    EXPECT_TRUE(WaitUntil([&] { return menu->property("opened").toBool(); })) << "the right button opened no menu";
}

// The shell opens the viewer again while it still steps (a notification's
// picture, say): the page takes the new model over; the step's provider stays
// until the step is done, and the step's late answer shows nothing over the
// picture taken over.
TEST_F(PicturePageTest, AViewerOpenedAgainDuringAStepShowsTheNewPictureAndTheStepsProviderGoesAfterIt) {
    QPointer<PictureViewModel> vm(Made(nullptr, PicturePreviewViewType::Browsable));
    auto firstProvider = std::dynamic_pointer_cast<CountingProvider>(vm->Provider());
    ASSERT_NE(firstProvider, nullptr);
    auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(vm.data()));
    ASSERT_NE(page, nullptr);
    auto* view = qobject_cast<QQuickItem*>(Find(page, "pictureView"));
    ASSERT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1 && !vm->IsLoading(); }));
    ASSERT_EQ(DayOf(vm->ShownPicture()), 0);
    // Made first: a held step keeps the source's lock.
    PictureViewModel* again = Made(Day(3), PicturePreviewViewType::Browsable);
    Hold(1);
    QMetaObject::invokeMethod(Find(page, "previousAction"), "trigger");
    ASSERT_TRUE(WaitUntil([&] { return server_.RequestsTo("/HPImageArchive.aspx").size() >= 1 && vm->IsLoading(); }));
    // As the shell does when the viewer is the page shown.
    EXPECT_TRUE(page->UpdateView(QVariant::fromValue<QObject*>(again)));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->property("viewModel").value<QObject*>(), vm.data());
    EXPECT_EQ(firstProvider->disposals, 0) << "the provider went while a step still used it";
    EXPECT_FALSE(vm->IsLoading());
    Release();
    EXPECT_TRUE(WaitUntil([&] { return firstProvider->disposals == 1; }));
    // Time for the step's answer to have come back and its bitmap to load.
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(DayOf(vm->ShownPicture()), 3);
    EXPECT_TRUE(vm->Description().contains(QStringLiteral("Day 3"))) << vm->Description().toStdString();
    EXPECT_FALSE(vm->IsLoading());
    EXPECT_TRUE(vm->HasPicture());
    // The bitmap shown is that picture's (day 3 is drawn red 60).
    ASSERT_FALSE(vm->Image().isNull());
    EXPECT_NEAR(qRed(vm->Image().pixel(10, 10)), 60, 6);
    EXPECT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1 && view->isVisible(); }));
}

TEST_F(PicturePageTest, SaveAsAsksThroughTheFileDialogAndWritesThePictureWhereThePersonSaid) {
    const QString pictures = Platform::Storage::KnownFolders::PicturesLibraryPath();
    QDir().mkpath(pictures);
    QPointer<PictureViewModel> vm(Made(Day(2), PicturePreviewViewType::Browsable));
    auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(vm.data()));
    ASSERT_NE(page, nullptr);
    auto* view = qobject_cast<QQuickItem*>(Find(page, "pictureView"));
    ASSERT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1; }));
    // The window's own pickers, as the program installs them.
    Platform::Storage::FilePickers::SetHost(std::make_shared<Services::QuickFilePickers>(engine_.get(), Window()));
    QSignalSpy done(vm.data(), &PictureViewModel::actionDone);
    const auto text = [](const char* key) { return Core::Resources::LocalizedStrings::Get(QLatin1String(key)); };

    // The file dialog shown, once it is.
    const auto shownDialog = [&]() -> QObject* {
        QObject* shown = nullptr;
        WaitUntil([&] {
            std::vector<QObject*> dialogs;
            Collect(Window(), "QQuickFileDialogImpl", dialogs);
            for (auto* d : dialogs)
                if (d->property("opened").toBool()) shown = d;
            return shown != nullptr;
        });
        return shown;
    };
    // Types a name over the dialog's, then presses its save button with the pointer, as a person does.
    const auto saveAs = [&](QObject* dialog, const char* typed) {
        auto* name = qobject_cast<QQuickItem*>(Find(dialog, "fileNameTextField"));
        ASSERT_NE(name, nullptr);
        const auto middle = [](QQuickItem* item) {
            return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        };
        QTest::mouseClick(Window(), Qt::LeftButton, {}, middle(name));
        EXPECT_TRUE(WaitUntil([&] { return name->hasActiveFocus(); }));
        QTest::keyClick(Window(), Qt::Key_A, Qt::ControlModifier);
        for (const char* key = typed; *key; ++key) QTest::keyClick(Window(), *key);
        std::vector<QObject*> buttons;
        Collect(dialog, "QQuickAbstractButton", buttons);
        QQuickItem* save = nullptr;
        for (auto* b : buttons)
            if (auto* button = qobject_cast<QQuickItem*>(b);
                button->isVisible() && b->property("text").toString() == text("FileDialog_Save"))
                save = button;
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, middle(save));
    };
    // A file of the person's own is there already.
    const QString taken = QDir(pictures).filePath(QStringLiteral("Taken.jpg"));
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    using Dialogs::ContentDialogButton;
    struct Case {
        const char* what;
        const char* typed; // nullptr: the person closes the dialog with Escape
        std::optional<ContentDialogButton> replace; // the answer to "replace the file?"
        const char* written;
        const char* message;
    } cases[] = {
        {"closed", nullptr, {}, nullptr, "CancelPictureSave"},
        {"a name without its type", "Kept", {}, "Kept.jpg", "SuccessPictureSave"},
        {"a name with its type", "Other.jpg", {}, "Other.jpg", "SuccessPictureSave"},
        {"a taken name left alone", "Taken", ContentDialogButton::Close, nullptr, "CancelPictureSave"},
        {"a taken name, both kept", "Taken", ContentDialogButton::Secondary, "Taken (2).jpg", "SuccessPictureSave"},
        {"a taken name replaced", "Taken", ContentDialogButton::Primary, "Taken.jpg", "SuccessPictureSave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        done.clear();
        const QStringList before = QDir(pictures).entryList(QDir::Files);
        QMetaObject::invokeMethod(Find(page, "saveAction"), "trigger");
        QObject* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr) << "no file dialog was shown";
        // It offers JPEG files, starting in the pictures folder with the picture's own name.
        EXPECT_TRUE(dialog->property("nameFilters").toStringList().join(u' ').contains(QStringLiteral("*.jpg")));
        EXPECT_EQ(dialog->property("currentFolder").toUrl().toLocalFile(), pictures);
        auto* name = qobject_cast<QQuickItem*>(Find(dialog, "fileNameTextField"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->property("text").toString(), vm->ShownPicture()->FileName());
        if (!c.typed) QTest::keyClick(Window(), Qt::Key_Escape);
        else saveAs(dialog, c.typed);
        if (c.replace) {
            // Asked first, naming the file.
            Dialogs::MessageDialog* asked = nullptr;
            ASSERT_TRUE(WaitUntil([&] {
                asked = qobject_cast<Dialogs::MessageDialog*>(Dialogs::DialogPresenter::Instance()->current());
                return asked != nullptr;
            })) << "nobody asked before the file was replaced";
            EXPECT_TRUE(asked->viewModel()->message().contains(QStringLiteral("Taken.jpg")));
            asked->press(static_cast<int>(*c.replace));
        }
        ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; })) << "the save never ended";
        EXPECT_EQ(done[0][0].toString(), text(c.message));
        if (c.written == nullptr || QLatin1String(c.written) != QLatin1String("Taken.jpg")) {
            EXPECT_EQ(bytes(taken), QByteArray("mine")) << "the person's own file was written over";
        }
        if (!c.written) {
            EXPECT_EQ(QDir(pictures).entryList(QDir::Files), before);
            continue;
        }
        // The picture itself, whole, under the name given; the viewer offers it as the saved copy.
        const QString written = QDir(pictures).filePath(QLatin1String(c.written));
        const QImage saved(written);
        EXPECT_EQ(saved.size(), QSize(vm->ImageWidth(), vm->ImageHeight())) << written.toStdString();
        EXPECT_EQ(vm->LocalFileLabel(), written);
        EXPECT_TRUE(Find(page, "openSavedCopyAction")->property("enabled").toBool());
    }
    // A folder nobody may write into, not even root: the save fails with the
    // usual message, never the failure's own text.
    {
        done.clear();
        QMetaObject::invokeMethod(Find(page, "saveAction"), "trigger");
        QObject* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr) << "no file dialog was shown";
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(QStringLiteral("/sys")));
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(QStringLiteral("/sys/Kept.jpg")));
        saveAs(dialog, "Kept");
        Dialogs::MessageDialog* told = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            told = qobject_cast<Dialogs::MessageDialog*>(Dialogs::DialogPresenter::Instance()->current());
            return told != nullptr;
        })) << "the failed save said nothing";
        EXPECT_EQ(told->viewModel()->message(),
                  Core::Resources::LocalizedStrings::Get(QStringLiteral("Errors"), QStringLiteral("ErrorOccurred")));
        EXPECT_EQ(done.count(), 0) << "a failed save reported as done";
        told->press(static_cast<int>(ContentDialogButton::Close));
    }
    Platform::Storage::FilePickers::SetHost(nullptr);
}

TEST_F(PicturePageTest, SendingByMailOpensAMailWithThePicturesLink) {
    MailOpener mail;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
    QPointer<PictureViewModel> vm(Made(Day(1), PicturePreviewViewType::Browsable));
    auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(vm.data()));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Find(page, "mailAction")->property("enabled").toBool(); }));
    QSignalSpy done(vm.data(), &PictureViewModel::actionDone);
    QMetaObject::invokeMethod(Find(page, "mailAction"), "trigger");
    ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_EQ(done[0][0].toString(), Core::Resources::LocalizedStrings::Get(QStringLiteral("ShareMailOpened")));
    ASSERT_EQ(mail.opened.size(), 1u);
    const QUrl url = mail.opened.front();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), vm->ShownPicture()->SharingTitle());
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith(vm->Description())) << body.toStdString();
    EXPECT_TRUE(body.endsWith(QStringLiteral("https://www.bing.com/search?q=day1"))) << body.toStdString();
    // The message says so on the page, and a screen reader hears it as an alert.
    EXPECT_TRUE(WaitUntil([&] { return page->property("messagePopup").value<QObject*>()->property("opened").toBool(); }));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(Find(page, "messageAlert"));
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::AlertMessage);
    EXPECT_EQ(spoken->text(QAccessible::Name), done[0][0].toString());
    EXPECT_FALSE(spoken->state().invisible);
}

TEST_F(PicturePageTest, WithoutAPictureTheCommandsAreOffAndTheChecksAreOffered) {
    QPointer<PictureViewModel> vm(Made(Day(2), PicturePreviewViewType::Browsable));
    vm->SetImage(QImage());
    for (const bool dark : {false, true}) {
        auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(vm.data()), dark);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return Find(page, "noPicturePanel")->property("visible").toBool(); }));
        for (const char* action : {"useAsBackgroundAction", "useAsLockscreenAction", "shareAction", "saveAction"})
            EXPECT_FALSE(Find(page, action)->property("enabled").toBool()) << action;
        EXPECT_TRUE(Find(page, "troubleshootingButton")->property("visible").toBool());
        Save(dark ? QStringLiteral("picture-viewer-empty-dark") : QStringLiteral("picture-viewer-empty-light"));
    }
}

TEST_F(PicturePageTest, ChooseModeAndTheDarkViewer) {
    QPointer<PictureViewModel> vm(Made(Day(1), PicturePreviewViewType::BrowsableAndChoose, PersonalizationTarget::Lockscreen));
    auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(vm.data()), true, 760, 560);
    ASSERT_NE(page, nullptr);
    auto* view = qobject_cast<QQuickItem*>(Find(page, "pictureView"));
    ASSERT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1; }));
    EXPECT_TRUE(Find(page, "choosePanel")->property("visible").toBool());
    EXPECT_FALSE(Find(page, "commandBar")->property("visible").toBool());
    EXPECT_TRUE(Find(page, "chooseButton")->property("enabled").toBool());
    Save(QStringLiteral("picture-viewer-choose-dark"));

    // The arrows read on the dark bar as the buttons' texts do; one that is
    // off is greyer. (The lightest pixel of a flat button is its glyph.)
    const QImage shot = Window()->grabWindow();
    const auto lightest = [&](const char* name) {
        return Greys(shot, qobject_cast<QQuickItem*>(Find(page, name))).first;
    };
    EXPECT_EQ(Find(page, "choosePreviousButton")->property("enabled").toBool(), vm->IsPreviousPictureButtonEnabled());
    EXPECT_EQ(Find(page, "chooseNextButton")->property("enabled").toBool(), vm->IsNextPictureButtonEnabled());
    ExpectStepsGreyedOnlyWhenOff(*vm, "choosePreviousButton", "chooseNextButton", lightest, lightest("cancelButton"));
}

TEST_F(PicturePageTest, TheBackFlightEndsByItsTimeOutAndTheModelIsLetGo) {
    // Real waits: the hold lasts as long as the flight does.
    Platform::Delay::Set(nullptr);
    auto* animations = BA::Controls::ConnectedAnimationService::Instance();
    animations->setTimeoutMs(200);
    QPointer<PictureViewModel> vm(Made(Day(1), PicturePreviewViewType::Browsable));
    auto provider = std::dynamic_pointer_cast<CountingProvider>(vm->Provider());
    auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(vm.data()));
    ASSERT_NE(page, nullptr);
    auto* view = qobject_cast<QQuickItem*>(Find(page, "pictureView"));
    ASSERT_TRUE(WaitUntil([&] { return view->property("status").toInt() == 1; }));
    // No page starts the flight back: it ends when its time is up.
    page->Closing();
    EXPECT_TRUE(vm->IsFrozen) << "picture changes wait for the flight";
    EXPECT_FALSE(vm->IsDisposed());
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return vm.isNull();
    }));
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->disposals, 1);
    animations->setTimeoutMs(3000);
}

TEST_F(PicturePageTest, AWrongParameterIsRefused) {
    auto* page = Show("picture/PicturePage.qml", QVariant(42));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->property("viewModel").value<QObject*>(), nullptr);
    const auto reports = Reports();
    EXPECT_NE(std::find(reports.begin(), reports.end(), QStringLiteral("Exception_PVM001")), reports.end());
    auto* overlay = Show("overlay/PictureOverlayPage.qml", QVariant(QStringLiteral("0")));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->property("viewModel").value<QObject*>(), nullptr);
}

// The viewer already shown takes over the model of a new visit, so the shell
// opens no second viewer; a parameter that holds no viewer model is not
// taken (the shell opens the page anew, and that page refuses it).
TEST_F(PicturePageTest, TheShownViewerTakesOverANewVisitsModelAndNothingElse) {
    QPointer<PictureViewModel> shown(Made(Day(1), PicturePreviewViewType::Browsable));
    auto* page = Show("picture/PicturePage.qml", QVariant::fromValue<QObject*>(shown.data()));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->property("viewModel").value<QObject*>(), shown.data());
    EXPECT_TRUE(page->UpdateView(QVariant::fromValue<QObject*>(shown.data()))) << "the same visit again";

    QPointer<PictureViewModel> next(Made(Day(3), PicturePreviewViewType::BrowsableAndChoose, PersonalizationTarget::Lockscreen));
    ASSERT_FALSE(shown->IsChooseModeEnabled());
    EXPECT_TRUE(page->UpdateView(QVariant::fromValue<QObject*>(next.data())));
    EXPECT_EQ(page->property("viewModel").value<QObject*>(), shown.data());
    EXPECT_TRUE(shown->IsChooseModeEnabled());
    EXPECT_TRUE(WaitUntil([&] { return Find(page, "choosePanel")->property("visible").toBool(); }));

    const auto reportsBefore = Reports().size();
    EXPECT_FALSE(page->UpdateView(QVariant(42)));
    EXPECT_FALSE(page->UpdateView(QVariant()));
    EXPECT_EQ(page->property("viewModel").value<QObject*>(), shown.data());
    EXPECT_EQ(Reports().size(), reportsBefore) << "said by the page opened anew, not twice";
}

TEST_F(PicturePageTest, TheOverlayEditorLightAndDark) {
    Helpers::FontsHelper::SetSource(nullptr);
    for (const bool dark : {false, true}) {
        auto* page = Show("overlay/PictureOverlayPage.qml", QVariant(int(PersonalizationTarget::Background)), dark, 1000, 900);
        ASSERT_NE(page, nullptr);
        auto* vm = qobject_cast<ViewModels::PictureOverlayViewModel*>(page->property("viewModel").value<QObject*>());
        ASSERT_NE(vm, nullptr);
        EXPECT_EQ(vm->Target(), PersonalizationTarget::Background);
        auto* family = Find(page, "fontFamilyBox");
        auto* sample = Find(page, "sampleText");
        ASSERT_TRUE(WaitUntil([&] { return !vm->IsFontsLoading(); }));
        EXPECT_TRUE(family->property("visible").toBool());
        EXPECT_TRUE(sample->property("visible").toBool());
        // The list shows the family the picture is drawn in.
        EXPECT_EQ(family->property("currentText").toString(), vm->SelectedFontFamilyName());
        EXPECT_FALSE(vm->SelectedFontFamilyName().isEmpty());
        // The stored alignment, bottom right, places the sample.
        EXPECT_EQ(sample->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
        EXPECT_EQ(sample->property("verticalAlignment").toInt(), int(Qt::AlignBottom));
        // Turning the shadow off makes the sample's shadow clear and its rows inactive.
        vm->SetHasShadowEffect(false);
        EXPECT_EQ(Find(page, "sampleShadow")->property("color").value<QColor>().alpha(), 0);
        EXPECT_FALSE(Find(page, "shadowSizeRow")->property("enabled").toBool());
        vm->SetHasShadowEffect(true);
        EXPECT_TRUE(Find(page, "shadowSwitch")->property("checked").toBool());
        EXPECT_TRUE(Find(page, "shadowSizeRow")->property("enabled").toBool());
        Save(dark ? QStringLiteral("picture-overlay-dark") : QStringLiteral("picture-overlay-light"));
    }
}

// The editor opens on the target's own picture, not an empty preview waiting
// for an edit, and the sample text lies over that picture at its size.
TEST_F(PicturePageTest, TheOverlayEditorShowsTheTargetsPictureAtOnceWithTheSampleOverIt) {
    Helpers::FontsHelper::SetSource(nullptr);
    auto* viewer = Open(Day(1), PicturePreviewViewType::Browsable);
    Platform::WaitFor(viewer->UseAsBackgroundActionAsync());
    ASSERT_NE(Data::Settings::BackgroundSettingsContainer()->CurrentImage(), nullptr);
    auto* page = Show("overlay/PictureOverlayPage.qml", QVariant(int(PersonalizationTarget::Background)), false, 1000,
                      900);
    ASSERT_NE(page, nullptr);
    auto* preview = qobject_cast<QQuickItem*>(Find(page, "overlayPreview"));
    ASSERT_NE(preview, nullptr);
    auto* controller = preview->property("controller").value<Controls::SystemPreviewController*>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !controller->pictureSource().isEmpty(); }, 10000))
        << "the preview stayed empty until an edit";
    auto* area = qobject_cast<QQuickItem*>(Find(page, "sampleArea"));
    ASSERT_NE(area, nullptr);
    // Over the picture itself, inside the preview's frame.
    auto* picture = preview->property("pictureImage").value<QQuickItem*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(area->mapToScene(QPointF(0, 0)), picture->mapToScene(QPointF(0, 0)));
    EXPECT_EQ(area->size(), picture->size());
    EXPECT_GT(picture->width(), 0);
}

} // namespace

#include "PicturePageTest.moc"
