#include "imaging/pictures/WinSpotlightPicture.h"

#include <QRegularExpression>

#include "core/Extensions.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "imaging/pictures/ServiceAnswer.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::SettingsValueType;
using Platform::Storage::StorageFilePtr;
using Platform::Storage::StorageFolderPtr;
using Providers::WinSpotlightPictureProvider;
namespace Answer = ServiceAnswer;

namespace {

// The placement as JSON: some answers escape it once more than JSON does.
Answer::Json ParsePlacement(const QString& text) {
    Answer::Json placement = Answer::Json::parse(text.toStdString(), nullptr, false);
    if (placement.is_discarded()) {
        QString unescaped = text;
        unescaped.remove(u'\\');
        placement = Answer::Json::parse(unescaped.toStdString(), nullptr, false);
    }
    if (placement.is_discarded() || !placement.is_object())
        throw Platform::FormatException(QStringLiteral("The placement item holds no JSON object."));
    return placement;
}

QUrl AssetAddress(const QString& text) {
    const QUrl address(text, QUrl::TolerantMode);
    if (!address.isValid() || address.isRelative())
        throw Platform::FormatException(QStringLiteral("\"%1\" is not a picture address.").arg(text));
    return address;
}

QString SizeText(const QSizeF& size) {
    return QStringLiteral("_%1x%2").arg(qint64(size.width())).arg(qint64(size.height()));
}

} // namespace

WinSpotlightPicture::WinSpotlightPicture(const nlohmann::ordered_json& itemObject, const QSizeF& optimalPictureSize) {
    if (itemObject.is_null() || !itemObject.is_object())
        throw Platform::ArgumentNullException(QStringLiteral("itemObject"));
    // A square display counts as portrait.
    const bool landscape = optimalPictureSize.width() > optimalPictureSize.height();

    const Answer::Json placement = ParsePlacement(Answer::RequiredText(itemObject, "item"));
    const Answer::Json& ad = Answer::RequiredObject(placement, "ad");
    const Answer::Json& landscapeAsset = Answer::RequiredObject(ad, "image_fullscreen_001_landscape");
    landscapePictureUri_ = AssetAddress(Answer::RequiredText(landscapeAsset, "u"));
    pictureUri_ = landscapePictureUri_;
    const QUrl portraitUri =
        AssetAddress(Answer::RequiredText(Answer::RequiredObject(ad, "image_fullscreen_001_portrait"), "u"));
    if (landscape) {
        pictureIds_ = {GetPictureIdentifier(landscapePictureUri_), GetPictureIdentifier(portraitUri)};
    } else {
        pictureUri_ = portraitUri;
        pictureIds_ = {GetPictureIdentifier(portraitUri), GetPictureIdentifier(landscapePictureUri_)};
    }

    const double rotation = Answer::RequiredNumber(Answer::RequiredObject(placement, "prm"), "rotationPeriod");

    QString title = QStringLiteral("");
    if (Answer::HasMember(ad, "title_text"))
        title = Answer::RequiredText(Answer::RequiredObject(ad, "title_text"), "tx");
    QString credit = QStringLiteral("");
    if (Answer::HasMember(ad, "copyright_text"))
        credit = QStringLiteral(" (%1)").arg(Answer::RequiredText(Answer::RequiredObject(ad, "copyright_text"), "tx"));
    description_ = title + credit;
    if (description_.trimmed().isEmpty())
        description_ = Core::Resources::LocalizedStrings::Get(QStringLiteral("Resources"),
                                                             QStringLiteral("NoAvailablePictureDescription"));

    if (Answer::HasMember(ad, "title_destination_url")) {
        QString link = Answer::RequiredText(Answer::RequiredObject(ad, "title_destination_url"), "u");
        link.remove(QStringLiteral("microsoft-edge:"), Qt::CaseInsensitive);
        descriptionLink_ = Answer::WebLinkOrNull(link);
    }

    nativePictureSize_ = QSizeF(Answer::ParsePositiveInt(Answer::RequiredText(landscapeAsset, "w"), "w"),
                                Answer::ParsePositiveInt(Answer::RequiredText(landscapeAsset, "h"), "h"));
    SetOptimalPictureSize(optimalPictureSize);

    startDate_ = Platform::Clock::Now();
    endDate_ = Core::Extensions::SafeAddSeconds(startDate_, rotation - 1);
    hasNotificationHint_ = false;
    CheckNames();
}

