#include "data/migration/steps/PictureRecordRewrites.h"

#include <QSizeF>

#include "data/Pictures/PictureEnums.h"

namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps::PictureRecordRewrites {

namespace {
const QString PictureTypeKey = QStringLiteral("PictureType");
const QString OptimalPictureSizeKey = QStringLiteral("OptimalPictureSize");
const QString DefaultPictureUriKey = QStringLiteral("DefaultPictureUri");

bool IsSpotlightPicture(const CompositeValue& record) {
    return record.at(PictureTypeKey).toInt32() == static_cast<std::int32_t>(Pictures::PictureType::WindowsSpotlight);
}
} // namespace

bool MovePictureUri(CompositeValue& record) {
    const QString old = QStringLiteral("PictureUri");
    if (auto uri = record.value(old)) {
        AddOrUpdate(record, DefaultPictureUriKey, *uri);
        record.remove(old);
    }
    record.remove(QStringLiteral("PicturePreviewUri"));
    return true;
}

bool CopyOptimalPictureSize(CompositeValue& record) {
    if (auto size = record.value(QStringLiteral("PictureSize"))) AddOrUpdate(record, OptimalPictureSizeKey, *size);
    return true;
}

bool DescribeAsBingPicture(CompositeValue& record) {
    const QString old = QStringLiteral("Copyright");
    if (auto copyright = record.value(old)) {
        AddOrUpdate(record, QStringLiteral("Description"), *copyright);
        record.remove(old);
    }
    record.set(PictureTypeKey, SettingsValue(static_cast<std::int32_t>(Pictures::PictureType::Bing)));
    return true;
}

bool GiveNativePictureSize(CompositeValue& record, bool anyType) {
    if (!record.contains(OptimalPictureSizeKey)) return false;
    if (!anyType && (!record.contains(PictureTypeKey) || !IsSpotlightPicture(record))) return false;
    const QSizeF optimal = record.at(OptimalPictureSizeKey).toSize();
    const QSizeF native = optimal.width() > optimal.height() ? QSizeF(1920, 1080) : QSizeF(1080, 1920);
    record.set(QStringLiteral("NativePictureSize"), SettingsValue(native));
    return true;
}

bool CopyLandscapePictureUri(CompositeValue& record) {
    if (!record.contains(PictureTypeKey) || !IsSpotlightPicture(record)) return false;
    auto uri = record.value(DefaultPictureUriKey);
    if (!uri) return false;
    AddOrUpdate(record, QStringLiteral("DefaultLandscapePictureUri"), *uri);
    return true;
}

} // namespace Quorvel::BrightmereApp::Data::DataMigration::Migrations::Steps::PictureRecordRewrites
