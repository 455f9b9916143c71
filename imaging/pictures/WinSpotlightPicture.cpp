/*
 * Builds a picture from a service item or from a stored record, names its files and fills its
 * cache folder. Both constructors end in CheckNames, so the ids and file names go through
 * validation before a picture can be used. The first id, the format's size and the address's
 * extension together decide the names, and the cache code finds its files again by those names
 * alone. InitializeLocalCacheAsync downloads at native size, derives the other pictures, then
 * re-encodes to the format's size; it reports failures and answers them with a null file.
 */
#include "imaging/pictures/WinSpotlightPicture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "core/Device/Device.h"
#include "core/Extensions.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Storage/StorageHelper.h"
#include "data/Settings.h"
#include "imaging/helpers/ImagingHelper.h"
#include "imaging/pictures/ServiceAnswer.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/JsonParse.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Core::Helpers::StorageHelper;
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
    // The text is tried as it stands first, because removing backslashes from well-formed JSON
    // would destroy its own escapes. Only when that fails is {\"ad\":{}} turned into {"ad":{}} and
    // parsed again.
    std::optional<Answer::Json> placement = Platform::TryParseJson<Answer::Json>(Platform::JsonText(text.toUtf8()));
    if (!placement) {
        QString unescaped = text;
        unescaped.remove(u'\\');
        placement = Platform::TryParseJson<Answer::Json>(Platform::JsonText(unescaped.toUtf8()));
    }
    // Valid JSON that is an array or a bare value is refused here too, since the look-ups that
    // follow need an object.
    if (!placement || !placement->is_object())
        throw Platform::FormatException(QStringLiteral("The placement item holds no JSON object."));
    return std::move(*placement);
}

// Text without a scheme is refused. For a service item the stricter demand for https follows in
// GetPictureIdentifier.
QUrl AssetAddress(const QString& text) {
    const QUrl address(text, QUrl::TolerantMode);
    if (!address.isValid() || address.isRelative())
        throw Platform::FormatException(QStringLiteral("\"%1\" is not a picture address.").arg(text));
    return address;
}

// 1920 x 1080 gives "_1920x1080"; fractions are cut off, not rounded. A default QSizeF is -1 x -1
// and gives "_-1x-1".
QString SizeText(const QSizeF& size) {
    return QStringLiteral("_%1x%2").arg(qint64(size.width())).arg(qint64(size.height()));
}

} // namespace

WinSpotlightPicture::WinSpotlightPicture(const nlohmann::ordered_json& itemObject, const QSizeF& optimalPictureSize) {
    if (itemObject.is_null() || !itemObject.is_object())
        throw Platform::ArgumentNullException(QStringLiteral("itemObject"));
    // A square display counts as portrait.
    const bool landscape = optimalPictureSize.width() > optimalPictureSize.height();

    // The "item" member is text that itself holds JSON, hence the second parse. The ad and asset
    // references below point into this local, so it has to stay alive to the end of the
    // constructor.
    const Answer::Json placement = ParsePlacement(Answer::RequiredText(itemObject, "item"));
    const Answer::Json& ad = Answer::RequiredObject(placement, "ad");
    const Answer::Json& landscapeAsset = Answer::RequiredObject(ad, "image_fullscreen_001_landscape");
    landscapePictureUri_ = AssetAddress(Answer::RequiredText(landscapeAsset, "u"));
    pictureUri_ = landscapePictureUri_;
    // The portrait asset is required on a landscape display as well, because its id joins
    // pictureIds_ either way.
    const Answer::Json& portraitAsset = Answer::RequiredObject(ad, "image_fullscreen_001_portrait");
    const QUrl portraitUri = AssetAddress(Answer::RequiredText(portraitAsset, "u"));
    // The landscape check is kept apart from the check of the chosen picture, since toast and
    // tiles may need the landscape asset downloaded on a portrait display.
    landscapeCheck_ = ReadAssetCheck(landscapeAsset);
    pictureCheck_ = landscape ? landscapeCheck_ : ReadAssetCheck(portraitAsset);
    if (landscape) {
        // The id of the picture on show comes first: Identifier() takes the first entry, and with
        // it the file names.
        pictureIds_ = {GetPictureIdentifier(landscapePictureUri_), GetPictureIdentifier(portraitUri)};
    } else {
        pictureUri_ = portraitUri;
        pictureIds_ = {GetPictureIdentifier(portraitUri), GetPictureIdentifier(landscapePictureUri_)};
    }

    // Read as seconds below; an item without a numeric period is refused as a whole.
    const double rotation = Answer::RequiredNumber(Answer::RequiredObject(placement, "prm"), "rotationPeriod");

    QString title = QStringLiteral("");
    // Title, credit and link may be missing, but one that is present in another shape still fails
    // the item. "Lake" with the credit "Coast" becomes "Lake (Coast)".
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
        // With this prefix the scheme would not be http or https and WebLinkOrNull would drop the
        // link. A link that is still unusable leaves the picture without one and does not fail the
        // item.
        link.remove(QStringLiteral("microsoft-edge:"), Qt::CaseInsensitive);
        descriptionLink_ = Answer::WebLinkOrNull(link);
    }

    nativePictureSize_ = QSizeF(Answer::ParsePositiveInt(Answer::RequiredText(landscapeAsset, "w"), "w"),
                                Answer::ParsePositiveInt(Answer::RequiredText(landscapeAsset, "h"), "h"));
    // Has to come before CheckNames, because it sets the format_ that FileName() reads.
    SetOptimalPictureSize(optimalPictureSize);

    startDate_ = Platform::Clock::Now();
    // Validity runs from now and ends one second short of the period: a rotation of 3600 ends 3599
    // seconds from now.
    endDate_ = Core::Extensions::SafeAddSeconds(startDate_, rotation - 1);
    hasNotificationHint_ = false;
    // Last, since the names depend on the ids, addresses, sizes and format set above.
    CheckNames();
}

