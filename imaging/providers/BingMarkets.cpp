#include "imaging/providers/BingMarkets.h"

namespace Quorvel::BrightmereApp::Imaging::Providers::BingMarkets {

using Data::Pictures::BingRegionalSource;

namespace {

// The archive's markets, in the order the automatic choice tries them.
const QLatin1String kMarkets[] = {
    QLatin1String("en-WW"), QLatin1String("en-US"), QLatin1String("en-GB"), QLatin1String("en-AU"),
    QLatin1String("ja-JP"), QLatin1String("zh-CN"), QLatin1String("en-NZ"), QLatin1String("de-DE"),
    QLatin1String("en-CA"), QLatin1String("fr-CA"), QLatin1String("fr-FR"), QLatin1String("en-IN"),
    QLatin1String("pt-BR"), QLatin1String("es-ES"),
};

// The first market the culture name begins with (or equals), or null.
QString MarketOf(const QString& culture) {
    for (const auto market : kMarkets)
        if (culture.startsWith(market, Qt::CaseInsensitive)) return market;
    return QString();
}

QString Automatic(const QString& contentCulture, const QString& cultureName) {
    QString market = MarketOf(contentCulture);
    if (market.isNull()) market = MarketOf(cultureName);
    return market.isNull() ? QStringLiteral("en-WW") : market;
}

} // namespace

QString RegionalCultureName(BingRegionalSource source, const QString& contentCulture, const QString& cultureName) {
    switch (source) {
    case BingRegionalSource::USA: return QStringLiteral("en-US");
    case BingRegionalSource::UK: return QStringLiteral("en-GB");
    case BingRegionalSource::AU: return QStringLiteral("en-AU");
    case BingRegionalSource::JP: return QStringLiteral("ja-JP");
    case BingRegionalSource::CN: return QStringLiteral("zh-CN");
    case BingRegionalSource::NZ: return QStringLiteral("en-NZ");
    case BingRegionalSource::DE: return QStringLiteral("de-DE");
    case BingRegionalSource::CA:
        return cultureName.startsWith(QLatin1String("FR"), Qt::CaseInsensitive) ? QStringLiteral("fr-CA")
                                                                                : QStringLiteral("en-CA");
    case BingRegionalSource::FR: return QStringLiteral("fr-FR");
    case BingRegionalSource::IN: return QStringLiteral("en-IN");
    case BingRegionalSource::BR: return QStringLiteral("pt-BR");
    case BingRegionalSource::EN: return QStringLiteral("en-WW");
    case BingRegionalSource::ES: return QStringLiteral("es-ES");
    case BingRegionalSource::Auto: break;
    }
    return Automatic(contentCulture, cultureName);
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers::BingMarkets
