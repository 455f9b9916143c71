/*
 * Checks how a regional choice becomes a market name, and which host the provider asks. The rule
 * itself is tested as a plain function of the choice, the content language and the culture. The
 * real locale readings are tested by starting a disabled test in a child process and parsing the
 * line it prints.
 */
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

#include "BuildConfig.h"
#include "imaging/providers/BingMarkets.h"
#include "imaging/providers/BingPictureProvider.h"
#include "tests/support/LocaleChild.h"

using namespace Quorvel::BrightmereApp;
using Data::Pictures::BingRegionalSource;
using Imaging::Providers::BingPictureProvider;
namespace BingMarkets = Imaging::Providers::BingMarkets;

TEST(BingMarketsTest, EachRegionalChoice) {
    struct Case {
        BingRegionalSource source;
        const char* content;
        const char* culture;
        const char* market;
    };
    using S = BingRegionalSource;
    // An empty market result is not expected anywhere: what matches nothing ends at en-WW. With
    // Auto, de-AT and fr-CH are both unsupported and give en-WW, while de-AT and fr-FR give fr-FR.
    // Values outside the enumeration, 77 and -1, follow the automatic rule.
    const Case cases[] = {
        {S::USA, "de-DE", "de-DE", "en-US"},
        {S::UK, "", "", "en-GB"},
        {S::AU, "", "", "en-AU"},
        {S::JP, "", "", "ja-JP"},
        {S::CN, "", "", "zh-CN"},
        {S::NZ, "", "", "en-NZ"},
        {S::DE, "", "", "de-DE"},
        {S::FR, "", "", "fr-FR"},
        {S::IN, "", "", "en-IN"},
        {S::BR, "", "", "pt-BR"},
        {S::EN, "en-US", "en-US", "en-WW"},
        {S::ES, "", "", "es-ES"},
        // Canada follows the current culture's language.
        {S::CA, "en-CA", "fr-FR", "fr-CA"},
        {S::CA, "fr-CA", "en-GB", "en-CA"},
        {S::CA, "", "FR-be", "fr-CA"},
        // The automatic rule: content language first, then the current culture.
        {S::Auto, "en-AU", "fr-FR", "en-AU"},
        {S::Auto, "EN-au", "", "en-AU"},
        {S::Auto, "de-AT", "fr-CH", "en-WW"},
        {S::Auto, "de-AT", "fr-FR", "fr-FR"},
        {S::Auto, "fr-CA", "", "fr-CA"},
        {S::Auto, "zh-CN-x", "", "zh-CN"},
        {S::Auto, "en", "pt-BR", "pt-BR"},
        {S::Auto, "", "", "en-WW"},
        {S(77), "ja-JP", "", "ja-JP"},
        {S(-1), "", "es-ES", "es-ES"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BingMarkets::RegionalCultureName(c.source, QLatin1String(c.content), QLatin1String(c.culture)),
                  QLatin1String(c.market))
            << int(c.source) << " " << c.content << " " << c.culture;
}

TEST(BingMarketsTest, HostStartsAsTheDefaultAndSwitchesToTheChinaHost) {
    EXPECT_EQ(BingPictureProvider::Host(), QLatin1String(BuildConfig::BingHost));
    EXPECT_EQ(BingPictureProvider::DefaultHost(), QLatin1String(BuildConfig::BingHost));
    EXPECT_NE(BingPictureProvider::ChinaHost(), BingPictureProvider::DefaultHost());
    // The host is static, so the checks of its starting value have to come before this switch.
    BingPictureProvider::SetHost(BingPictureProvider::ChinaHost());
    EXPECT_EQ(BingPictureProvider::Host(), QLatin1String(BuildConfig::BingChinaHost));
}

// Run in a child process whose locale the parent chose: prints the markets the
// real culture readings give.
TEST(BingMarketsChild, DISABLED_Print) {
    // The test that starts this child matches the words CA= and AUTO= and the space between them,
    // so the two must change together.
    std::cout << "CA=" << BingPictureProvider::GetRegionalCultureName(BingRegionalSource::CA).toStdString()
              << " AUTO=" << BingPictureProvider::GetRegionalCultureName(BingRegionalSource::Auto).toStdString()
              << std::endl;
}

TEST(BingMarketsTest, FromTheUsersLocale) {
    struct Case {
        const char* lang;
        const char* ca;
        const char* automatic;
    };
    // For de_AT the language is not French, so Canada gives en-CA, and de-AT is no supported
    // market, so the automatic choice gives en-WW.
    const Case cases[] = {
        {"en_AU.UTF-8", "en-CA", "en-AU"},
        {"fr_FR.UTF-8", "fr-CA", "fr-FR"},
        {"de_AT.UTF-8", "en-CA", "en-WW"},
        {"pt_BR.UTF-8", "en-CA", "pt-BR"},
    };
    for (const auto& c : cases) {
        // A new process is used because the locale is taken from its environment at the start. The
        // disabled prefix keeps the printing test out of ordinary runs.
        const auto child =
            Brightmere::Test::RunTestInLocale(QLatin1String(c.lang), QStringLiteral("BingMarketsChild.DISABLED_Print"));
        ASSERT_TRUE(child.finished) << c.lang;
        const QString& out = child.output;
        // The groups also accept nothing, so an empty market shows up as a failed comparison below
        // and not as missing output.
        const auto m = QRegularExpression(QStringLiteral("CA=(\\S*) AUTO=(\\S*)")).match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        EXPECT_EQ(m.captured(1), QLatin1String(c.ca)) << c.lang;
        EXPECT_EQ(m.captured(2), QLatin1String(c.automatic)) << c.lang;
    }
}
