#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>
#include <memory>

#include "app/pages/PagesRegistration.h"
#include "app/shell/WindowLook.h"
#include "data/Startup.h"
#include "imaging/Startup.h"
#include "platform/System/ImagingEnvironment.h"
#include "tests/qmltest/helpers/TestBus.h"
#include "tests/support/TempHome.h"

Q_IMPORT_QML_PLUGIN(Brightmere_TestingPlugin)

namespace {

// Every run of a QML test file gets its own home and the program's style.
class Setup : public QObject {
    Q_OBJECT
public:
    // Made at the start of main, before any thread, as the programs do it.
    Setup() { Quorvel::BrightmereApp::Platform::System::KeepImagingModulesOut(); }

public Q_SLOTS:
    void applicationAvailable() {
        Brightmere::Testing::TestBus::Start();
        home_ = std::make_unique<Brightmere::Test::TempHome>();
        Quorvel::BrightmereApp::Themes::PrepareWindowLook();
        // The pages read and write real settings and pictures, as in the program.
        Quorvel::BrightmereApp::Data::Startup::Initialize();
        Quorvel::BrightmereApp::Imaging::Startup::Initialize();
        Quorvel::BrightmereApp::Pages::RegisterPages();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanupTestCase() {
        home_.reset();
        Brightmere::Testing::TestBus::Stop();
    }

private:
    std::unique_ptr<Brightmere::Test::TempHome> home_;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(brightmere_qml, Setup)

#include "QmlTestMain.moc"
