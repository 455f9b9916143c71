/*
 * Answers questions about the online picture sources by finding the settings container that
 * belongs to a picture type and asking it. Nearly every method goes through SourceSettings, which
 * throws for a type without such a container, so callers must pass Bing or WindowsSpotlight. Two
 * methods differ: GetBingFormatFromKey turns a stored key into an archive format for a display
 * size, and GetAutoRegionalBingMarket resolves the automatic region to a market.
 */
#include "imaging/helpers/PictureProviderSettingsHelper.h"

#include "core/Enums/PageKey.h"
#include "core/Extensions.h"
#include "data/Settings.h"
#include "imaging/providers/BingMarkets.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"
#include "platform/TextExcerpt.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Data::Pictures::BingRegionalSource;
using Data::Pictures::PictureFormat;
using Data::Pictures::PictureType;
using Providers::BingPictureProvider;
using Providers::PictureProviderBase;

namespace {

// The parameter name and message come from the caller so that the exception names the argument of
// the public method, not of this one. A new online source needs a case here and in
// GetAppSecondaryTileKey.
Data::Containers::IOnlineSourceSettingsContainer* SourceSettings(PictureType pictureType, const QString& paramName,
                                                                 const QString& message = {}) {
    switch (pictureType) {
    case PictureType::Bing: return Data::Settings::BingSettingsContainer();
    case PictureType::WindowsSpotlight: return Data::Settings::WinSpotlightSettingsContainer();
    default: throw Platform::ArgumentOutOfRangeException(paramName, message);
    }
}

Data::Containers::IOnlineSourceSettingsContainer* SourceSettings(PictureType pictureType) {
    return SourceSettings(pictureType, QStringLiteral("pictureType"),
                          QStringLiteral("Picture type %1 has no online source settings.").arg(int(pictureType)));
}

} // namespace

// Understands three special keys, \"best\", \"best_nowatermark\" and \"auto\", and otherwise looks
// for the format with exactly that key. Without a size the display size from the general settings
// is used.
PictureFormat PictureProviderSettingsHelper::GetBingFormatFromKey(const QString& key,
                                                                  const std::optional<QSizeF>& size) {
    const QSizeF displaySize = size ? *size : Data::Settings::GeneralSettingsContainer()->DisplaySize();
    const auto& formats = BingPictureProvider::Formats();

    const bool best = key == QLatin1String("best");
    const bool bestNoWatermark = key == QLatin1String("best_nowatermark");
    if (best || bestNoWatermark) {
        const double ratio = displaySize.width() / displaySize.height();
        // Walks the list from its end and takes the first format that fits, so the order of
        // Formats() decides what counts as best. A 1920 x 1200 entry, ratio 1.6, can be returned
        // for \"best\" but is passed over for \"best_nowatermark\". If nothing fits, control goes
        // on to the lookup by key below, which throws unless a format bears that very key.
        for (auto it = formats.rbegin(); it != formats.rend(); ++it) {
            if (!PictureProviderBase::IsSameOrientation(ratio, it->Size().width() / it->Size().height())) continue;
            // The 1200-pixel-high pictures of the archive carry its mark.
            if (bestNoWatermark && it->Size().height() == 1200) continue;
            return *it;
        }
    } else if (key == QLatin1String("auto")) {
        // The result keeps \"auto\" as its key and takes only the size from the list, so it can be
        // told from a format chosen by name.
        return PictureFormat(
            key, PictureProviderBase::GetOptimalSize(formats, BingPictureProvider::FormatAliases(), displaySize));
    }

    // The search runs through the whole list instead of stopping at the first hit, so that a
    // duplicate key is noticed.
    const PictureFormat* found = nullptr;
    for (const auto& format : formats) {
        // Qt treats a null string and an empty one as equal, so without the null test a missing
        // key could match a format whose key is empty.
        if (key.isNull() || format.Key() != key) continue;
        if (found)
            throw Platform::InvalidOperationException(
                QStringLiteral("More than one archive format has the key '%1'.").arg(key));
        found = &format;
    }
    if (!found)
        throw Platform::InvalidOperationException(
            QStringLiteral("No archive format has the key %1.")
                .arg(key.isNull() ? QStringLiteral("(none)") : Platform::QuotedExcerpt(key)));
    return *found;
}