WinSpotlightPicture::WinSpotlightPicture(const std::optional<CompositeValue>& data) : PictureBase(data) {
    const SettingsValue& ids = RequiredValue(*data, QStringLiteral("PictureIds"));
    const QString idText = ids.type() == SettingsValueType::String && !ids.toString().isNull() ? ids.toString()
                                                                                                 : QStringLiteral("1");
    pictureIds_ = idText.split(u';', Qt::KeepEmptyParts);
    nativePictureSize_ = RequiredValue(*data, QStringLiteral("NativePictureSize")).toSize();
    format_ = Providers::PictureProviderBase::GetFormat(
        WinSpotlightPictureProvider::Formats(), RequiredValue(*data, QStringLiteral("PictureSize")).toSize());
    const QString pictureText = RequiredValue(*data, QStringLiteral("DefaultPictureUri")).toString();
    pictureUri_ = AssetAddress(pictureText);
    const SettingsValue& landscape = RequiredValue(*data, QStringLiteral("DefaultLandscapePictureUri"));
    landscapePictureUri_ =
        AssetAddress(landscape.type() == SettingsValueType::String ? landscape.toString() : pictureText);
    CheckNames();
}

QString WinSpotlightPicture::GetPictureIdentifier(const QUrl& uri) {
    static const QRegularExpression shape(QStringLiteral("https:\\/\\/.[^\\/]*\\/(.*)\\/.*"));
    const QString text = uri.toString(QUrl::FullyEncoded);
    // Anchored: the address itself must be https, not one that quotes one.
    const QRegularExpressionMatch match = shape.match(text, 0, QRegularExpression::NormalMatch,
                                                      QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch() || match.lastCapturedIndex() != 1) {
        Platform::FormatException error(QStringLiteral("Incorrect Windows Spotlight URI"));
        error.GetData().set(QStringLiteral("PictureUri"), text);
        Core::Telemetry::TrackException(error, Core::Enums::ExceptionCode::WPI006);
        throw error;
    }
    QString value = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
    if (value.contains(u'/') || value.compare(QLatin1String("assets"), Qt::CaseInsensitive) == 0) {
        const QString path = uri.path(QUrl::FullyDecoded);
        value = path.mid(path.lastIndexOf(u'/') + 1);
    }
    ValidateServiceName(value, QStringLiteral("uri"));
    return value;
}

QString WinSpotlightPicture::GetPictureExtension(const QString& path) {
    const QString segment = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = segment.lastIndexOf(u'.');
    if (dot < 0 || dot == segment.size() - 1) return QStringLiteral(".jpg");
    return segment.mid(dot);
}

void WinSpotlightPicture::SetOptimalPictureSize(const QSizeF& size) {
    PictureBase::SetOptimalPictureSize(size);
    format_ = Providers::PictureProviderBase::GetFormat(WinSpotlightPictureProvider::Formats(), size);
}

QString WinSpotlightPicture::RootDirectoryPath() const {
    return Data::Settings::GeneralSettingsContainer()->WinSpotlightPicturesRootDirectoryPath();
}

QString WinSpotlightPicture::Identifier() const { return pictureIds_.value(0); }

QString WinSpotlightPicture::Extension() const { return GetPictureExtension(pictureUri_.path(QUrl::FullyDecoded)); }

QString WinSpotlightPicture::NamedFile(const QString& suffix) const {
    const QString name = Identifier() + suffix + Extension();
    ValidateServiceName(name, QStringLiteral("uri"));
    return name;
}

void WinSpotlightPicture::CheckNames() const {
    for (const QString& id : pictureIds_) ValidateServiceName(id, QStringLiteral("uri"));
    FileName();
    FileNameOfNativePicture();
    FileNameOfLandscapeNativePicture();
    PreviewFileName();
    TileSquarePreviewFileName();
    TileWidePreviewFileName();
    ToastPreviewFileName();
}

