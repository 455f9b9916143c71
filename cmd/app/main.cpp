// brightmere [TILEID | brightmere:LINK | --toast-activation ARGUMENT | --gapplication-service]
// The settings window; a second start hands its request to the running one.
#include <QtQml/qqmlextensionplugin.h>

#include "app/Program.h"
#include "app/pages/PagesRegistration.h"
#include "platform/System/ImagingEnvironment.h"

Q_IMPORT_QML_PLUGIN(BrightmerePlugin)
Q_IMPORT_QML_PLUGIN(Brightmere_PagesPlugin)

int main(int argc, char** argv) {
    Quorvel::BrightmereApp::Platform::System::KeepImagingModulesOut();
    Quorvel::BrightmereApp::Pages::RegisterPages();
    return Quorvel::BrightmereApp::Program::Main(argc, argv);
}
