#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Quorvel::BrightmereApp::Platform::Storage {

// The desktop's own file and folder chooser, through the desktop portal's
// FileChooser (GNOME's and KDE's dialogs: places, thumbnails). Each answer is
// the chosen local paths, empty when the user cancelled, or none when the
// portal cannot answer here (no portal, no chooser behind it): the caller
// then shows a dialog of its own.
class PortalFileChooser {
public:
    static constexpr const char* Interface = "org.freedesktop.portal.FileChooser";

    struct Filter {
        QString label;
        QStringList globs; // "*.jpg", …
    };
    struct Request {
        QString parentWindow; // "x11:<hex id>", or empty
        QString title;
        QString acceptLabel;  // empty: the chooser's own
        QString currentFolder; // a path; empty for the chooser's own choice
        QString currentName;  // a save's suggested file name
        std::vector<Filter> filters;
        bool directory = false; // a folder, not a file (opening only)
    };

    static QCoro::Task<std::optional<QStringList>> OpenFileAsync(Request request);
    static QCoro::Task<std::optional<QStringList>> SaveFileAsync(Request request);
};

} // namespace Quorvel::BrightmereApp::Platform::Storage
