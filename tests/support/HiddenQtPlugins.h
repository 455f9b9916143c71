#pragma once
#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

namespace Brightmere::Test {

// While it lives, Qt looks for its plug-ins in an empty folder only (so that
// QNetworkInformation finds no backend); the folders of before come back
// after it, for the picture readers and every later test of the process.
class HiddenQtPlugins {
public:
    HiddenQtPlugins() : saved_(QCoreApplication::libraryPaths()) { QCoreApplication::setLibraryPaths({empty_.path()}); }
    ~HiddenQtPlugins() { QCoreApplication::setLibraryPaths(saved_); }
    HiddenQtPlugins(const HiddenQtPlugins&) = delete;
    HiddenQtPlugins& operator=(const HiddenQtPlugins&) = delete;

private:
    QStringList saved_;
    QTemporaryDir empty_;
};

} // namespace Brightmere::Test
