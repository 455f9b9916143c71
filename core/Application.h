#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

namespace Quorvel::BrightmereApp::Core {

// Which build this is. Every property reads anew at each call.
class Application {
public:
    // "major.minor.build.revision" and "major.minor.build" of the program's version.
    static QString StoreVersion();
    // The installed program's version as built ("1.2.3"); what is kept "per
    // program version" is kept under it. A test may stand in another one
    // (empty: the built one again).
    static QString ProgramVersion();
    static void SetProgramVersion(const QString& version);
    static QString ShortStoreVersion();
    // The processor architecture the program was built for: X86, X64, Arm, Arm64 or Unknown.
    static QString BuildPlatform();
    // The audience of the installation, from the local settings ("Audience"
    // of "GeneralSettings", else "FlightID" of "WindowsFlightInfo"); none
    // when neither holds one or the store cannot be read.
    static std::optional<QString> FlightIdentifier();
    // True for no flight and for flights that are only "stable" in any letter case.
    static bool IsStable();
    // Whether the store's receipt folder is in the local folder.
    static QCoro::Task<bool> IsFromStoreAsync();

    static inline const QString DefaultOverlayFontFamily = QStringLiteral("Segoe UI");
};

} // namespace Quorvel::BrightmereApp::Core
