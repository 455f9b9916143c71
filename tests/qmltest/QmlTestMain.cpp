#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>
#include <memory>

#include "app/pages/PagesRegistration.h"
#include "tests/support/TempHome.h"

namespace {

// Every run of a QML test file gets its own home and the program's style.
class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        home_ = std::make_unique<Brightmere::Test::TempHome>();
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        Quorvel::BrightmereApp::Pages::RegisterPages();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
    void cleanupTestCase() { home_.reset(); }

private:
    std::unique_ptr<Brightmere::Test::TempHome> home_;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(brightmere_qml, Setup)

#include "QmlTestMain.moc"
