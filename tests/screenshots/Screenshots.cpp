// Renders the window's scenes to PNG files to look at: every scene light and
// dark, at 480 x 800, 1280 x 800 and 1920 x 1080.
//
// The scene contract: a scene is a file tests/app/screenshots/scenes/<Name>.qml whose root is an
// Item that fills its parent. The tool puts it in the program's own window
// (ProgramWindow: Fusion style, the program's palette, the dialog host), so a
// scene shows what the window shows. A scene may import Brightmere,
// Brightmere.Pages and Brightmere.Screenshots; the last gives
//     Screenshot.storeSource(target, option)
// which stores a target's source before the scene opens its page,
//     Screenshot.open(page, parameter)
// which hands a page its navigation parameter as the shell does,
//     Screenshot.pictureViewer(mode)
// a viewer's model over a drawn picture of the archive (0 browsing, 1
// choosing for the lock screen, 2 nothing to show),
//     Screenshot.openChooser(page, pictureType, target)
// which makes the viewer's model as a target page's "Choose" does (the
// source's current picture, fetched from the loopback services; 0 the
// archive, 1 Spotlight; 0 the desktop, 2 the lock screen) and hands it to
// the page once it is made (the scene is rendered after that), and
//     Screenshot.showMessage(title, message, primary, secondary, close)
// which opens a real message dialog through the dialog queue (empty button
// texts leave the buttons out as the message overloads do), and
// Screenshot.showFeedback() and Screenshot.showTroubleshooting(), which open
// those dialogs (the checks answer a fixed mix of states), and
//     Screenshot.navigate(pageType, parameter, subPage)
// which opens a page in the shell of a scene whose root is a RootFrame, as
// its page list (or, subPage, the page before it) does, once the first page
// is in; Screenshot.pagesIn() says when all are. The settings are
// those of a fresh home (a temporary one), so pages show their defaults, and
// the picture services are a loopback archive: nothing leaves the machine.
// A scene with a `pictureUrl` property is given a picture file to show (the
// same drawn picture).
// The files are <Name>-<light|dark>-<width>x<height>.png in the output folder.
//
// Usage: brightmere-screenshots SCENES_DIR OUTPUT_DIR [NAME…]
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/DialogPresenter.h"
#include "data/Settings.h"
#include "app/dialogs/FeedbackDialog.h"
#include "app/dialogs/TroubleshootingDialog.h"
#include "core/Health/HealthEngine.h"
#include "app/dialogs/UIHelper.h"
#include "app/pages/PagesRegistration.h"
#include "platform/System/ImagingEnvironment.h"
#include "app/pages/picture/PictureViewModel.h"
#include "app/shell/PageBase.h"
#include "app/shell/PageFrame.h"
#include "app/shell/RootFrame.h"
#include "app/base/WindowContent.h"
#include "imaging/pictures/BingPicture.h"
#include "app/shell/WindowLook.h"
#include "app/theme/WindowTheme.h"
#include "core/Threading/FireAndForget.h"
#include "imaging/Startup.h"
#include "imaging/helpers/ImagingCodec.h"
#include "platform/EnumName.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tests/e2e/LoopbackArchive.h"
#include "tests/imaging/PictureKindsSupport.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/PictureServiceHosts.h"


namespace {

using namespace Quorvel::BrightmereApp;

class Screenshot : public QObject {
    Q_OBJECT
public:
    // Stores a target's source before a scene opens its page (0 the desktop
    // background, 2 the lock screen), as an earlier visit would have left it:
    // nothing is fetched or applied.
    Q_INVOKABLE void storeSource(int target, int option) {
        Container(target)->SetSelectedOption(static_cast<Data::Pictures::PictureSourceOption>(option));
    }

    // The sources of a fresh home, kept once and given back before each
    // scene: a source a scene stored is not what the next one opens with.
    void KeepFreshSources() {
        for (int target : {0, 2}) freshSources_[target / 2] = Container(target)->SelectedOption();
    }
    void RestoreFreshSources() {
        for (int target : {0, 2}) Container(target)->SetSelectedOption(freshSources_[target / 2]);
    }

    // Hands a scene's page its parameter, as the shell does once it is made.
    Q_INVOKABLE void open(QObject* page, const QVariant& parameter) {
        if (auto* shown = qobject_cast<PageBase*>(page)) shown->SetNavigationParameter(parameter);
    }

