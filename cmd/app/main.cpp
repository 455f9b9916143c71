#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include "app/pages/PagesRegistration.h"

Q_IMPORT_QML_PLUGIN(BrightmerePlugin)
Q_IMPORT_QML_PLUGIN(Brightmere_PagesPlugin)

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brightmere"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorvel.Brightmere"));
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    Quorvel::BrightmereApp::Pages::RegisterPages();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brightmere/shell/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return app.exec();
}