QString WinSpotlightPicture::FileName() const { return NamedFile(SizeText(format_ ? format_->Size() : QSizeF())); }
QString WinSpotlightPicture::FileNameOfNativePicture() const { return NamedFile(SizeText(nativePictureSize_)); }
QString WinSpotlightPicture::FileNameOfLandscapeNativePicture() const {
    if (nativePictureSize_.width() >= nativePictureSize_.height()) return FileName();
    return NamedFile(SizeText(nativePictureSize_.transposed()));
}
QString WinSpotlightPicture::PreviewFileName() const { return NamedFile(QStringLiteral(".preview")); }
QString WinSpotlightPicture::TileSquarePreviewFileName() const { return NamedFile(QStringLiteral(".tile-square")); }
QString WinSpotlightPicture::TileWidePreviewFileName() const { return NamedFile(QStringLiteral(".tile-wide")); }
QString WinSpotlightPicture::ToastPreviewFileName() const { return NamedFile(QStringLiteral(".toast")); }
QUrl WinSpotlightPicture::PreviewUri() const { return LocalFolderUri(RootDirectoryPath(), PreviewFileName()); }
QUrl WinSpotlightPicture::TileSquarePreviewUri() const {
    return LocalFolderUri(RootDirectoryPath(), TileSquarePreviewFileName());
}
QUrl WinSpotlightPicture::TileWidePreviewUri() const {
    return LocalFolderUri(RootDirectoryPath(), TileWidePreviewFileName());
}
QUrl WinSpotlightPicture::ToastPreviewUri() const { return LocalFolderUri(RootDirectoryPath(), ToastPreviewFileName()); }

bool WinSpotlightPicture::HasBackgroundPicture() const {
    return IsShownOn(PersonalizationTarget::Background, PictureSourceOption::WindowsSpotlight,
                     PictureSourceOption::OneWindowsSpotlight, false);
}
bool WinSpotlightPicture::HasLockscreenPicture() const {
    return IsShownOn(PersonalizationTarget::Lockscreen, PictureSourceOption::WindowsSpotlight,
                     PictureSourceOption::OneWindowsSpotlight, false);
}

QString WinSpotlightPicture::BackgroundFileName() const {
    return HasBackgroundPicture() ? TargetFileName(PersonalizationTarget::Background, FileName(), Extension())
                                  : QString();
}
QString WinSpotlightPicture::LockscreenFileName() const {
    return HasLockscreenPicture() ? TargetFileName(PersonalizationTarget::Lockscreen, FileName(), Extension())
                                  : QString();
}
QString WinSpotlightPicture::PreviewBackgroundFileName() const {
    return HasBackgroundPicture() ? TargetFileName(PersonalizationTarget::Background, PreviewFileName(), Extension())
                                  : QString();
}
QString WinSpotlightPicture::PreviewLockscreenFileName() const {
    return HasLockscreenPicture() ? TargetFileName(PersonalizationTarget::Lockscreen, PreviewFileName(), Extension())
                                  : QString();
}

CompositeValue WinSpotlightPicture::Save() const {
    CompositeValue data = PictureBase::Save();
    data.set(QStringLiteral("PictureIds"), SettingsValue(pictureIds_.join(u';')));
    data.set(QStringLiteral("NativePictureSize"), SettingsValue(nativePictureSize_));
    data.set(QStringLiteral("PictureSize"), SettingsValue(format_ ? format_->Size() : QSizeF()));
    data.set(QStringLiteral("DefaultPictureUri"), SettingsValue(pictureUri_.toString(QUrl::FullyEncoded)));
    data.set(QStringLiteral("DefaultLandscapePictureUri"),
             SettingsValue(landscapePictureUri_.toString(QUrl::FullyEncoded)));
    return data;
}

std::shared_ptr<Data::Pictures::IPicture> WinSpotlightPicture::Clone() const {
    return std::make_shared<WinSpotlightPicture>(*this);
}

std::shared_ptr<Data::Pictures::IPictureProvider> WinSpotlightPicture::Provider() const {
    return MakeProvider(Data::Pictures::PictureType::WindowsSpotlight, PersonalizationTarget::None);
}

QString WinSpotlightPicture::SharingTitle() const {
    return Core::Resources::LocalizedStrings::Get(QStringLiteral("ShareDailyWinSpotlightImage"));
}

Core::StringProperties WinSpotlightPicture::GetLoggingData() const {
    return LoggingData(QStringLiteral("DescriptionLink"), pictureUri_);
}

QCoro::Task<StorageFilePtr> WinSpotlightPicture::InitializeLocalCacheAsync(StorageFolderPtr folder, bool force,
                                                                           bool throwByDisplaySizeChange,
                                                                           bool throwByOverlayChange) {
    if (!folder) folder = WinSpotlightPictureProvider::StorageFolder();
    if (!folder) co_return StorageFilePtr();
    auto derive = DeriveFromPictureFileAsync(folder, force, throwByDisplaySizeChange, throwByOverlayChange,
                                             Core::Enums::ExceptionCode::WPI002, GetLoggingData());
    StorageFilePtr file = co_await std::move(derive);
    co_return file;
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
