#include "imaging/pictures/BingPicture.h"

#include <QRegularExpression>

#include "core/Http/HttpHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "imaging/pictures/ServiceAnswer.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureSourceOption;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::Storage::StorageFilePtr;
using Platform::Storage::StorageFolderPtr;
using Providers::BingPictureProvider;
namespace Answer = ServiceAnswer;

namespace {

// The size token of the archive's addresses and file names.
const QRegularExpression& SizeToken() {
    static const QRegularExpression token(QStringLiteral("_(((\\d+)x(\\d+))|UHD)\\."));
    return token;
}

constexpr int ReachDays = 8;

// The picture's address as the archive gave it: a path on the archive's host,
// or an absolute address, which must be https.
QUrl PictureAddress(const QString& url) {
    QUrl address;
    if (url.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
        address = QUrl(url, QUrl::TolerantMode);
        if (!address.isValid() || address.host().isEmpty())
            throw Platform::FormatException(QStringLiteral("\"%1\" is not a picture address.").arg(url));
        if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
            throw Platform::ArgumentException(
                QStringLiteral("The picture address \"%1\" is not an https address.").arg(url), QStringLiteral("url"));
        return address;
    }
    // Only a path: anything else would let the text choose the host.
    if (!url.startsWith(u'/') || url.startsWith(QLatin1String("//")))
        throw Platform::ArgumentException(QStringLiteral("The picture address \"%1\" is not a path.").arg(url),
                                          QStringLiteral("url"));
    const QString host = BingPictureProvider::Host();
    address = QUrl(QStringLiteral("https://") + host + url, QUrl::TolerantMode);
    if (!address.isValid() || address.host().compare(host, Qt::CaseInsensitive) != 0)
        throw Platform::FormatException(QStringLiteral("\"%1\" is not a picture address.").arg(url));
    return address;
}

// A stored address is one the archive gave: absolute and https.
QUrl StoredPictureAddress(const QString& text) {
    const QUrl address(text, QUrl::TolerantMode);
    if (!address.isValid() || address.host().isEmpty() ||
        address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        throw Platform::FormatException(QStringLiteral("\"%1\" is not a stored picture address.").arg(text));
    return address;
}

} // namespace

BingPicture::BingPicture(const nlohmann::ordered_json& jsonObject, const QSizeF& optimalPictureSize) {
    if (jsonObject.is_null() || !jsonObject.is_object())
        throw Platform::ArgumentNullException(QStringLiteral("jsonObject"));
    const QString url = Answer::RequiredText(jsonObject, "url");
    SetOptimalPictureSize(optimalPictureSize);
    defaultPictureUri_ = PictureAddress(url);

    title_ = Answer::RequiredText(jsonObject, "title");
    description_ = Answer::RequiredText(jsonObject, "copyright");
    descriptionLink_ = Answer::WebLinkOrNull(Answer::RequiredText(jsonObject, "copyrightlink"));

    startDate_ = Answer::ParseUtcMinute(Answer::RequiredText(jsonObject, "fullstartdate"));
    const QDateTime endDay = Answer::ParseUtcDay(Answer::RequiredText(jsonObject, "enddate"));
    endDate_ = endDay.addSecs(qint64(startDate_.time().hour()) * 3600 + qint64(startDate_.time().minute()) * 60);
    hasNotificationHint_ = false;

    // Every name the picture gives its files comes from the address.
    VariantFileName(QStringLiteral(".preview."));
}

BingPicture::BingPicture(const std::optional<CompositeValue>& data) : PictureBase(data) {
    format_ = Providers::PictureProviderBase::GetFormat(BingPictureProvider::Formats(),
                                                        RequiredValue(*data, QStringLiteral("PictureSize")).toSize());
    defaultPictureUri_ = StoredPictureAddress(RequiredValue(*data, QStringLiteral("DefaultPictureUri")).toString());
    const auto market = data->find(QStringLiteral("Market"));
    if (market != data->end() && market->second.type() == Platform::SettingsValueType::String)
        market_ = market->second.toString();
    VariantFileName(QStringLiteral(".preview."));
}

QString BingPicture::GetBingFileName(const QUrl& uri) {
    const QString path = uri.path(QUrl::FullyDecoded);
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.toUpper() == QLatin1String("TH")) {
        const auto query = Core::Helpers::HttpHelper::QueryDictionary(uri);
        const auto id = query.find(QStringLiteral("id"));
        if (id == query.end())
            throw Platform::KeyNotFoundException(
                QStringLiteral("The picture address \"%1\" names no picture.").arg(uri.toString()));
        name = id->second;
        if (name.startsWith(QLatin1String("OHR."), Qt::CaseInsensitive)) name = name.mid(4);
    }
    ValidateServiceName(name, QStringLiteral("uri"));
    return name;
}

void BingPicture::SetOptimalPictureSize(const QSizeF& size) {
    PictureBase::SetOptimalPictureSize(size);
    format_ = Providers::PictureProviderBase::GetFormat(BingPictureProvider::Formats(), size);
}

