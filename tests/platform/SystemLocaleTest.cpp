/*
 * Checks how Qt locales turn into culture names and parent cultures. Both tests walk a small table
 * and then cover the C locale, which has neither a name nor a parent.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "platform/Locale.h"

using Quorvel::BrightmereApp::Platform::Locale;

TEST(SystemLocaleTest, CultureNamesUseHyphensAndTheCLocaleHasNone) {
    const struct {
        QLocale culture;
        const char* name;
    } rows[] = {
        {QLocale("fr_FR"), "fr-FR"}, {QLocale("en_GB"), "en-GB"}, {QLocale("zh_CN"), "zh-CN"},
        {QLocale("pt_BR"), "pt-BR"}, {QLocale::c(), ""},
    };
    // QLocale writes fr_FR with an underscore, while the expected name has a hyphen. The C locale
    // gives an empty string, not "C".
    for (const auto& row : rows) EXPECT_EQ(Locale::CultureName(row.culture), row.name) << row.name;
}

TEST(SystemLocaleTest, TheParentCultureIsTheLanguageAlone) {
    const struct {
        const char* culture;
        QLocale::Language language;
        QLocale::Territory territory; // the language's own territory
    } rows[] = {
        {"fr_CA", QLocale::French, QLocale::France},
        {"en_GB", QLocale::English, QLocale::UnitedStates},
        {"zh_TW", QLocale::Chinese, QLocale::Taiwan}, // traditional script kept
        {"zh_CN", QLocale::Chinese, QLocale::China},
    };
    // The territory shows what happened to the region: fr_CA must come back with France, not
    // Canada, while zh_TW keeps Taiwan.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.culture);
        const auto parent = Locale::ParentCulture(QLocale(row.culture));
        // The result may be empty, as it is for the C locale below, so this must stop the test
        // before the result is dereferenced.
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->language(), row.language);
        EXPECT_EQ(parent->territory(), row.territory);
    }
    EXPECT_FALSE(Locale::ParentCulture(QLocale::c()));
}
