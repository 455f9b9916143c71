#include "app/pages/RightPaneLinks.h"

#include <QUrl>

#include "app/helpers/HelpPage.h"
#include "app/shell/RightPaneItem.h"
#include "core/Resources/LocalizedStrings.h"

namespace Quorvel::BrightmereApp::Pages {

using Core::Resources::LocalizedStrings;

QList<QObject*> RightPaneLinks::FrequentlyAskedQuestions(const QString& icon, QObject* owner) {
    const QString address = Helpers::FrequentlyAskedQuestionsAddress();
    // No address is known for this build: no link rather than a dead one.
    if (address.isEmpty()) return {};
    auto* item = new Models::RightPaneItem(owner);
    item->Icon = icon;
    item->HyperlinkTitle = LocalizedStrings::Get(QStringLiteral("FrequentlyAskedQuestionsHyperlink_Title"));
    item->HyperlinkUri = QUrl(address);
    item->HyperlinkTag = QStringLiteral("FAQ");
    return {item};
}

} // namespace Quorvel::BrightmereApp::Pages
