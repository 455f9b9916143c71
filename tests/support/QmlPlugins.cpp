#include <QtQml/qqmlextensionplugin.h>

// The window's QML modules are static plugins: every program that loads them links this.
Q_IMPORT_QML_PLUGIN(BrightmerePlugin)
Q_IMPORT_QML_PLUGIN(Brightmere_PagesPlugin)
