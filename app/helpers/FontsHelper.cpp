/*
 * Lists installed font families and finds the family fontconfig would pick for a name.
 * GetAvailableFontFamiliesAsync takes the current source, runs it through RunBlocking and falls
 * back to a fixed list on failure. The source is shared by all callers and guarded by a mutex.
 */
#include "app/helpers/FontsHelper.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <mutex>

#include "core/Telemetry.h"
#include "platform/Exception.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Helpers {

namespace {
std::mutex g_mutex;
FontsHelper::Source g_source;

// Returns a copy, so the slow font scan runs without the lock and a SetSource call meanwhile
// affects only later reads.
FontsHelper::Source CurrentSource() {
    std::lock_guard lock(g_mutex);
    return g_source ? g_source : FontsHelper::Source(&FontsHelper::ReadFontconfigFamilies);
}
} // namespace

void FontsHelper::SetSource(Source source) {
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

QStringList FontsHelper::FallbackFamilies() {
    return {QStringLiteral("Cantarell"),       QStringLiteral("DejaVu Sans"),     QStringLiteral("DejaVu Sans Mono"),
            QStringLiteral("DejaVu Serif"),    QStringLiteral("Liberation Mono"), QStringLiteral("Liberation Sans"),
            QStringLiteral("Liberation Serif"), QStringLiteral("Noto Sans"),      QStringLiteral("Noto Serif"),
            QStringLiteral("Ubuntu"),          QStringLiteral("Arial"),           QStringLiteral("Courier New"),
            QStringLiteral("Times New Roman"), QStringLiteral("Verdana")};
}

QStringList FontsHelper::ReadFontconfigFamilies() {
    // FcInitLoadConfigAndFonts gives a configuration of our own, safe on any thread.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    if (!config) throw Platform::InvalidOperationException(QStringLiteral("The font configuration cannot be loaded."));
    // An empty pattern matches every font, and the object set limits what comes back to the family
    // names.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                       FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(config.get(), pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts) throw Platform::InvalidOperationException(QStringLiteral("The installed fonts cannot be listed."));
    QStringList families;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // The first family name of a font is its own; later ones are translations.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
            families << QString::fromUtf8(reinterpret_cast<const char*>(family));
    }
    // Entries can share their first name and differ in later ones: {"Noto Sans"} and {"Noto Sans",
    // "Noto Sans Light"} both add "Noto Sans".
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    return families;
}

// Loads a fresh configuration at each call, which makes it costly in a loop. An uninstalled name
// usually still gives a family, namely the nearest substitute.
QString FontsHelper::MatchedFamily(const QString& family) {
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    if (!config) return {};
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // Fontconfig expects both substitutions before matching: the first applies the configured
    // aliases and rules, the second fills in properties still unset.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(FcFontMatch(config.get(), pattern.get(), &result),
                                                                 FcPatternDestroy);
    FcChar8* matched = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch || !matched) return {};
    // The matched string belongs to the match pattern, so it is copied into a QString before that
    // pattern is freed.
    return QString::fromUtf8(reinterpret_cast<const char*>(matched));
}

QCoro::Task<QStringList> FontsHelper::GetAvailableFontFamiliesAsync() {
    // Taking the source and awaiting the read both lie inside the try, so an exception from either
    // one is reported and leads to the fallback list.
    try {
        auto read = Platform::Threading::RunBlocking(CurrentSource());
        co_return co_await read;
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), Core::Enums::ExceptionCode::FNT001);
    }
    co_return FallbackFamilies();
}

} // namespace Quorvel::BrightmereApp::Helpers
