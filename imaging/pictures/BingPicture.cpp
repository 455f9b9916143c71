/*
 * Turns one entry of the picture archive, or a saved record of one, into a download address and a
 * family of file names, then fills the cache folder from them. The stored address never changes
 * after construction. PictureUri puts the key of the current format into it, FileName is cut from
 * that result, and the variant names are cut from FileName, so changing format_ renames everything
 * at once. InitializeLocalCacheAsync relies on this: it downloads at one format, may step down to
 * a smaller one, and then derives the fitted, toast and tile files. The toast and tile steps
 * download fixed sizes of their own and report their own failures.
 */
#include "imaging/pictures/BingPicture.h"

#include <QRegularExpression>

#include "core/Device/Device.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Http/HttpHelper.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "imaging/pictures/ServiceAnswer.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Core::Helpers::StorageHelper;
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
    // The match takes in the underscore before the size and the dot after it: in
    // "Lake_1920x1080.jpg" it is "_1920x1080.". A replacement therefore has to bring its own
    // separators, as "_UHD." and ".preview." do.
    static const QRegularExpression token(QStringLiteral("_(((\\d+)x(\\d+))|UHD)\\."));
    return token;
}

// Counted in days from the start date, not from the end date.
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
    // The host is compared again after parsing, so the address is accepted only if the parser read
    // the same host that was put in front of the path.
    if (!address.isValid() || address.host().compare(host, Qt::CaseInsensitive) != 0)
        throw Platform::FormatException(QStringLiteral("\"%1\" is not a picture address.").arg(url));
    return address;
}

// A stored address is one the archive gave: absolute and https.
QUrl StoredPictureAddress(const QString& text) {
    // Applies the rules for absolute addresses again on loading, because a record is text from
    // storage. A bare path is refused here, since Save writes the full address.
    const QUrl address(text, QUrl::TolerantMode);
    if (!address.isValid() || address.host().isEmpty() ||
        address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        throw Platform::FormatException(QStringLiteral("\"%1\" is not a stored picture address.").arg(text));
    return address;
}

} // namespace

// The order matters at both ends. The address is checked before any other member is read, and the
// format is set before the closing VariantFileName call, which builds its name through PictureUri
// and so through format_. That call's result is dropped: it is made for its exceptions, so an
// address without a size token fails here and not later, in the middle of a cache refresh.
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
    // The end is given as a day only, so it takes the start's time of day: a start at 08:30 adds 8
    // * 3600 + 30 * 60 = 30600 seconds, and the picture ends at 08:30 on its end day. Seconds of
    // the start are not carried over.
    endDate_ = endDay.addSecs(qint64(startDate_.time().hour()) * 3600 + qint64(startDate_.time().minute()) * 60);
    hasNotificationHint_ = false;

    // Every name the picture gives its files comes from the address.
    VariantFileName(QStringLiteral(".preview."));
}

BingPicture::BingPicture(const std::optional<CompositeValue>& data) : PictureBase(data) {
    // The record holds the size of the format, not its key; the format is looked up again among
    // the provider's present formats.
    format_ = Providers::PictureProviderBase::GetFormat(BingPictureProvider::Formats(),
                                                        RequiredValue(*data, QStringLiteral("PictureSize")).toSize());
    defaultPictureUri_ = StoredPictureAddress(RequiredValue(*data, QStringLiteral("DefaultPictureUri")).toString());
    // Unlike the two values above, the market may be absent. Save writes an unset market as a
    // value without text, which the type test skips, so an unset market stays unset after a round
    // trip.
    const auto market = data->find(QStringLiteral("Market"));
    if (market != data->end() && market->second.type() == Platform::SettingsValueType::String)
        market_ = market->second.toString();
    VariantFileName(QStringLiteral(".preview."));
}

// For "/th?id=OHR.Lake_1920x1080.jpg" the last segment is "th", so the id is taken and its first
// four characters dropped, giving "Lake_1920x1080.jpg". For a plain path the last segment is the
// name. Either way the text comes from outside and becomes a file name in the cache folder, which
// is why it is validated last, after decoding and cutting.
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

// Choosing a new format also changes PictureUri, FileName and the variant names. A file already
// cached under the old name is not touched here; a forced InitializeLocalCacheAsync deals with it.
void BingPicture::SetOptimalPictureSize(const QSizeF& size) {
    PictureBase::SetOptimalPictureSize(size);
    format_ = Providers::PictureProviderBase::GetFormat(BingPictureProvider::Formats(), size);
}

