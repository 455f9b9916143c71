/*
 * Builds live tile payloads from a picture and sends them to tile updaters, and pins or unpins
 * secondary tiles. An update runs from a picture through one of the two payload builders into
 * PopCustomTileNotification, which adds expiry and tag and sends it. The overloads that take a
 * tile id turn it into an updater and then call the overload that takes one. Nothing is kept
 * between calls: settings and pictures are asked for anew, and an updater made here lives only as
 * long as the call. The tile updates stop early when TilesRetired says so; the pinning coroutines
 * do not ask it.
 */
#include "imaging/helpers/TileHelper.h"

#include "core/Device/Device.h"
#include "core/Helpers/StringHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "platform/Exception.h"
#include "platform/Notifications/SecondaryTile.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

using Core::Helpers::StringHelper;
using Core::Resources::LocalizedStrings;
using Data::Pictures::IPicture;
using Data::Pictures::PictureType;
using Platform::Notifications::XmlDocument;

namespace {

// The templates keep their line breaks and indentation as the tile payloads
// have always had them.
const QString kImageTile = QStringLiteral(
    "<tile>\r\n"
    "                                <visual branding='nameAndLogo'>\r\n"
    "                                    <binding template='TileMedium'>\r\n"
    "                                    <image src='{0}' alt='ms-resource:{1}' placement='background'/>\r\n"
    "                                    </binding>\r\n"
    "                                    <binding template='TileWide'>\r\n"
    "                                    <image src='{2}' alt='ms-resource:{3}' placement='background'/>\r\n"
    "                                    </binding>\r\n"
    "                                    <binding template='TileLarge'>\r\n"
    "                                    <image src='{4}' alt='ms-resource:{5}' placement='background'/>\r\n"
    "                                    </binding>\r\n"
    "                                </visual>\r\n"
    "                             </tile>");

// Nine placeholders, three for each size in the order image, alt text, description, so the list in
// GetTextAndImageTileContent must keep that order. Attributes stand in single quotes: a raw
// apostrophe in a value would end one early.
const QString kTextAndImageTile =
    QStringLiteral("<tile>\r\n"
                   "                                <visual branding='nameAndLogo'>\r\n"
                   "                                    <binding template='TileMedium'>\r\n"
                   "                                    <image src='{0}' alt='ms-resource:{1}' placement='peek'/>\r\n"
                   "                                    <text hint-wrap='true'>{2}</text>\r\n"
                   "                                    </binding>\r\n"
                   "                                    <binding template='TileWide'>\r\n"
                   "                                    <image src='{3}' alt='ms-resource:{4}' placement='peek'/>\r\n"
                   "                                    <text hint-wrap='true'>{5}</text>\r\n"
                   "                                    </binding>\r\n"
                   "                                    <binding template='TileLarge'>\r\n"
                   "                                    <image src='{6}' alt='ms-resource:{7}' placement='peek'/>\r\n"
                   "                                    <text hint-wrap='true'>{8}</text>\r\n"
                   "                                    </binding>\r\n"
                   "                                </visual>\r\n"
                   "                             </tile>");

bool TilesRetired() { return Core::Device::Is21H1OrHigher(); }

// Every value is escaped before it goes into the template: markup in a
// service's text stays text and cannot add elements or attributes.
XmlDocument Load(const QString& pattern, const QStringList& values) {
    // The order of the values is kept, so the position in the list is the number of the
    // placeholder it fills.
    QVariantList escaped;
    for (const QString& v : values) escaped << StringHelper::EscapeXml(v);
    XmlDocument document;
    // The conversion runs over the filled-in text, not the bare template, so it also covers what
    // the values brought in.
    document.LoadXml(StringHelper::ConvertToWellFormatedXmlValue(LocalizedStrings::Format(pattern, escaped)));
    return document;
}

QString TrimmedId(const QString& tileId) {
    const QString id = tileId.trimmed();
    // Tested after trimming, so an id of blanks is refused like an empty one. The callers are
    // coroutines, so the exception reaches whoever awaits their task.
    if (id.isEmpty())
        throw Platform::ArgumentException(QStringLiteral("A tile id is needed."), QStringLiteral("tileId"));
    return id;
}

// The updater of a tile id: the application tile for none, a secondary tile
// only while it is pinned.
std::optional<TileHelper::TileUpdaterService> UpdaterFor(const QString& tileId) {
    // The empty id is let through before the pinned check, as the application tile is no secondary
    // tile. An id that is not pinned gives no updater, which Ptr turns into null and the update
    // methods pass over quietly.
    if (tileId.isEmpty() || TileHelper::TileUpdaterService::SecondaryTileExists(tileId))
        return TileHelper::TileUpdaterService::Create(tileId);
    return std::nullopt;
}

// The pointer leads into the caller's optional and is good only while that lives. Taking a
// non-const reference keeps a temporary from being passed.
TileHelper::TileUpdaterService* Ptr(std::optional<TileHelper::TileUpdaterService>& updater) {
    return updater ? &*updater : nullptr;
}

} // namespace

