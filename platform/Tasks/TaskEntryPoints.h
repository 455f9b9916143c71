#pragma once
#include <QString>
#include <QStringList>

namespace Quorvel::BrightmereApp::Platform::Tasks {

// The program's background task classes: the host starts nothing else.
// An entry point is the prefix followed by a class name; a registration is
// named after its class, or its class, "_" and a suffix.
class TaskEntryPoints {
public:
    static QString Prefix() { return QStringLiteral("Quorvel.BrightmereApp.Tasks."); }
    static const QStringList& ClassNames();
    static QString EntryPointOf(const QString& className) { return Prefix() + className; }
    static bool IsKnown(const QString& entryPoint);
    // The class a registration name belongs to, or empty.
    static QString ClassOfRegistration(const QString& registrationName);

    // A class of older releases the program no longer has. The host keeps
    // its stored registrations until a migration step removes them.
    static QString RetiredServicing() { return QStringLiteral("ServicingCompleteBackgroundTask"); }
    static bool IsRetired(const QString& entryPoint) { return entryPoint == EntryPointOf(RetiredServicing()); }

    // The classes the host runs by itself, as a package declares them.
    static QString PreInstalled() { return QStringLiteral("PreInstalledBackgroundTask"); }
    static QString Updated() { return QStringLiteral("UpdatedBackgroundTask"); }
};

} // namespace Quorvel::BrightmereApp::Platform::Tasks
