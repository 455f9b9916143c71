#include "app/pages/RightPaneLinks.h"

#include <QUrl>
#include <QVariantMap>

#include "core/Application.h"
#include "core/Resources/LocalizedStrings.h"

namespace Quorvel::BrightmereApp::Pages {

using Core::Resources::LocalizedStrings;

QVariantList RightPaneLinks::FrequentlyAskedQuestions(const QString& icon) {
    const QString address = LocalizedStrings::Get(QStringLiteral("FrequentlyAskedQuestionsHyperlink_NavigateUri"),
                                                  {Core::Application::ShortStoreVersion()});
    // No address is known for this build: no link rather than a dead one.
    if (address.isEmpty()) return {};
    return {QVariantMap{
        {QStringLiteral("Icon"), icon},
        {QStringLiteral("HyperlinkTitle"), LocalizedStrings::Get(QStringLiteral("FrequentlyAskedQuestionsHyperlink_Title"))},
        {QStringLiteral("HyperlinkUri"), QUrl(address)},
        {QStringLiteral("HyperlinkTag"), QStringLiteral("FAQ")},
    }};
}

} // namespace Quorvel::BrightmereApp::Pages
