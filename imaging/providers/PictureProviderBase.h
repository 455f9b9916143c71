#pragma once
#include <QSizeF>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "data/Pictures/IPictureProvider.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Pictures/PictureFormat.h"

namespace Quorvel::BrightmereApp::Imaging::Providers {

using FormatTable = std::vector<Data::Pictures::PictureFormat>;
// A size that no table entry has, and the format that serves it.
using FormatAlias = std::pair<Data::Pictures::PictureFormat, Data::Pictures::PictureFormat>;
using FormatAliasTable = std::vector<FormatAlias>;

// The base of the three providers. It holds no state; its static operations
// work on the providers' format tables and may run on any thread.
class PictureProviderBase : public Data::Pictures::IPictureProvider {
public:
    // Deletes from the type's cache folder every file that no current picture
    // uses. Never fails to its caller; takes no lock.
    QCoro::Task<> CleanCacheAsync(Data::Pictures::PictureType pictureType) override;

    // The file names the clean-up keeps for that type, read from the settings now.
    static QStringList KeepList(Data::Pictures::PictureType pictureType);

    // Shows the target's current picture again, when it is of that type,
    // holding that type's provider lock: not to be called on a road that holds
    // it. A lock not had in time fails it.
    QCoro::Task<> UsePictureAsAsync(Data::Enums::PersonalizationTarget target,
                                    Data::Pictures::PictureType pictureType) override;

    // Whether two width-to-height ratios describe the same orientation
    // (landscape, portrait or square).
    static bool IsSameOrientation(double ratio, double other) {
        return ratio == other || (ratio > 1.0 && other > 1.0) || (ratio < 1.0 && other < 1.0);
    }

    // The size of the format that best serves a display of the given size.
    // Throws InvalidOperationException for an empty table or a table (or alias
    // table) that holds the size twice.
    static QSizeF GetOptimalSize(const FormatTable& formats, const FormatAliasTable& aliases, const QSizeF& size);

    // The format of exactly that size, else the table's last one; none only
    // for an empty table.
    static std::optional<Data::Pictures::PictureFormat> GetFormat(const FormatTable& formats, const QSizeF& size);

    // The smaller format of the same orientation to try after a download at
    // the given size failed; none when the size is not in the table or nothing
    // lower fits. For the daily archive, the quality level "best_nowatermark"
    // passes over the 1200-pixel-high formats.
    static std::optional<Data::Pictures::PictureFormat>
    GetPreviousFormat(const FormatTable& formats, const QSizeF& size, Data::Pictures::PictureType pictureType);
};

} // namespace Quorvel::BrightmereApp::Imaging::Providers