QString BingPicture::RootDirectoryPath() const {
    return Data::Settings::GeneralSettingsContainer()->BingPicturesRootDirectoryPath();
}

QUrl BingPicture::PictureUri() const {
    QString text = defaultPictureUri_.toString(QUrl::FullyEncoded);
    // Without a format the address stays at the size the archive gave. With the key "UHD",
    // "Lake_1920x1080.jpg" becomes "Lake_UHD.jpg".
    if (format_) text.replace(SizeToken(), u'_' + format_->Key() + u'.');
    return QUrl(text, QUrl::StrictMode);
}

QString BingPicture::FileName() const { return GetBingFileName(PictureUri()); }

// Turns "Lake_1920x1080.jpg" into "Lake.preview.jpg". As the size is replaced and not kept, the
// variants have the same names at every format, and a later refresh at another size finds the
// earlier ones.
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

bool BingPicture::IsShownOnTarget(PersonalizationTarget target) const {
    return IsShownOn(target, PictureSourceOption::Bing, PictureSourceOption::OneBing, false);
}

// A picture that started on a Monday at 08:00 expires just after 08:00 on the Tuesday of the
// following week. The cache methods ask this before they download.
bool BingPicture::IsExpiredAndNotAvailable() const { return startDate_.addDays(ReachDays) < Platform::Clock::Now(); }

// Stores the unmodified address and the format's size separately, so the loading constructor can
// rebuild the download address from the two. The keys must stay the same as the ones read there.
CompositeValue BingPicture::Save() const {
    CompositeValue data = PictureBase::Save();
    data.set(QStringLiteral("PictureSize"), SettingsValue(format_ ? format_->Size() : QSizeF()));
    data.set(QStringLiteral("DefaultPictureUri"), SettingsValue(defaultPictureUri_.toString(QUrl::FullyEncoded)));
    data.set(QStringLiteral("Market"), market_.isNull() ? SettingsValue() : SettingsValue(market_));
    return data;
}

std::shared_ptr<Data::Pictures::IPicture> BingPicture::Clone() const { return std::make_shared<BingPicture>(*this); }

QString BingPicture::SharingTitle() const {
    return Core::Resources::LocalizedStrings::Get(QStringLiteral("ShareDailyBingImage"));
}

Core::StringProperties BingPicture::GetLoggingData() const {
    return LoggingData(QStringLiteral("CopyrightLink"), defaultPictureUri_);
}

