#include "imaging/providers/BingMarkets.h"

#include <utility>

namespace Quorvel::BrightmereApp::Imaging::Providers::BingMarkets {

using Data::Pictures::BingRegionalSource;

namespace {

// The archive's markets and the regional choice each stands for, in the
// order the automatic choice tries them.
const std::pair<QLatin1String, BingRegionalSource> kMarkets[] = {
    {QLatin1String("en-WW"), BingRegionalSource::EN}, {QLatin1String("en-US"), BingRegionalSource::USA},
    {QLatin1String("en-GB"), BingRegionalSource::UK}, {QLatin1String("en-AU"), BingRegionalSource::AU},
    {QLatin1String("ja-JP"), BingRegionalSource::JP}, {QLatin1String("zh-CN"), BingRegionalSource::CN},
    {QLatin1String("en-NZ"), BingRegionalSource::NZ}, {QLatin1String("de-DE"), BingRegionalSource::DE},
    {QLatin1String("en-CA"), BingRegionalSource::CA}, {QLatin1String("fr-CA"), BingRegionalSource::CA},
    {QLatin1String("fr-FR"), BingRegionalSource::FR}, {QLatin1String("en-IN"), BingRegionalSource::IN},
    {QLatin1String("pt-BR"), BingRegionalSource::BR}, {QLatin1String("es-ES"), BingRegionalSource::ES},
};

// The first market the culture name begins with (or equals), or null.
QString MarketOf(const QString& culture) {
    for (const auto& [market, source] : kMarkets)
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

BingRegionalSource SourceOfMarket(const QString& market) {
    for (const auto& [name, source] : kMarkets)
        if (market.compare(name, Qt::CaseInsensitive) == 0) return source;
    return BingRegionalSource::EN;
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers::BingMarkets