    // A viewer's model over a day of the archive whose picture is drawn here
    // (a dusk sky over hills): 0 browsing, 1 choosing for the lock screen,
    // 2 with nothing to show. Nothing is fetched; the page lets it go.
    Q_INVOKABLE QObject* pictureViewer(int mode) {
        nlohmann::ordered_json entry;
        entry["startdate"] = "20240315";
        entry["fullstartdate"] = "202403150700";
        entry["enddate"] = "20240316";
        entry["url"] = "/th?id=OHR.DuskHills_EN-US0000000000_1920x1080.jpg&pid=hp";
        entry["urlbase"] = "/th?id=OHR.DuskHills_EN-US0000000000";
        entry["copyright"] = "Evening over the hills of a quiet valley (\u00a9 A Photographer/Somewhere)";
        entry["copyrightlink"] = "https://www.bing.com/search?q=rolling+hills";
        entry["title"] = "Rolling hills at dusk";
        entry["wp"] = true;
        entry["hsh"] = "0123456789abcdef0123456789abcdef";
        auto picture = std::make_shared<Imaging::Pictures::BingPicture>(entry, QSizeF(1920, 1080));
        picture->SetMarket(QStringLiteral("en-US"));
        using ViewModels::PicturePreviewViewType;
        auto* vm = new ViewModels::PictureViewModel(
            nullptr, picture, mode == 1 ? PicturePreviewViewType::BrowsableAndChoose : PicturePreviewViewType::Browsable,
            mode == 1 ? Data::Enums::PersonalizationTarget::Lockscreen : Data::Enums::PersonalizationTarget::None);
        if (mode != 2) vm->SetImage(DrawnPicture());
        return vm;
    }

    // A picture file for a scene that shows one: the drawn dusk sky over
    // hills, written once into the run's home.
    static QUrl PictureFile() {
        const QString path = QDir::home().filePath(QStringLiteral("made/hills.png"));
        if (!QFileInfo::exists(path) && !DrawnPicture().save(path)) return {};
        return QUrl::fromLocalFile(path);
    }

    Q_INVOKABLE void openChooser(QObject* page, int pictureType, int target) {
        ++pending_;
        QPointer<QObject> shown(page);
        Core::Threading::FireAndForget(
            OpenChooser(shown, static_cast<Data::Pictures::PictureType>(pictureType),
                        static_cast<Data::Enums::PersonalizationTarget>(target)),
            Core::Enums::ExceptionCode::ABV001, QStringLiteral("Screenshot"), [this] { --pending_; });
    }

    Q_INVOKABLE void navigate(const QString& pageType, const QVariant& parameter, bool subPage) {
        ++pending_;
        toOpen_.push_back({pageType, parameter, subPage});
        if (!opening_.isActive()) {
            opened_.clear();
            opening_.setInterval(20);
            connect(&opening_, &QTimer::timeout, this, &Screenshot::OpenNext, Qt::UniqueConnection);
            opening_.start();
        }
    }

    // Nothing the scene started is still on its way.
    bool Idle() const { return pending_ == 0 && !opening_.isActive(); }

    // The pages the scene asked for are shown (the last one on top).
    Q_INVOKABLE bool pagesIn() const { return !opening_.isActive(); }

    // Pages a scene asked for and never got are not the next scene's.
    void ForgetPages() {
        opening_.stop();
        pending_ -= static_cast<int>(toOpen_.size());
        toOpen_.clear();
        opened_.clear();
    }

    Q_INVOKABLE void showMessage(const QString& title, const QString& message, const QString& primary,
                                 const QString& secondary, const QString& close) {
        // Once the window around the scene is complete, its dialog host included.
        QTimer::singleShot(0, this, [=, this] { Show(title, message, primary, secondary, close); });
    }

    Q_INVOKABLE void showFeedback() {
        QTimer::singleShot(0, this, [this] {
            auto dialog = std::make_shared<Dialogs::FeedbackDialog>();
            Core::Threading::FireAndForget(Drop(Dialogs::ContentDialogEx::EnqueueAndShowIfAsync(dialog)),
                                           Core::Enums::ExceptionCode::ABV001, QStringLiteral("Screenshot"));
        });
    }
    Q_INVOKABLE void showTroubleshooting() {
        using Core::Health::HealthEngine;
        using Core::Health::HealthState;
        using Result = Core::HealthStateCheckResult;
        HealthEngine::ValidateNetworkConnectionAction = [](bool) -> QCoro::Task<Result> {
            co_return Result{HealthState::Bad, Core::Health::HealthSubStates{{QStringLiteral("SourceItem_Bing"), HealthState::Good},
                                                                             {QStringLiteral("SourceItem_WinSpotlight"), HealthState::Bad}}};
        };
        HealthEngine::ValidateBackgroundTasksAction = [](bool) -> QCoro::Task<Result> {
            co_return Result{HealthState::Good, std::nullopt};
        };
        HealthEngine::ValidateBatterySaverAction = [] { return Result{HealthState::Bad, std::nullopt}; };
        HealthEngine::ValidateFileSystemAccessAction = []() -> QCoro::Task<Result> {
            co_return Result{HealthState::NotApplicable, std::nullopt};
        };
        QTimer::singleShot(0, this, [] { Dialogs::TroubleshootingDialog::Open(); });
    }

private:
    static QCoro::Task<> OpenChooser(QPointer<QObject> page, Data::Pictures::PictureType type,
                                     Data::Enums::PersonalizationTarget target) {
        using ViewModels::PicturePreviewViewType;
        auto create = ViewModels::PictureViewModel::CreatePictureViewModelAsync(
            type, nullptr, PicturePreviewViewType::BrowsableAndChoose, target);
        auto* vm = co_await std::move(create);
        auto* shown = qobject_cast<PageBase*>(page.data());
        if (!shown) {
            vm->DisposeAndRelease();
            co_return;
        }
        shown->SetNavigationParameter(QVariant::fromValue<QObject*>(vm));
    }