namespace {

// False when no format is set, so callers need no check of their own.
bool IsKey(const std::optional<Data::Pictures::PictureFormat>& format, const char* key) {
    return format && format->Key() == QLatin1String(key);
}

// The archive answers a size it lacks with a smaller picture: a "UHD" one
// must be larger than 1920 both ways.
void CheckUltraHighDefinition(const QString&, int width, int height) {
    // 3840 x 2160 passes; 1920 x 1080 does not. The exception type matters:
    // InitializeLocalCacheAsync handles it as a failed download, the one kind of failure that can
    // lead to a smaller format.
    if (width > 1920 && height > 1920) return;
    throw Core::Exceptions::HttpDownloadException(
        QStringLiteral("The UHD picture is only %1 x %2 pixels.").arg(width).arg(height));
}

// The archive address of the same picture at a fixed size.
QUrl AtSize(const QUrl& address, const QString& size) {
    // Works on the address it is given, so the notification pictures keep their fixed sizes
    // whatever format_ is at the moment.
    QString text = address.toString(QUrl::FullyEncoded);
    text.replace(SizeToken(), u'_' + size + u'.');
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

// Each pass of the loop tries one format. A pass ends by returning, by stepping down a format and
// starting again, or by going on to the derived files. Exceptions are kept in a variable and dealt
// with after the handlers, because a coroutine cannot await inside a catch block.
QCoro::Task<StorageFilePtr> BingPicture::InitializeLocalCacheAsync(StorageFolderPtr folder, bool force,
                                                                   bool throwByDisplaySizeChange,
                                                                   bool throwByOverlayChange) {
    using Core::Exceptions::HttpDownloadException;
    if (!folder) folder = BingPictureProvider::StorageFolder();
    if (!folder) co_return StorageFilePtr();

    // Held for the whole refresh, whoever lets the picture go meanwhile.
    const auto keep = weak_from_this().lock();
    // Put back by the two reporting branches that follow the download, so that FileName again
    // names the file held on entry and not one of a size that never arrived.
    const auto entryFormat = format_;
    // The file of the format held on entry, when a forced refresh picks
    // another one: removed only once the new picture is in place.
    QString replacedName;
    // Keeps the forced choice of a format to the first pass. Without it, a retry would pick the
    // optimal format again, undo the step down and repeat the same failing download.
    int failures = 0;
    for (;;) {
        StorageFilePtr file;
        std::exception_ptr failure;
        bool downloadFailure = false;
        bool hasInternet = false;
        try {
            // Looks under the name of the current format, so after a step down a file already held
            // at the smaller size is enough unless the refresh is forced.
            auto lookup = StorageHelper::TryGetFileAsync(folder, FileName());
            file = co_await std::move(lookup);
            const bool existed = bool(file);
            if (!existed && !Core::Device::IsNetworkAvailable(Core::Enums::NetworkConstraint::Default))
                co_return StorageFilePtr();

            const bool expired = IsExpiredAndNotAvailable();
            if (force && !expired && failures == 0) {
                const QString previous = FileName();
                format_ =
                    Providers::PictureProviderBase::GetFormat(BingPictureProvider::Formats(), OptimalPictureSize());
                // With a file held at 1920x1080 and UHD now the best format, the name of the
                // 1920x1080 file is remembered here while FileName already gives the UHD one.
                if (existed && FileName() != previous) replacedName = previous;
                // The present file stays until its replacement is whole.
            }
            // An expired picture is not downloaded even with force: its present file is kept, and
            // force then only affects the files derived from it.
            if (!expired && (!existed || force)) {
                const bool bypass = IsKey(format_, "UHD") || IsKey(format_, "1920x1200");
                DownloadCheck check;
                // Other formats leave the check empty, so their downloads are not held to the UHD
                // minimum.
                if (IsKey(format_, "UHD")) check = CheckUltraHighDefinition;
                auto download = DownloadPictureFileAsync(folder, PictureUri(), FileName(), bypass, 2, check);
                file = co_await std::move(download);
                // The name is compared again because a fallback may have come back to the old
                // size. If UHD failed and the download ended at the remembered 1920x1080, the old
                // name is the new file, and deleting it would lose the picture.
                if (!replacedName.isEmpty() && replacedName != FileName()) {
                    auto old = StorageHelper::TryGetFileAsync(folder, replacedName);
                    const StorageFilePtr oldFile = co_await std::move(old);
                    if (oldFile) {
                        auto remove = StorageHelper::TryDeleteItemAsync(
                            oldFile, Platform::Storage::StorageDeleteOption::PermanentDelete, true);
                        co_await std::move(remove);
                    }
                }
            }
            // An expired picture without its file cannot be had again.
            if (!file) co_return StorageFilePtr();
        } catch (const HttpDownloadException& e) {
            // This handler has to stand before the general one: other exceptions leave
            // downloadFailure false and end the refresh without trying a smaller size.
            failure = std::current_exception();
            downloadFailure = true;
            hasInternet = e.HasInternetAccess();
        } catch (...) {
            failure = std::current_exception();
        }

        if (failure && downloadFailure) {
            ++failures;
            // Only the two largest sizes fall back, and only while online.
            const bool fallBack = format_ && !format_->Size().isEmpty() &&
                                  (IsKey(format_, "UHD") || IsKey(format_, "1920x1200")) && hasInternet;
            // Going down ends by itself: a format other than the two named ones does not fall
            // back, and neither does one with no smaller, non-empty format before it.
            if (fallBack) {
                const auto previous = Providers::PictureProviderBase::GetPreviousFormat(
                    BingPictureProvider::Formats(), format_->Size(), Data::Pictures::PictureType::Bing);
                if (previous && !previous->Size().isEmpty()) {
                    format_ = previous;
                    continue;
                }
            }
            format_ = entryFormat;
            auto properties = GetLoggingData();
            Core::Telemetry::TrackException(failure, Core::Enums::ExceptionCode::BPI003, QString(), &properties);
            co_return StorageFilePtr();
        }
        if (failure) {
            format_ = entryFormat;
            auto properties = GetLoggingData();
            Core::Telemetry::TrackException(failure, Core::Enums::ExceptionCode::BPI002, QString(), &properties);
            co_return StorageFilePtr();
        }

        // The picture file is in place: from here on nothing falls back.
        Platform::Storage::CachedFileManager::DeferUpdates(*file);
        // Stays false when the derived files report failure without throwing; the caller then gets
        // null although the picture file itself is in place.
        bool ok = false;
        try {
            auto derive =
                InitializeDerivedLocalCacheAsync(folder, file, force, throwByDisplaySizeChange, throwByOverlayChange);
            ok = co_await std::move(derive);
            // Notification pictures come after the fitted files and one after the other. Their
            // methods catch their own failures, so a missing toast picture does not spoil the
            // result.
            if (ok) {
                auto toast = InitializeToastNotificationLocalCacheAsync(folder, force);
                co_await std::move(toast);
                auto tiles = InitializeTileNotificationsLocalCacheAsync(folder, force);
                co_await std::move(tiles);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // Pairs with DeferUpdates above and is reached whether the derivation succeeded or threw,
        // so the deferral is ended either way.
        auto complete = CompleteDeferredUpdatesAsync(file, failure);
        co_await std::move(complete);
        if (failure) {
            // format_ is not put back here, since the file on disk now carries the name of the
            // present format.
            auto properties = GetLoggingData();
            Core::Telemetry::TrackException(failure, Core::Enums::ExceptionCode::BPI002, QString(), &properties);
            co_return StorageFilePtr();
        }
        co_return ok ? file : StorageFilePtr();
    }
}

QCoro::Task<> BingPicture::InitializeToastNotificationLocalCacheAsync(StorageFolderPtr folder, bool force) {
    std::exception_ptr failure;
    try {
        auto find = FindNotificationPicturesAsync(folder);
        const NotificationPictures present = co_await std::move(find);
        // The present files are looked up first, so a repeated refresh without force costs no
        // download once the toast picture exists.
        if (!Data::Settings::BingSettingsContainer()->IsThrowAlertWhenNewImageAvailableEnabled() ||
            IsExpiredAndNotAvailable() || (present.Toast && !force))
            co_return;
        // A temporary name, so that a picture held at this very size keeps
        // its own file.
        auto download =
            DownloadTemporaryPictureAsync(folder, AtSize(defaultPictureUri_, QStringLiteral("800x480")), false, 3, {});
        const auto source = co_await std::move(download);
        // Only the toast flag is set, which leaves the tile pictures to the method below.
        NotificationPictures wanted;
        wanted.Toast = true;
        auto make = MakeNotificationPicturesAsync(folder, source->Path(), wanted);
        co_await std::move(make);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        ReportCacheFailure(failure, Core::Enums::ExceptionCode::BPI007, Core::Enums::ExceptionCode::BPI006,
                           GetLoggingData());
}

QCoro::Task<> BingPicture::InitializeTileNotificationsLocalCacheAsync(StorageFolderPtr folder, bool force) {
    std::exception_ptr failure;
    try {
        auto find = FindNotificationPicturesAsync(folder);
        const NotificationPictures present = co_await std::move(find);
        // Both tiles must be present to skip the work; one missing is enough to download the
        // source again.
        if (!Data::Settings::BingSettingsContainer()->IsAppTileUseDailyImage() || IsExpiredAndNotAvailable() ||
            (!force && present.TileWide && present.TileSquare))
            co_return;
        auto download =
            DownloadTemporaryPictureAsync(folder, AtSize(defaultPictureUri_, QStringLiteral("1024x768")), false, 3, {});
        const auto source = co_await std::move(download);
        NotificationPictures wanted;
        // One download serves both tiles, and a tile already there is left alone without force:
        // with the wide one present and the square one missing, only the square one is asked for.
        wanted.TileSquare = force || !present.TileSquare;
        wanted.TileWide = force || !present.TileWide;
        auto make = MakeNotificationPicturesAsync(folder, source->Path(), wanted);
        co_await std::move(make);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        ReportCacheFailure(failure, Core::Enums::ExceptionCode::BPI005, Core::Enums::ExceptionCode::BPI004,
                           GetLoggingData());
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
