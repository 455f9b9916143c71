#pragma once
#include <QCoroTask>
#include <QString>

namespace Quorvel::BrightmereApp::Helpers {

class AppLanguagesHelper {
public:
    // Switches the interface language and reloads the shell's texts and the
    // shown page; the language already in force changes nothing. Not awaited
    // by its caller: a failure ends it and is not reported.
    static QCoro::Task<> SetPrimaryOverrideLanguage(QString language);
};

} // namespace Quorvel::BrightmereApp::Helpers