    // The next page asked for, once the one before it is in (the shell's own
    // first page first, or it would cover the scene's).
    void OpenNext() {
        auto* root = dynamic_cast<RootFrame*>(WindowContent::Current());
        auto* frame = root && root->Navigation() ? root->Navigation()->ContentFrame() : nullptr;
        auto* shown = frame ? frame->CurrentPage() : nullptr;
        if (!shown || (!opened_.isEmpty() && shown->pageType() != opened_)) return;
        if (toOpen_.empty()) {
            opening_.stop();
            return;
        }
        const PageRequest next = toOpen_.front();
        toOpen_.erase(toOpen_.begin());
        opened_ = next.type;
        root->Navigate(next.type, next.parameter,
                       next.subPage ? Services::NavigationLevel::SubPage : Services::NavigationLevel::Page);
        --pending_;
    }

    static Data::Containers::ITargetSettingsContainer* Container(int target) {
        if (target == 2) return Data::Settings::LockscreenSettingsContainer();
        return Data::Settings::BackgroundSettingsContainer();
    }

    int pending_ = 0;
    struct PageRequest {
        QString type;
        QVariant parameter;
        bool subPage = false;
    };
    std::vector<PageRequest> toOpen_;
    QString opened_;
    QTimer opening_;
    std::array<Data::Pictures::PictureSourceOption, 2> freshSources_{};

    static QImage DrawnPicture() {
        QImage image(1920, 1080, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 1080);
        sky.setColorAt(0, QColor(28, 40, 92));
        sky.setColorAt(0.55, QColor(214, 120, 96));
        sky.setColorAt(1, QColor(246, 196, 120));
        painter.fillRect(image.rect(), sky);
        painter.setPen(Qt::NoPen);
        for (const auto& [height, colour] : {std::pair{620, QColor(72, 62, 92)}, std::pair{760, QColor(40, 44, 64)},
                                             std::pair{900, QColor(22, 26, 38)}}) {
            QPainterPath hills(QPointF(0, 1080));
            for (int x = 0; x <= 1920; x += 40)
                hills.lineTo(x, height + 60 * std::sin((x + height) / 260.0) + 30 * std::sin(x / 97.0));
            hills.lineTo(1920, 1080);
            painter.fillPath(hills, colour);
        }
        return image;
    }

    void Show(const QString& title, const QString& message, const QString& primary, const QString& secondary,
              const QString& close) {
        QCoro::Task<Dialogs::ContentDialogResult> shown =
            primary.isEmpty() && close.isEmpty()
                ? (secondary.isEmpty() ? Helpers::UIHelper::ShowMessageAsync(title, message)
                                       : Helpers::UIHelper::ShowMessageAsync(title, message, secondary, std::nullopt))
                : Helpers::UIHelper::ShowMessageAsync(title, message, primary, secondary, close, std::nullopt,
                                                      std::nullopt);
        Core::Threading::FireAndForget(Drop(std::move(shown)), Core::Enums::ExceptionCode::ABV001,
                                       QStringLiteral("Screenshot"));
    }

