#pragma once
#include <QList>
#include <QObject>
#include <QString>

namespace Quorvel::BrightmereApp::Pages {

// The links of the pages' right pane.
class RightPaneLinks {
public:
    // The frequently-asked-questions link, with the page's glyph (or none), owned
    // by `owner`; none while the build names no address for it.
    static QList<QObject*> FrequentlyAskedQuestions(const QString& icon, QObject* owner);
};

} // namespace Quorvel::BrightmereApp::Pages