// Reads back the keys Save writes. The format itself is not stored: its size is, and the format is
// looked up again from that.
WinSpotlightPicture::WinSpotlightPicture(const std::optional<CompositeValue>& data) : PictureBase(data) {
    const SettingsValue& ids = RequiredValue(*data, QStringLiteral("PictureIds"));
    // Ids that are not text, or are null text, become the single id "1".
    const QString idText =
        ids.type() == SettingsValueType::String && !ids.toString().isNull() ? ids.toString() : QStringLiteral("1");
    // Empty parts are kept, so they reach the name check in CheckNames instead of vanishing and
    // moving another id to the front.
    pictureIds_ = idText.split(u';', Qt::KeepEmptyParts);
    nativePictureSize_ = RequiredValue(*data, QStringLiteral("NativePictureSize")).toSize();
    format_ = Providers::PictureProviderBase::GetFormat(WinSpotlightPictureProvider::Formats(),
                                                        RequiredValue(*data, QStringLiteral("PictureSize")).toSize());
    const QString pictureText = RequiredValue(*data, QStringLiteral("DefaultPictureUri")).toString();
    pictureUri_ = AssetAddress(pictureText);
    const SettingsValue& landscape = RequiredValue(*data, QStringLiteral("DefaultLandscapePictureUri"));
    // A landscape entry of another type falls back to the picture's own address.
    landscapePictureUri_ =
        AssetAddress(landscape.type() == SettingsValueType::String ? landscape.toString() : pictureText);
    CheckNames();
}

// The id is the path between the host and the last slash. A path /abc/img.jpg gives "abc";
// /a/b/img.jpg captures "a/b", and /assets/img.jpg captures "assets", so both fall back to the
// last segment, "img.jpg". A path with a single segment, such as /img.jpg, does not match and is
// an error.
QString WinSpotlightPicture::GetPictureIdentifier(const QUrl& uri) {
    static const QRegularExpression shape(QStringLiteral("https:\\/\\/.[^\\/]*\\/(.*)\\/.*"));
    const QString text = uri.toString(QUrl::FullyEncoded);
    // Anchored: the address itself must be https, not one that quotes one.
    const QRegularExpressionMatch match =
        shape.match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch() || match.lastCapturedIndex() != 1) {
        Platform::FormatException error(QStringLiteral("Incorrect Windows Spotlight URI"));
        error.GetData().set(QStringLiteral("PictureUri"), text);
        // Reported before the throw, so the address reaches the report whatever the caller does
        // with the exception.
        Core::Telemetry::TrackException(error, Core::Enums::ExceptionCode::WPI006);
        throw error;
    }
    // Decoded before the slash test, so an encoded slash counts as well: a%2Fb becomes a/b and
    // takes the fallback.
    QString value = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
    if (value.contains(u'/') || value.compare(QLatin1String("assets"), Qt::CaseInsensitive) == 0) {
        // The path is decoded before the last slash is sought, so no slash can remain in the
        // fallback value.
        const QString path = uri.path(QUrl::FullyDecoded);
        value = path.mid(path.lastIndexOf(u'/') + 1);
    }
    // The value comes from the service and becomes part of file names, so it is validated before
    // it is handed out.
    ValidateServiceName(value, QStringLiteral("uri"));
    return value;
}

