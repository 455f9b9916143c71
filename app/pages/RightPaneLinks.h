#pragma once
#include <QString>
#include <QVariantList>

namespace Quorvel::BrightmereApp::Pages {

// The links of the pages' right pane.
class RightPaneLinks {
public:
    // The frequently-asked-questions link, with the page's icon name; none
    // while the build names no address for it.
    static QVariantList FrequentlyAskedQuestions(const QString& icon);
};

} // namespace Quorvel::BrightmereApp::Pages
