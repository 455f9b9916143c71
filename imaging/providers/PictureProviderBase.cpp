/*
 * Picks entries from a provider's format table: the size that best serves a display, the format
 * for a known size, and the next format to try after a failed download. The functions share no
 * state but depend on the table's order. The last entry is the fallback when nothing better
 * matches, and GetPreviousFormat walks from the end towards the front, so reordering a table
 * changes what is chosen.
 */
#include "imaging/providers/PictureProviderBase.h"

#include <algorithm>

#include "data/Settings.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using Data::Pictures::PictureFormat;

namespace {

// Compares the sides exactly; QSizeF's own operator== is a fuzzy comparison.
bool SameSize(const QSizeF& a, const QSizeF& b) { return a.width() == b.width() && a.height() == b.height(); }

// The one entry of that size, or none; the tables hold each size once, so a
// second one is a broken table.
template <typename Items, typename SizeOf>
const typename Items::value_type* SingleOfSize(const Items& items, const QSizeF& size, SizeOf sizeOf) {
    const typename Items::value_type* found = nullptr;
    // The scan goes on after a match, since only a full pass can reveal a duplicate.
    for (const auto& item : items) {
        if (!SameSize(sizeOf(item), size)) continue;
        if (found)
            throw Platform::InvalidOperationException(
                QStringLiteral("Sequence contains more than one matching element"));
        found = &item;
    }
    return found;
}

const PictureFormat* SingleFormatOfSize(const FormatTable& formats, const QSizeF& size) {
    return SingleOfSize(formats, size, [](const PictureFormat& f) { return f.Size(); });
}

} // namespace

QSizeF PictureProviderBase::GetOptimalSize(const FormatTable& formats, const FormatAliasTable& aliases,
                                           const QSizeF& size) {
    // An exact entry with a zero or negative side is passed over, and the search goes on with the
    // aliases.
    if (const auto* exact = SingleFormatOfSize(formats, size);
        exact && exact->Size().width() > 0 && exact->Size().height() > 0)
        return exact->Size();

    if (const auto* alias = SingleOfSize(aliases, size, [](const FormatAlias& a) { return a.first.Size(); });
        alias && alias->second.Size().width() > 0 && alias->second.Size().height() > 0)
        return alias->second.Size();

    // Only formats that cover the display on both sides qualify, so the picture need not be
    // enlarged.
    std::vector<const PictureFormat*> fitting;
    for (const auto& format : formats)
        if (format.Size().width() >= size.width() && format.Size().height() >= size.height())
            fitting.push_back(&format);

    if (fitting.empty()) {
        // Checked before back(), which is undefined on an empty vector.
        if (formats.empty()) throw Platform::InvalidOperationException(QStringLiteral("Sequence contains no elements"));
        return formats.back().Size();
    }

    const bool portrait = size.height() > size.width();
    // Orders by the shorter side of the display first: height for landscape and square, width for
    // portrait. With 1366x768, 1920x1200 and 1920x1080 in the table, a 1600x900 display leaves the
    // last two, and 1920x1080 wins on height.
    std::stable_sort(fitting.begin(), fitting.end(), [portrait](const PictureFormat* a, const PictureFormat* b) {
        const QSizeF& sa = a->Size();
        const QSizeF& sb = b->Size();
        if (portrait) return sa.width() != sb.width() ? sa.width() < sb.width() : sa.height() < sb.height();
        return sa.height() != sb.height() ? sa.height() < sb.height() : sa.width() < sb.width();
    });
    return fitting.front()->Size();
}

std::optional<PictureFormat> PictureProviderBase::GetFormat(const FormatTable& formats, const QSizeF& size) {
    if (const auto* exact = SingleFormatOfSize(formats, size)) return *exact;
    if (formats.empty()) return std::nullopt;
    return formats.back();
}

std::optional<PictureFormat> PictureProviderBase::GetPreviousFormat(const FormatTable& formats, const QSizeF& size,
                                                                    Data::Pictures::PictureType pictureType) {
    const double ratio = size.width() / size.height();
    int index = -1;
    std::optional<bool> skipHigh1200; // read from the settings only when a Bing candidate needs it
    // The walk stops at 1 because the candidate is the entry before i; a size found only at index
    // 0 therefore gives none. Once index is set, each further step offers an earlier entry. For
    // 1920x1080, 1080x1920, 1920x1200 and a failed 1920x1200, the portrait entry is skipped and
    // 1920x1080 is returned.
    for (int i = int(formats.size()) - 1; i >= 1; --i) {
        if (SameSize(formats[i].Size(), size)) index = i;
        if (index == -1) continue;

        const PictureFormat& candidate = formats[i - 1];
        if (!IsSameOrientation(ratio, candidate.Size().width() / candidate.Size().height())) continue;
        if (pictureType != Data::Pictures::PictureType::Bing) return candidate;

        if (!skipHigh1200)
            skipHigh1200 = Data::Settings::BingSettingsContainer()->PictureQualityLevelKey().compare(
                               QLatin1String("best_nowatermark"), Qt::CaseInsensitive) == 0;
        if (*skipHigh1200 && candidate.Size().height() == 1200) continue;
        return candidate;
    }
    return std::nullopt;
}

} // namespace Quorvel::BrightmereApp::Imaging::Providers