// The result includes the dot. Only the last segment counts, so "a.b/img" has no extension and
// gets ".jpg", as does a name that ends in a dot.
QString WinSpotlightPicture::GetPictureExtension(const QString& path) {
    const QString segment = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = segment.lastIndexOf(u'.');
    if (dot < 0 || dot == segment.size() - 1) return QStringLiteral(".jpg");
    return segment.mid(dot);
}

// Keeps format_ in step with the size. FileName() changes with it, so a file cached for another
// format is no longer found under the new name.
void WinSpotlightPicture::SetOptimalPictureSize(const QSizeF& size) {
    PictureBase::SetOptimalPictureSize(size);
    format_ = Providers::PictureProviderBase::GetFormat(WinSpotlightPictureProvider::Formats(), size);
}

QString WinSpotlightPicture::RootDirectoryPath() const {
    return Data::Settings::GeneralSettingsContainer()->WinSpotlightPicturesRootDirectoryPath();
}

// value(0) gives an empty string for an empty list, where indexing would be invalid.
QString WinSpotlightPicture::Identifier() const { return pictureIds_.value(0); }

// Taken from the path alone, so a query behind the file name does not end up in the extension.
QString WinSpotlightPicture::Extension() const { return GetPictureExtension(pictureUri_.path(QUrl::FullyDecoded)); }

// Id "abc", suffix ".toast" and a .jpg address give "abc.toast.jpg". The whole name is validated
// on each call, so the name getters built on this can throw.
QString WinSpotlightPicture::NamedFile(const QString& suffix) const {
    const QString name = Identifier() + suffix + Extension();
    ValidateServiceName(name, QStringLiteral("uri"));
    return name;
}

// The names are built only for the validation inside NamedFile and then dropped. A bad name thus
// fails the constructor and not a cache refresh halfway through.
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

bool WinSpotlightPicture::IsShownOnTarget(PersonalizationTarget target) const {
    return IsShownOn(target, PictureSourceOption::WindowsSpotlight, PictureSourceOption::OneWindowsSpotlight, false);
}
QString WinSpotlightPicture::TargetFileExtension() const { return Extension(); }

CompositeValue WinSpotlightPicture::Save() const {
    CompositeValue data = PictureBase::Save();
    // Joined with the separator the record constructor splits on, in the same order, so the first
    // id stays the one that names the files.
    data.set(QStringLiteral("PictureIds"), SettingsValue(pictureIds_.join(u';')));
    data.set(QStringLiteral("NativePictureSize"), SettingsValue(nativePictureSize_));
    // Stores the format's size, not the requested optimal size; without a format it is the default
    // -1 x -1.
    data.set(QStringLiteral("PictureSize"), SettingsValue(format_ ? format_->Size() : QSizeF()));
    data.set(QStringLiteral("DefaultPictureUri"), SettingsValue(pictureUri_.toString(QUrl::FullyEncoded)));
    data.set(QStringLiteral("DefaultLandscapePictureUri"),
             SettingsValue(landscapePictureUri_.toString(QUrl::FullyEncoded)));
    return data;
}

std::shared_ptr<Data::Pictures::IPicture> WinSpotlightPicture::Clone() const {
    return std::make_shared<WinSpotlightPicture>(*this);
}

QString WinSpotlightPicture::SharingTitle() const {
    return Core::Resources::LocalizedStrings::Get(QStringLiteral("ShareDailyWinSpotlightImage"));
}

Core::StringProperties WinSpotlightPicture::GetLoggingData() const {
    return LoggingData(QStringLiteral("DescriptionLink"), pictureUri_);
}

// Unusable text in either member leaves that part of the check unset, while a member that is not
// text at all is refused by RequiredText.
WinSpotlightPicture::AssetCheck WinSpotlightPicture::ReadAssetCheck(const nlohmann::ordered_json& asset) {
    AssetCheck check;
    if (Answer::HasMember(asset, "sha256")) {
        const QByteArray text = Answer::RequiredText(asset, "sha256").trimmed().toLatin1();
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
        QByteArray digest;
        // Hex has to be tried first: 64 hex digits are also valid base64, but would decode to 48
        // bytes and be dropped by the size test below.
        if (hex.match(QString::fromLatin1(text)).hasMatch()) {
            digest = QByteArray::fromHex(text);
        } else {
            // Aborting on errors means text with foreign characters gives no digest, instead of
            // one decoded from what is left.
            auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
            if (decoded) digest = *decoded;
        }
        // A value that is no SHA-256 digest cannot be checked against.
        if (digest.size() == 32) check.Sha256 = digest;
    }
    if (Answer::HasMember(asset, "fileSize")) {
        bool ok = false;
        const qint64 size = Answer::RequiredText(asset, "fileSize").trimmed().toLongLong(&ok);
        // Zero, negative or non-numeric text leaves the size unset.
        if (ok && size > 0) check.FileSize = size;
    }
    return check;
}

