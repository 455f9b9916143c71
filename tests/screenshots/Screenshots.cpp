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
//     Screenshot.showMessage(title, message, primary, secondary, close)
// which opens a real message dialog through the dialog queue (empty button
// texts leave the buttons out as the message overloads do),
// Screenshot.answerHealthChecks(), after which the health checks answer a
// fixed mix of states,
//     Screenshot.navigate(pageType, parameter, level)
// which opens a page in the shell of a scene whose root is a RootFrame, as
// its page list (NavigationLevel.Page), the page before it (SubPage) or a
// notification (Root: over the shell, as the update wizard) does, once
// the first page is in; Screenshot.pagesIn() says when all are;
//     Screenshot.click(objectName, until)
// which clicks the shown item of that name on the top page once the pages
// are in, as a person does, and waits until what it opens has come (a page
// type, "dialog" for a dialog of the queue, "popup" for a popup such as Qt's
// own folder dialog); and
//     Screenshot.openLink(address)
// which hands the window a link of the program's scheme, as the desktop
// does. A shell scene is composed as the program composes its window: a
// navigation service over the shell and the file and folder pickers over the
// window, so a page's commands take their own road. The build is one that can
// take donations and send support tickets (to the loopback server, which
// answers nothing). The settings are those of a fresh home (a temporary
// one), so pages show their defaults, and the picture services are a
// loopback archive: nothing leaves the machine.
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
#include "core/Health/HealthEngine.h"
#include "app/dialogs/UIHelper.h"
#include "app/pages/PagesRegistration.h"
#include "app/pages/donation/DonationViewModel.h"
#include "platform/System/ImagingEnvironment.h"
#include "app/shell/PageBase.h"
#include "app/shell/PageFrame.h"
#include "app/shell/RootFrame.h"
#include "app/base/WindowContent.h"
#include "app/App.h"
#include "app/services/NavigationService.h"
#include "app/services/QuickFilePickers.h"
#include "app/services/WindowCapabilities.h"
#include "core/Updates/MakerServer.h"
#include "imaging/pictures/BingPicture.h"
#include "platform/Storage/FilePickers.h"
#include <QQuickItem>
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

    // A picture file for a scene that shows one: the drawn dusk sky over
    // hills, written once into the run's home.
    static QUrl PictureFile() {
        const QString path = QDir::home().filePath(QStringLiteral("made/hills.png"));
        if (!QFileInfo::exists(path) && !DrawnPicture().save(path)) return {};
        return QUrl::fromLocalFile(path);
    }

    Q_INVOKABLE void navigate(const QString& pageType, const QVariant& parameter, int level) {
        ++pending_;
        toOpen_.push_back({pageType, parameter, static_cast<Services::NavigationLevel>(level)});
        if (!opening_.isActive()) {
            opened_.clear();
            opening_.setInterval(20);
            connect(&opening_, &QTimer::timeout, this, &Screenshot::OpenNext, Qt::UniqueConnection);
            opening_.start();
        }
    }

    Q_INVOKABLE void click(const QString& objectName, const QString& until) {
        ++pending_;
        clicks_.push_back({objectName, until, false});
        if (!clicking_.isActive()) {
            clicking_.setInterval(50);
            connect(&clicking_, &QTimer::timeout, this, &Screenshot::ClickNext, Qt::UniqueConnection);
            clicking_.start();
        }
    }

    // Once the shell's first page is in, as a link reaches a running window.
    Q_INVOKABLE void openLink(const QString& address) {
        ++pending_;
        auto* timer = new QTimer(this);
        timer->setInterval(50);
        connect(timer, &QTimer::timeout, this, [this, timer, address] {
            auto* navigation = App::NavigationService();
            if (!navigation || !ShownPage()) return;
            timer->deleteLater();
            navigation->ExecuteProtocolAction(QUrl(address));
            --pending_;
        });
        timer->start();
        links_.push_back(timer);
    }

    // Nothing the scene started is still on its way.
    bool Idle() const { return pending_ == 0 && !opening_.isActive() && !clicking_.isActive(); }

    // The pages the scene asked for are shown (the last one on top).
    Q_INVOKABLE bool pagesIn() const { return !opening_.isActive(); }

    // Pages a scene asked for and never got are not the next scene's.
    void ForgetPages() {
        opening_.stop();
        clicking_.stop();
        pending_ -= static_cast<int>(toOpen_.size() + clicks_.size());
        for (const QPointer<QTimer>& link : links_)
            if (link) {
                delete link;
                --pending_;
            }
        links_.clear();
        toOpen_.clear();
        clicks_.clear();
        opened_.clear();
    }

    Q_INVOKABLE void showMessage(const QString& title, const QString& message, const QString& primary,
                                 const QString& secondary, const QString& close) {
        // Once the window around the scene is complete, its dialog host included.
        QTimer::singleShot(0, this, [=, this] { Show(title, message, primary, secondary, close); });
    }

    // The health checks' answers for the troubleshooting dialog, whoever opens it.
    Q_INVOKABLE void answerHealthChecks() {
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
    }