    static QCoro::Task<> Drop(QCoro::Task<Dialogs::ContentDialogResult> shown) { co_await std::move(shown); }
};

// Runs the event loop for a while: the scene's own start-up (a dialog's
// opening, a splash) has no event to wait for from outside.
void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the event loop until what the scene started has arrived (bounded: a
// scene whose service never answers is rendered as it stands).
void SettleUntilIdle(const Screenshot& screenshot) {
    QElapsedTimer timer;
    timer.start();
    while (!screenshot.Idle() && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Render(const QFileInfo& scene, bool dark, QSize size, const QString& outDir, Screenshot& screenshot) {
    screenshot.RestoreFreshSources();
    screenshot.ForgetPages();
    Themes::WindowTheme::Instance()->SetRequestedTheme(dark ? Themes::ElementTheme::Dark : Themes::ElementTheme::Light);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const QString wrapper = QStringLiteral(
                                "import QtQuick\nimport Brightmere\n"
                                "ProgramWindow { width: %1; height: %2; visible: true\n"
                                "  Loader { anchors.fill: parent; source: \"%3\"\n"
                                "    onLoaded: if (item.pictureUrl !== undefined) item.pictureUrl = \"%4\" } }\n")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(QUrl::fromLocalFile(scene.absoluteFilePath()).toString(),
                                     Screenshot::PictureFile().toString());
    engine.loadData(wrapper.toUtf8());
    if (engine.rootObjects().isEmpty()) return false;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return false;
    Settle(100);
    SettleUntilIdle(screenshot);
    // A page's transition in the shell's stacks is over.
    QElapsedTimer moving;
    moving.start();
    const auto busy = [window] {
        for (const char* name : {"contentStack", "overlayStack"})
            if (auto* stack = window->findChild<QObject*>(QLatin1String(name)); stack && stack->property("busy").toBool())
                return true;
        return false;
    };
    while (busy() && moving.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Settle(600);
    const QImage image = window->grabWindow();
    const QString name = QStringLiteral("%1/%2-%3-%4x%5.png")
                             .arg(outDir, scene.completeBaseName(), dark ? QStringLiteral("dark") : QStringLiteral("light"))
                             .arg(size.width())
                             .arg(size.height());
    const bool saved = !image.isNull() && image.save(name);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(name));
    if (auto* open = Dialogs::DialogPresenter::Instance()->current()) open->hide();
    Settle(50);
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    Quorvel::BrightmereApp::Platform::System::KeepImagingModulesOut();
    // A fresh home of its own and no session bus: the user's settings, task
    // host and desktop are neither read nor changed.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QDir().mkpath(home.path() + QStringLiteral("/Pictures"));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, (home.path() + QLatin1Char('/') + QString::fromLatin1(variable)).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCENES_DIR OUTPUT_DIR [NAME...]\n", argv[0]);
        return 2;
    }
    // The pages that sync on opening get the loopback archive's day and one
    // Spotlight picture; anything else answers 404.
    Brightmere::Test::HttpFixtureServer server;
    qputenv("BRIGHTMERE_HOST_MAP", Brightmere::Test::PictureServiceHostMap(server.BaseUrl()));
    Imaging::Helpers::EnsureImagingLibrary();
    // The program's own imaging start-up: stored pictures load as their kinds.
    Imaging::Startup::Initialize();
    QDir().mkpath(home.path() + QStringLiteral("/made"));
    Brightmere::Test::LoopbackArchive archive(server, home.path() + QStringLiteral("/made"));
    {
        using namespace Brightmere::Test;
        const QString made = home.path() + QStringLiteral("/made/spotlight.jpg");
        Write(Gradient(1920, 1080), made, Format::Jpeg);
        const Json answer = SpotlightAnswer({ServedSpotlightItem(server, "RE5shots", ReadBytes(made))});
        server.Route("GET", "/v3/Delivery/Placement", FixtureResponse::Json(QByteArray::fromStdString(answer.dump())));
    }
    // One sync run, as the task host's would: the sources' current pictures
    // are in the home before any page shows them.
    for (auto type : {Data::Pictures::PictureType::Bing, Data::Pictures::PictureType::WindowsSpotlight}) {
        Tasks::Internal::PicturesSyncBackgroundTask sync;
        const auto status = QCoro::waitFor(sync.ExecuteAsync(type));
        if (status == Tasks::Enums::TaskExecutionStatus::Failed)
            std::fprintf(stderr, "the %s sync failed: its previews stay empty\n",
                         qPrintable(Platform::EnumName(type)));
    }
    Themes::PrepareWindowLook();
    Pages::RegisterPages();
    Helpers::UIHelper::InstallCoreMessageAction();
    Screenshot screenshot;
    screenshot.KeepFreshSources();
    qmlRegisterSingletonInstance("Brightmere.Screenshots", 1, 0, "Screenshot", &screenshot);

    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    QStringList wanted;
    for (int i = 3; i < argc; ++i) wanted << QString::fromLocal8Bit(argv[i]);
    const auto scenes = QDir(QString::fromLocal8Bit(argv[1])).entryInfoList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name);
    int failures = 0;
    for (const QFileInfo& scene : scenes) {
        if (!wanted.isEmpty() && !wanted.contains(scene.completeBaseName())) continue;
        for (bool dark : {false, true})
            for (QSize size : {QSize(480, 800), QSize(1280, 800), QSize(1920, 1080)})
                if (!Render(scene, dark, size, outDir, screenshot)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

#include "Screenshots.moc"