// An empty check is returned when there is neither digest nor size to compare. Otherwise the
// lambda holds its own copy of the values, so it does not depend on the picture when it runs.
PictureBase::DownloadCheck WinSpotlightPicture::Checked(const AssetCheck& asset) {
    if (asset.Sha256.isEmpty() && asset.FileSize < 0) return {};
    return [asset](const QString& path, int, int) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Platform::IOException(QStringLiteral("'%1' cannot be read: %2").arg(path, file.errorString()));
        // The size is compared before the digest because it needs no reading of the content. A
        // mismatch is an HttpDownloadException, the type InitializeLocalCacheAsync reports under a
        // code of its own.
        if (asset.FileSize >= 0 && file.size() != asset.FileSize)
            throw Core::Exceptions::HttpDownloadException(
                QStringLiteral("The picture has %1 bytes instead of %2.").arg(file.size()).arg(asset.FileSize));
        // Only a size was given, so the content is not hashed.
        if (asset.Sha256.isEmpty()) return;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!hash.addData(&file))
            throw Platform::IOException(QStringLiteral("'%1' cannot be read: %2").arg(path, file.errorString()));
        if (hash.result() != asset.Sha256)
            throw Core::Exceptions::HttpDownloadException(
                QStringLiteral("The picture does not match the checksum of the answer."));
    };
}

