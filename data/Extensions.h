#pragma once
#include <QColor>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "data/Enums/DataEnums.h"
#include "platform/TextStyle.h"

namespace Quorvel::BrightmereApp::Data::Extensions {

// Minutes of a slideshow interval; 0 for options without a fixed interval.
std::int32_t ToMinutes(Enums::SlideshowTimingOption option);

// The end of a pause chosen from `date` (for the More… options, the end of the running pause).
QDateTime AddPauseDelay(const QDateTime& date, Enums::PauseDelayOption option);

// Whether a pause stored as ending at `until` still runs now.
bool IsPauseRunning(const std::optional<QDateTime>& until);

// "#AARRGGBB" or "#RRGGBB"; anything else gives transparent (withAlpha) or black.
// A pair that is not hexadecimal throws FormatException.
QColor GetColorFromHexString(const QString& text, bool withAlpha);

// "100" … "950"; anything else gives Normal.
Platform::FontWeight GetFontWeightFromString(const QString& text);

} // namespace Quorvel::BrightmereApp::Data::Extensions