QString BingPicture::RootDirectoryPath() const {
    return Data::Settings::GeneralSettingsContainer()->BingPicturesRootDirectoryPath();
}

QUrl BingPicture::PictureUri() const {
    QString text = defaultPictureUri_.toString(QUrl::FullyEncoded);
    if (format_) text.replace(SizeToken(), u'_' + format_->Key() + u'.');
    return QUrl(text, QUrl::StrictMode);
}

QString BingPicture::FileName() const { return GetBingFileName(PictureUri()); }

QString BingPicture::VariantFileName(const QString& marker) const {
    const QString name = FileName();
    if (!name.contains(SizeToken()))
        throw Platform::FormatException(
            QStringLiteral("The picture file \"%1\" carries no size, so its variants would overwrite it.").arg(name));
    QString variant = name;
    variant.replace(SizeToken(), marker);
    ValidateServiceName(variant, QStringLiteral("uri"));
    return variant;
}

QString BingPicture::PreviewFileName() const { return VariantFileName(QStringLiteral(".preview.")); }
QString BingPicture::TileSquarePreviewFileName() const { return VariantFileName(QStringLiteral(".tile-square.")); }
QString BingPicture::TileWidePreviewFileName() const { return VariantFileName(QStringLiteral(".tile-wide.")); }
QString BingPicture::ToastPreviewFileName() const { return VariantFileName(QStringLiteral(".toast.")); }
QUrl BingPicture::PreviewUri() const { return LocalFolderUri(RootDirectoryPath(), PreviewFileName()); }
QUrl BingPicture::TileSquarePreviewUri() const {
    return LocalFolderUri(RootDirectoryPath(), TileSquarePreviewFileName());
}
QUrl BingPicture::TileWidePreviewUri() const { return LocalFolderUri(RootDirectoryPath(), TileWidePreviewFileName()); }
QUrl BingPicture::ToastPreviewUri() const { return LocalFolderUri(RootDirectoryPath(), ToastPreviewFileName()); }

bool BingPicture::HasBackgroundPicture() const {
    return IsShownOn(PersonalizationTarget::Background, PictureSourceOption::Bing, PictureSourceOption::OneBing, false);
}
bool BingPicture::HasLockscreenPicture() const {
    return IsShownOn(PersonalizationTarget::Lockscreen, PictureSourceOption::Bing, PictureSourceOption::OneBing, false);
}

QString BingPicture::BackgroundFileName() const {
    return HasBackgroundPicture() ? TargetFileName(PersonalizationTarget::Background, FileName()) : QString();
}
QString BingPicture::LockscreenFileName() const {
    return HasLockscreenPicture() ? TargetFileName(PersonalizationTarget::Lockscreen, FileName()) : QString();
}
QString BingPicture::PreviewBackgroundFileName() const {
    return HasBackgroundPicture() ? TargetFileName(PersonalizationTarget::Background, PreviewFileName()) : QString();
}
QString BingPicture::PreviewLockscreenFileName() const {
    return HasLockscreenPicture() ? TargetFileName(PersonalizationTarget::Lockscreen, PreviewFileName()) : QString();
}

bool BingPicture::IsExpiredAndNotAvailable() const { return startDate_.addDays(ReachDays) < Platform::Clock::Now(); }

CompositeValue BingPicture::Save() const {
    CompositeValue data = PictureBase::Save();
    data.set(QStringLiteral("PictureSize"), SettingsValue(format_ ? format_->Size() : QSizeF()));
    data.set(QStringLiteral("DefaultPictureUri"), SettingsValue(defaultPictureUri_.toString(QUrl::FullyEncoded)));
    data.set(QStringLiteral("Market"), market_.isNull() ? SettingsValue() : SettingsValue(market_));
    return data;
}

std::shared_ptr<Data::Pictures::IPicture> BingPicture::Clone() const { return std::make_shared<BingPicture>(*this); }

std::shared_ptr<Data::Pictures::IPictureProvider> BingPicture::Provider() const {
    return MakeProvider(Data::Pictures::PictureType::Bing, PersonalizationTarget::None);
}

QString BingPicture::SharingTitle() const {
    return Core::Resources::LocalizedStrings::Get(QStringLiteral("ShareDailyBingImage"));
}

Core::StringProperties BingPicture::GetLoggingData() const {
    return LoggingData(QStringLiteral("CopyrightLink"), defaultPictureUri_);
}

QCoro::Task<StorageFilePtr> BingPicture::InitializeLocalCacheAsync(StorageFolderPtr folder, bool force,
                                                                   bool throwByDisplaySizeChange,
                                                                   bool throwByOverlayChange) {
    if (!folder) folder = BingPictureProvider::StorageFolder();
    if (!folder) co_return StorageFilePtr();
    auto derive = DeriveFromPictureFileAsync(folder, force, throwByDisplaySizeChange, throwByOverlayChange,
                                             Core::Enums::ExceptionCode::BPI002, GetLoggingData());
    StorageFilePtr file = co_await std::move(derive);
    co_return file;
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