// Gives the cached file, or null when there is no folder, when the file is missing without a
// network, when deriving answers false, or on a failure. The caller sees no exception from the
// download and re-encode steps: they are caught, reported and turned into null.
QCoro::Task<StorageFilePtr> WinSpotlightPicture::InitializeLocalCacheAsync(StorageFolderPtr folder, bool force,
                                                                           bool throwByDisplaySizeChange,
                                                                           bool throwByOverlayChange) {
    using Core::Exceptions::HttpDownloadException;
    if (!folder) folder = WinSpotlightPictureProvider::StorageFolder();
    if (!folder) co_return StorageFilePtr();
    // Held for the whole refresh, whoever lets the picture go meanwhile.
    const auto keep = weak_from_this().lock();

    StorageFilePtr file;
    StorageFilePtr result;
    // Failures are stored and handled below the try block, because co_await is not allowed inside
    // a catch handler.
    std::exception_ptr failure;
    bool downloadFailure = false;
    bool deferred = false;
    try {
        // The look-up uses the name at the format's size, so a leftover file at native size does
        // not count as cached.
        auto lookup = StorageHelper::TryGetFileAsync(folder, FileName());
        file = co_await std::move(lookup);
        const bool existed = bool(file);
        if (!existed && !Core::Device::IsNetworkAvailable(Core::Enums::NetworkConstraint::Default))
            co_return StorageFilePtr();
        const QSizeF formatSize = format_ ? format_->Size() : QSizeF();
        // With equal sizes the native and final names are the same, so the download already is the
        // final file and no re-encode follows.
        const bool sameSize =
            nativePictureSize_.width() == formatSize.width() && nativePictureSize_.height() == formatSize.height();
        // Without force a cached file is reused, and the steps below only add to it.
        const bool download = !existed || force;

        if (download) {
            // Checked whole before it takes the native name; a present final
            // file stays untouched until its replacement is made.
            auto fetch = DownloadPictureFileAsync(folder, pictureUri_, FileNameOfNativePicture(), false, 3,
                                                  Checked(pictureCheck_));
            file = co_await std::move(fetch);
        }
        Platform::Storage::CachedFileManager::DeferUpdates(*file);
        // Set only after DeferUpdates returned, so a failure before it does not complete a
        // deferral that never began.
        deferred = true;

        auto derive =
            InitializeDerivedLocalCacheAsync(folder, file, force, throwByDisplaySizeChange, throwByOverlayChange);
        const bool ok = co_await std::move(derive);
        // When deriving answers false, result stays null and null is returned without a report.
        if (ok) {
            auto notifications = InitializeToastAndTilesNotificationsLocalCacheAsync(folder, file, force);
            co_await std::move(notifications);

            result = file;
            // A native 1920 x 1080 with a format of 1366 x 768 is downloaded as "..._1920x1080"
            // and re-encoded to "..._1366x768". A reused file already has the final size and is
            // skipped.
            if (download && !sameSize) {
                // The picture is kept at its format's size; a failed
                // re-encode is a failure, and the native file stays.
                const QString finalPath = QDir(folder->Path()).filePath(FileName());
                auto optimize =
                    Helpers::ImagingHelper::CopyLocalAndOptimizePictureSizeAsync(file->Path(), finalPath, formatSize);
                const bool optimized = co_await std::move(optimize);
                auto finalLookup = StorageHelper::TryGetFileAsync(folder, FileName());
                const StorageFilePtr finalFile = co_await std::move(finalLookup);
                if (!optimized || !finalFile)
                    throw Platform::InvalidOperationException(
                        QStringLiteral("The picture could not be brought to %1 x %2.")
                            .arg(formatSize.width())
                            .arg(formatSize.height()));
                result = finalFile;
            }
        }
    } catch (const HttpDownloadException&) {
        failure = std::current_exception();
        downloadFailure = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after a failure too, so the deferral begun above is ended on both paths.
    if (file && deferred) {
        auto complete = CompleteDeferredUpdatesAsync(file, failure);
        co_await std::move(complete);
    }
    if (failure) {
        auto properties = GetLoggingData();
        if (downloadFailure) {
            Core::Telemetry::TrackException(failure, Core::Enums::ExceptionCode::WPI003, QString(), &properties);
        } else {
            // Rethrown only to reach the exception object: a Platform::Exception gets the file's
            // path added before the report, others are reported as they are.
            try {
                std::rethrow_exception(failure);
            } catch (Platform::Exception& e) {
                if (file) e.GetData().set(QStringLiteral("AssociatedFile"), file->Path());
            } catch (...) {}
            Core::Telemetry::TrackException(failure, Core::Enums::ExceptionCode::WPI002, QString(), &properties);
        }
        co_return StorageFilePtr();
    }
    // The pointers differ only after a re-encode. When they are equal, file is the very picture
    // being returned and must not be deleted.
    if (result && result != file) {
        // The native file has served its purpose once the final file exists.
        auto remove =
            StorageHelper::TryDeleteItemAsync(file, Platform::Storage::StorageDeleteOption::PermanentDelete, true);
        co_await std::move(remove);
    }
    co_return result;
}

// Catches and reports its failures itself, so a toast or tile that cannot be made does not discard
// the main picture.
QCoro::Task<> WinSpotlightPicture::InitializeToastAndTilesNotificationsLocalCacheAsync(StorageFolderPtr folder,
                                                                                       StorageFilePtr source,
                                                                                       bool force) {
    std::exception_ptr failure;
    try {
        auto find = FindNotificationPicturesAsync(folder);
        const NotificationPictures present = co_await std::move(find);

        auto* settings = Data::Settings::WinSpotlightSettingsContainer();
        // A toast is made only when the alert setting is on, and then only if it is missing or
        // force is set. The tiles follow their own setting.
        const bool needToast = settings->IsThrowAlertWhenNewImageAvailableEnabled() && (!present.Toast || force);
        const bool needTiles =
            settings->IsAppTileUseDailyImage() && (!present.TileWide || !present.TileSquare || force);
        // Leaves before the download, so nothing is fetched when no picture is needed.
        if (!needToast && !needTiles) co_return;

        // The source already is the landscape asset at its native size.
        const bool reuse = FileNameOfNativePicture() == FileNameOfLandscapeNativePicture();
        QString landscape = source->Path();
        // Declared outside the block below, so the download object outlives the calls that read
        // its path.
        std::shared_ptr<TemporaryDownload> temporary;
        if (!reuse) {
            auto download =
                DownloadTemporaryPictureAsync(folder, landscapePictureUri_, false, 3, Checked(landscapeCheck_));
            temporary = co_await std::move(download);
            landscape = temporary->Path();
        }
        NotificationPictures wanted;
        wanted.Toast = needToast;
        // Decided per tile: with just the wide one missing and no force, the square one is left as
        // it is.
        wanted.TileSquare = needTiles && (!present.TileSquare || force);
        wanted.TileWide = needTiles && (!present.TileWide || force);
        auto make = MakeNotificationPicturesAsync(folder, landscape, wanted);
        co_await std::move(make);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        ReportCacheFailure(failure, Core::Enums::ExceptionCode::WPI005, Core::Enums::ExceptionCode::WPI004,
                           GetLoggingData());
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
