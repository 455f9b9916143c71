/*
 * Builds a quoted excerpt that takes at most 64 UTF-16 units from the text.
 */
#include "platform/TextExcerpt.h"

namespace Quorvel::BrightmereApp::Platform {

namespace {
constexpr qsizetype kExcerptLength = 64;
}

QString QuotedExcerpt(const QString& text) {
    if (text.size() <= kExcerptLength) return QLatin1Char('\'') + text + QLatin1Char('\'');
    qsizetype cut = kExcerptLength;
    if (text[cut - 1].isHighSurrogate()) --cut; // never half a character
    // One arg call fills both places, so a "%2" inside the text stays as it is.
    return QStringLiteral("'%1…' (%2 characters)").arg(text.left(cut), QString::number(text.size()));
}

} // namespace Quorvel::BrightmereApp::Platform