private:
    // The page on top: one over the shell where there is one, else the shell's.
    static PageBase* ShownPage() {
        auto* root = dynamic_cast<RootFrame*>(WindowContent::Current());
        auto* navigation = root ? root->Navigation() : nullptr;
        if (!navigation) return nullptr;
        if (auto* over = navigation->OverlayFrame(); over && over->HasPage() && over->CurrentPage())
            return over->CurrentPage();
        return navigation->ContentFrame() ? navigation->ContentFrame()->CurrentPage() : nullptr;
    }

    // The next page asked for, once the one before it is in (the shell's own
    // first page first, or it would cover the scene's).
    void OpenNext() {
        auto* root = dynamic_cast<RootFrame*>(WindowContent::Current());
        auto* shown = ShownPage();
        if (!root || !shown || (!opened_.isEmpty() && shown->pageType() != opened_)) return;
        if (toOpen_.empty()) {
            opening_.stop();
            return;
        }
        const PageRequest next = toOpen_.front();
        toOpen_.erase(toOpen_.begin());
        opened_ = next.type;
        root->Navigate(next.type, next.parameter, next.level);
        --pending_;
    }

    // The shown, enabled item of that name under the item (a page's own rows
    // first), or null.
    static QQuickItem* FindShown(QQuickItem* item, const QString& name) {
        if (!item || !item->isVisible()) return nullptr;
        if (item->objectName() == name && item->isEnabled()) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = FindShown(child, name)) return found;
        return nullptr;
    }

    // What a click waits for has come: that page on top, a dialog of the
    // queue, or any popup over the window.
    static bool Arrived(const QString& until) {
        if (until == QLatin1String("dialog")) return Dialogs::DialogPresenter::Instance()->current() != nullptr;
        if (until == QLatin1String("popup")) {
            auto* root = dynamic_cast<RootFrame*>(WindowContent::Current());
            QQuickItem* content = root && root->window() ? root->window()->contentItem() : nullptr;
            for (QQuickItem* layer : content ? content->childItems() : QList<QQuickItem*>())
                if (QLatin1String(layer->metaObject()->className()) == QLatin1String("QQuickOverlay"))
                    for (QQuickItem* shown : layer->childItems())
                        if (shown->isVisible()) return true;
            return false;
        }
        auto* shown = ShownPage();
        return shown && shown->pageType() == until;
    }

    // Clicks in the order asked, each once the pages are in and its item
    // shows, the next once what the one before opened has come.
    void ClickNext() {
        if (opening_.isActive()) return;
        if (clicks_.empty()) {
            clicking_.stop();
            return;
        }
        Click& next = clicks_.front();
        if (!next.clicked) {
            QQuickItem* target = FindShown(ShownPage(), next.name);
            if (!target) return;
            QMetaObject::invokeMethod(target, "clicked");
            next.clicked = true;
            return;
        }
        if (!Arrived(next.until)) return;
        clicks_.erase(clicks_.begin());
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
        Services::NavigationLevel level = Services::NavigationLevel::Page;
    };
    std::vector<PageRequest> toOpen_;
    QString opened_;
    QTimer opening_;
    struct Click {
        QString name, until;
        bool clicked = false;
    };
    std::vector<Click> clicks_;
    QTimer clicking_;
    std::vector<QPointer<QTimer>> links_;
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

// The window around a shell scene as the program composes it (App over its
// window): the navigation service the pages' commands go through, and the
// pickers over this window. Gone with the scene.
class SceneComposition {
public:
    SceneComposition(QQmlEngine* engine, QQuickWindow* window) {
        if (auto* root = dynamic_cast<RootFrame*>(WindowContent::Current())) {
            navigation_ = std::make_unique<Services::NavigationService>(root, QString());
            // The data are ready: the tool's own start-up ran before.
            navigation_->SetIsDataReady(true);
            App::SetNavigationService(navigation_.get());
        }
        pickers_ = std::make_shared<Services::QuickFilePickers>(engine, window);
        Platform::Storage::FilePickers::SetHost(pickers_);
    }
    ~SceneComposition() {
        if (App::NavigationService() == navigation_.get()) App::SetNavigationService(nullptr);
        if (Platform::Storage::FilePickers::Host() == pickers_) Platform::Storage::FilePickers::SetHost(nullptr);
    }
    SceneComposition(const SceneComposition&) = delete;
    SceneComposition& operator=(const SceneComposition&) = delete;

private:
    std::unique_ptr<Services::NavigationService> navigation_;
    std::shared_ptr<Platform::Storage::IFilePickerHost> pickers_;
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
    SceneComposition composition(&engine, window);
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
    // Folders of one's own pictures, as the folder dialog lists them.
    for (const char* folder : {"Pictures/Family", "Pictures/Holidays 2024", "Pictures/Screenshots"})
        QDir().mkpath(home.path() + QLatin1Char('/') + QLatin1String(folder));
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
    // Spotlight picture; anything else answers 404, the maker's server too.
    Brightmere::Test::HttpFixtureServer server;
    qputenv("BRIGHTMERE_HOST_MAP", Brightmere::Test::PictureServiceHostMap(server.BaseUrl()) + ";https://maker.test=" +
                                       server.BaseUrl().toUtf8());
    // A build with a support server and a payment page: its pages as they
    // show there (nothing is sent or bought).
    Core::Updates::MakerServer::SetTestOverride(
        Core::Updates::MakerServer::TestOverride{QStringLiteral("maker.test"), std::nullopt});
    Services::WindowCapabilities::OverridePurchases(true);
    ViewModels::DonationItem::PaymentPage = QStringLiteral("https://pay.test/maker");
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