bool PictureProviderSettingsHelper::IsAppTileUseDailyImage(PictureType pictureType) {
    return SourceSettings(pictureType)->IsAppTileUseDailyImage();
}

// Has its own switch because the tile id is derived from a page key and not from the source's
// settings.
QString PictureProviderSettingsHelper::GetAppSecondaryTileKey(PictureType pictureType) {
    switch (pictureType) {
    case PictureType::Bing: return Core::Extensions::ToSecondaryTileId(Core::Enums::PageKey::BingImage);
    case PictureType::WindowsSpotlight:
        return Core::Extensions::ToSecondaryTileId(Core::Enums::PageKey::WinSpotlightImage);
    default: break;
    }
    throw Platform::ArgumentOutOfRangeException(
        QStringLiteral("pictureType"), QStringLiteral("Picture type %1 has no secondary tile.").arg(int(pictureType)));
}

bool PictureProviderSettingsHelper::IsAutoSaveImage(PictureType pictureType) {
    return SourceSettings(pictureType)->IsAutoSaveImage();
}

// True only if the picture is the one its source has recorded as current and the alert is switched
// on. A picture of a type without online settings is an error, not a false.
bool PictureProviderSettingsHelper::IsThrowAlertWhenNewImageAvailableEnabled(
    const std::shared_ptr<Data::Pictures::IPicture>& picture) {
    if (!picture) throw Platform::ArgumentNullException(QStringLiteral("picture"));
    const PictureType type = picture->PictureType();
    // The message is spelled as the reports have always carried it.
    auto* settings = SourceSettings(type, QStringLiteral("picture"),
                                    QStringLiteral("Unknow picture type %1!").arg(Platform::EnumName(type)));

    const auto stored = settings->CurrentImage();
    const QString storedName = stored ? stored->FileName() : QString();
    const QString name = picture->FileName();
    // Null is kept apart from empty, which a plain comparison in Qt would not do: null against
    // null is the same, null against an empty name is not. With nothing stored, the stored name is
    // null.
    const bool same = storedName.isNull() || name.isNull() ? storedName.isNull() && name.isNull() : storedName == name;
    return same && settings->IsThrowAlertWhenNewImageAvailableEnabled();
}

Data::Containers::FolderMapEntry
PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryPath(PictureType pictureType) {
    return SourceSettings(pictureType)->AutoSaveImagesDirectory();
}

QCoro::Task<Platform::Storage::StorageFolderPtr>
PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryAsync(PictureType pictureType) {
    // A coroutine from the start, so a wrong type reaches the caller through the task.
    auto* settings = SourceSettings(pictureType);
    co_return co_await settings->GetAutosaveDirectoryForSavingAsync();
}

QCoro::Task<Platform::Storage::StorageFolderPtr>
PictureProviderSettingsHelper::FindAutoSaveImagesDirectoryAsync(PictureType pictureType) {
    // Here too a wrong type is thrown inside the coroutine and reaches the caller through the
    // task.
    auto* settings = SourceSettings(pictureType);
    co_return co_await settings->FindAutosaveDirectoryAsync();
}

// Works in two steps: the automatic choice is first resolved to a culture name, which is then
// mapped back to the source that stands for that market.
BingRegionalSource PictureProviderSettingsHelper::GetAutoRegionalBingMarket() {
    const QString market = BingPictureProvider::GetRegionalCultureName(BingRegionalSource::Auto);
    return Providers::BingMarkets::SourceOfMarket(market);
}

// The result can be null when the source has no picture recorded, a case the alert check above
// allows for.
std::shared_ptr<Data::Pictures::IPicture> PictureProviderSettingsHelper::CurrentImage(PictureType pictureType) {
    return SourceSettings(pictureType)->CurrentImage();
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