// The square preview serves both the medium and the large tile, and only the wide tile takes the
// wide one. The six values fill {0} to {5} in pairs of image and alt text.
XmlDocument TileHelper::GetImageTileContent(const IPicture& picture) {
    const QString square = picture.TileSquarePreviewUri().toString();
    const QString alt = picture.AltIdentifierName();
    return Load(kImageTile, {square, alt, picture.TileWidePreviewUri().toString(), alt, square, alt});
}

// Like the image-only payload, with the description as the third value of each group: it lands in
// {2}, {5} and {8}.
XmlDocument TileHelper::GetTextAndImageTileContent(const IPicture& picture) {
    const QString square = picture.TileSquarePreviewUri().toString();
    const QString alt = picture.AltIdentifierName();
    const QString text = picture.Description();
    return Load(kTextAndImageTile,
                {square, alt, text, picture.TileWidePreviewUri().toString(), alt, text, square, alt, text});
}

void TileHelper::ForceUpdateAppTiles() {
    if (TilesRetired()) return;
    // These updaters come straight from Create rather than UpdaterFor, so the pinned check is not
    // made here. One that cannot be had is an empty optional and is skipped below as null.
    auto appTile = TileUpdaterService::Create(QString());
    auto bingTile =
        TileUpdaterService::Create(PictureProviderSettingsHelper::GetAppSecondaryTileKey(PictureType::Bing));
    auto spotlightTile = TileUpdaterService::Create(
        PictureProviderSettingsHelper::GetAppSecondaryTileKey(PictureType::WindowsSpotlight));
    // All three are cleared before any update and whatever the options say. A source that is
    // switched off or has no picture thus leaves no old picture behind, and the clearing cannot
    // wipe what is put on below.
    for (auto* tile : {Ptr(appTile), Ptr(bingTile), Ptr(spotlightTile)})
        if (tile) tile->Clear();

    if (PictureProviderSettingsHelper::IsAppTileUseDailyImage(PictureType::Bing)) {
        const auto picture = PictureProviderSettingsHelper::CurrentImage(PictureType::Bing);
        // A current picture of another type is passed over; the tiles then stay cleared as far as
        // this source goes.
        if (picture && picture->PictureType() == PictureType::Bing) {
            const QString tag = PictureProviderSettingsHelper::GetAppSecondaryTileKey(PictureType::Bing);
            UpdateAppTileWithTextAndImage(Ptr(appTile), picture, tag);
            UpdateAppTileWithTextAndImage(Ptr(bingTile), picture, tag);
        }
    }
    // This runs after the Bing part and adds to it. With both options on and both pictures there,
    // the application tile is sent two notifications, Bing's first, and each secondary tile one.
    // Spotlight pictures go out without their description.
    if (PictureProviderSettingsHelper::IsAppTileUseDailyImage(PictureType::WindowsSpotlight)) {
        const auto picture = PictureProviderSettingsHelper::CurrentImage(PictureType::WindowsSpotlight);
        if (picture && picture->PictureType() == PictureType::WindowsSpotlight) {
            const QString tag = PictureProviderSettingsHelper::GetAppSecondaryTileKey(PictureType::WindowsSpotlight);
            UpdateAppTileWithImage(Ptr(appTile), picture, tag);
            UpdateAppTileWithImage(Ptr(spotlightTile), picture, tag);
        }
    }
}

