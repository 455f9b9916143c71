/*
 * Makes the display names of picture qualities and interface languages from their keys. Both
 * constructors first move the key into the base and then compute the name once, so a later SetKey
 * leaves the name as it was.
 */
#include "app/mvvm/ComboBoxItems.h"

#include <QLocale>

#include "core/Device/Device.h"
#include "core/Resources/LocalizedStrings.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"

namespace Quorvel::BrightmereApp::Models {

using Core::Resources::LocalizedStrings;
using Data::Pictures::PictureFormat;

namespace {
QString SizeText(const QSizeF& size) {
    return LocalizedStrings::Format(QStringLiteral("{0} x {1}"), {size.width(), size.height()});
}
} // namespace

PictureResolutionComboBoxItem::PictureResolutionComboBoxItem(PictureFormat format, QObject* parent)
    : ComboBoxItemBase(std::move(format), parent) {
    // Reads Key() because the format parameter has already been moved from.
    name_ = GetName(Key());
}

QString PictureResolutionComboBoxItem::GetName(const PictureFormat& format) {
    const QSizeF size = format.Size();
    if (PictureFormat::IsEmptySize(size)) {
        // An automatic format has no size of its own, so the size its key resolves to is shown in
        // brackets: 3840 by 2160 reads as UHD, while 1920 by 1080 is written out as numbers.
        const QSizeF resolved = Imaging::Helpers::PictureProviderSettingsHelper::GetBingFormatFromKey(format.Key()).Size();
        const QString resolution = resolved.width() == 3840 && resolved.height() == 2160 ? QStringLiteral("UHD")
                                                                                          : SizeText(resolved);
        return LocalizedStrings::Get(QStringLiteral("PictureQuality_Auto")) + QStringLiteral(" (") + resolution +
               QStringLiteral(")");
    }
    // The key alone is not enough here: a "best" format with a real size goes on to the size text
    // below.
    if (format.Key() == QLatin1String("best") && size.height() == 0 && size.width() == 0)
        return LocalizedStrings::Get(QStringLiteral("PictureQuality_Best"));
    if (format.Key() == QLatin1String("best_nowatermark"))
        return LocalizedStrings::Get(QStringLiteral("PictureQuality_Best_NoWatermark"));
    if (format.Key() == QLatin1String("UHD")) return LocalizedStrings::Get(QStringLiteral("PictureQuality_UHD"));
    return SizeText(size);
}

AppLanguageComboBoxItem::AppLanguageComboBoxItem(QString languageTag, QObject* parent)
    : ComboBoxItemBase(std::move(languageTag), parent) {
    // A tag of nothing but spaces counts as empty too.
    name_ = Key().trimmed().isEmpty() ? LocalizedStrings::Get(QStringLiteral("DefaultSystemValue")) : DisplayName(Key());
}

QString AppLanguageComboBoxItem::DisplayName(const QString& languageTag) {
    const QLocale culture(languageTag);
    // QLocale fills in a likely territory even for a bare "en", so the tag's own text decides
    // below whether one is named.
    const QString language = QLocale::languageToString(culture.language());
    // A tag with a region names it, as "English (United States)"; a bare language does not.
    if (!languageTag.contains(u'-') && !languageTag.contains(u'_')) return language;
    return language + QStringLiteral(" (") + QLocale::territoryToString(culture.territory()) + u')';
}

} // namespace Quorvel::BrightmereApp::Models
