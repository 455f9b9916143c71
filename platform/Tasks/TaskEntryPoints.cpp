/*
 * Holds the list of task classes and matches entry points and registration names against it, by
 * exact case.
 */
#include "platform/Tasks/TaskEntryPoints.h"

namespace Quorvel::BrightmereApp::Platform::Tasks {

const QStringList& TaskEntryPoints::ClassNames() {
    static const QStringList names{
        QStringLiteral("SlideshowBackgroundTask"),    QStringLiteral("PicturesSyncBackgroundTask"),
        QStringLiteral("CheckUpdatesBackgroundTask"), QStringLiteral("ToastActivationTypeBackgroundTask"),
        QStringLiteral("PreInstalledBackgroundTask"), QStringLiteral("UpdatedBackgroundTask"),
    };
    return names;
}

// The retired class is not in the list, so its entry point is unknown here.
bool TaskEntryPoints::IsKnown(const QString& entryPoint) {
    return entryPoint.startsWith(Prefix()) && ClassNames().contains(entryPoint.mid(Prefix().size()));
}

QString TaskEntryPoints::ClassOfRegistration(const QString& registrationName) {
    // Splits at the first underscore: "UpdatedBackgroundTask_a1" gives "UpdatedBackgroundTask",
    // while "UpdatedBackgroundTask_a_1" gives nothing, as its suffix "a_1" holds an underscore.
    const qsizetype underscore = registrationName.indexOf(QLatin1Char('_'));
    const QString cls = underscore < 0 ? registrationName : registrationName.left(underscore);
    if (!ClassNames().contains(cls)) return {};
    if (underscore >= 0) {
        const QString suffix = registrationName.mid(underscore + 1);
        if (suffix.isEmpty()) return {};
        // The bound of 128 keeps to ASCII; isLetterOrNumber alone would also take accented
        // letters.
        for (QChar c : suffix)
            if (!(c.isLetterOrNumber() && c.unicode() < 128)) return {};
    }
    return cls;
}

} // namespace Quorvel::BrightmereApp::Platform::Tasks