void TileHelper::UpdateAppTileWithImage(TileUpdaterService* updater, const std::shared_ptr<IPicture>& picture,
                                        const QString& tag) {
    // The picture has to be tested here, because building the payload dereferences it before
    // PopCustomTileNotification runs.
    if (TilesRetired() || !picture || !updater) return;
    PopCustomTileNotification(updater, GetImageTileContent(*picture), picture->ExpireDate(), tag);
}

void TileHelper::UpdateAppTileWithImage(const QString& tileId, const std::shared_ptr<IPicture>& picture,
                                        const QString& tag) {
    if (TilesRetired() || !picture) return;
    // The updater is held in a local so that the pointer passed on stays good through the call.
    auto updater = UpdaterFor(tileId);
    UpdateAppTileWithImage(Ptr(updater), picture, tag);
}

void TileHelper::UpdateAppTileWithTextAndImage(TileUpdaterService* updater, const std::shared_ptr<IPicture>& picture,
                                               const QString& tag) {
    if (TilesRetired() || !picture || !updater) return;
    PopCustomTileNotification(updater, GetTextAndImageTileContent(*picture), picture->ExpireDate(), tag);
}

void TileHelper::UpdateAppTileWithTextAndImage(const QString& tileId, const std::shared_ptr<IPicture>& picture,
                                               const QString& tag) {
    if (TilesRetired() || !picture) return;
    auto updater = UpdaterFor(tileId);
    UpdateAppTileWithTextAndImage(Ptr(updater), picture, tag);
}

void TileHelper::PopCustomTileNotification(TileUpdaterService* updater, const XmlDocument& content,
                                           const QDateTime& expiration, const QString& tag) {
    // This method can be called directly with a ready payload, so it makes the checks again
    // instead of relying on the update methods.
    if (TilesRetired() || !updater) return;
    Platform::Notifications::TileNotification notification(content);
    notification.ExpirationTime = expiration;
    // Only a null tag leaves the notification untagged; an empty string that is not null is still
    // set.
    if (!tag.isNull()) notification.Tag = tag;
    // Switched on at each call and before the update, so no caller has to have prepared the
    // updater.
    updater->EnableNotificationQueue(true);
    updater->Update(&notification);
}

QCoro::Task<bool> TileHelper::PinSecondaryTileAsync(QString tileId, QString displayName) {
    const QString id = TrimmedId(tileId);
    // The trimmed id is passed twice, as the tile's id and as its last argument. The tile and the
    // request are locals of the coroutine, so both last until the awaited answer is in.
    const Platform::Notifications::SecondaryTile tile(id, displayName, id);
    auto request = tile.RequestCreateAsync();
    const bool pinned = co_await std::move(request);
    co_return pinned;
}

QCoro::Task<bool> TileHelper::UnpinSecondaryTileAsync(QString tileId) {
    const QString id = TrimmedId(tileId);
    // Without a pinned tile no deletion is requested. The caller gets the same false as when a
    // requested deletion reports false, so the result alone does not tell the two apart.
    if (!TileUpdaterService::SecondaryTileExists(id)) co_return false;
    const Platform::Notifications::SecondaryTile tile(id);
    auto request = tile.RequestDeleteAsync();
    const bool removed = co_await std::move(request);
    co_return removed;
}

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
