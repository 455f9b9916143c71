/*
 * Gives the picture kinds their common ground: reading and writing the stored record, judging
 * expiry, building the shown texts, and naming the files and addresses of a picture. The
 * constructor takes back the base keys that Save writes, while StoredPictureType reads the kind on
 * its own. The names come in layers: a kind's virtual FileName or PreviewFileName goes through
 * TargetFileName, which adds the target's present settings, and LocalFolderUri turns a name into
 * an address. The fitted names are computed at each call and not kept, so they follow the
 * settings. The one state shared by all pictures is the provider factory, which is read and
 * replaced under a lock.
 */
#include "imaging/pictures/PictureBase.h"

#include <QFileInfo>
#include <QLocale>
#include <mutex>

#include "core/Storage/ItemName.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Settings.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Paths.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures {

using Data::Enums::PersonalizationTarget;
using Data::Pictures::PictureFitOption;
using Data::Pictures::PictureType;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::SettingsValueType;

namespace {

// IsExpired accepts a validity of exactly this length, 172,800,000 ms, and refuses one a
// millisecond longer.
constexpr qint64 TwoDaysMs = 2LL * 24 * 60 * 60 * 1000;
// The longest name a service may give a picture file, in UTF-8 bytes; file
// systems take 255, and the derived names add up to about forty.
constexpr qsizetype MaxServiceNameBytes = 160;

// Held for both reading and replacing the factory, since a std::function must not be copied while
// another thread assigns to it.
std::mutex g_providerFactoryLock;
// The static inside the function is built at the first call, so start-up code may install a
// factory whatever the order in which globals are initialised. It starts empty, which MakeProvider
// tests for.
PictureBase::ProviderFactory& ProviderFactoryValue() {
    static PictureBase::ProviderFactory factory;
    return factory;
}

// The reference points into the record, so it must not outlive `data` or the entry itself.
const SettingsValue& Required(const CompositeValue& data, const QString& key) {
    auto it = data.find(key);
    if (it == data.end())
        throw Platform::KeyNotFoundException(QStringLiteral("The stored picture record has no \"%1\" value.").arg(key));
    return it->second;
}

// A value that is not text reads as none.
QString TextOrNull(const SettingsValue& value) {
    return value.type() == SettingsValueType::String ? value.toString() : QString();
}

// An optional address: absent or not text gives none; text that is no
// absolute address is a broken record.
QUrl OptionalUrl(const CompositeValue& data, const QString& key) {
    auto it = data.find(key);
    if (it == data.end() || it->second.type() != SettingsValueType::String) return {};
    const QString text = it->second.toString();
    const QUrl url(text, QUrl::TolerantMode);
    // A text such as "pictures/a.jpg" has no scheme, counts as relative and is refused here
    // instead of travelling on as an address.
    if (!url.isValid() || url.isRelative())
        throw Platform::FormatException(
            QStringLiteral("The stored picture record's \"%1\" is not an absolute address: %2").arg(key, text));
    return url;
}

// Null and empty texts stay apart in the record: null is written as a none value, which TextOrNull
// reads back as null, while an empty text is written as text.
SettingsValue TextValue(const QString& text) { return text.isNull() ? SettingsValue() : SettingsValue(text); }

// An empty address becomes a none value, which OptionalUrl reads back as an empty address. The
// full encoding keeps spaces and non-ASCII characters in a form that parses back to the same
// address.
SettingsValue UrlValue(const QUrl& url) {
    return url.isEmpty() ? SettingsValue() : SettingsValue(url.toString(QUrl::FullyEncoded));
}

// Numbers as the current culture writes them, without group separators
// (1920, not 1,920).
QString NumberText(double value) {
    // A local copy of the default locale, so the option set on it changes no other number
    // formatting. The shortest form writes 1920.0 as 1920 and keeps a fraction only where there is
    // one.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

// A file of the picture's own folder; the name is made (and fails) first.
QUrl InOwnFolder(const PictureBase& picture, const QString& fileName) {
    return PictureBase::LocalFolderUri(picture.RootDirectoryPath(), fileName);
}

bool IsEndPunctuation(QChar c) { return c == u'.' || c == u':' || c == u',' || c == u';' || c == u'!' || c == u'?'; }

} // namespace

PictureBase::PictureBase(const std::optional<CompositeValue>& data) {
    if (!data) throw Platform::ArgumentNullException(QStringLiteral("data"));
    // The kinds choose their format from their own stored size right after,
    // so the plain field is enough here.
    optimalPictureSize_ = Required(*data, QStringLiteral("OptimalPictureSize")).toSize();
    // Title and Description must be present as keys, though their values may be none, because Save
    // writes both keys even for null texts. The two addresses below may be missing altogether.
    title_ = TextOrNull(Required(*data, QStringLiteral("Title")));
    description_ = TextOrNull(Required(*data, QStringLiteral("Description")));
    descriptionLink_ = OptionalUrl(*data, QStringLiteral("DescriptionLink"));
    startDate_ = Required(*data, QStringLiteral("StartDate")).toDateTime();
    endDate_ = Required(*data, QStringLiteral("EndDate")).toDateTime();
    hasNotificationHint_ = Required(*data, QStringLiteral("HasNotificationHint")).toBool();
    localFilePath_ = OptionalUrl(*data, QStringLiteral("LocalFilePath"));
}

PictureType PictureBase::StoredPictureType(const CompositeValue& data) {
    auto it = data.find(QStringLiteral("PictureType"));
    if (it == data.end() || it->second.isNone())
        throw Platform::ArgumentNullException(QStringLiteral("data"),
                                              QStringLiteral("The stored picture record names no picture type."));
    const std::int32_t value = it->second.toInt32();
    // A range test, not a list: it relies on the kinds being numbered without gaps between Bing
    // and Local, and a kind added outside these ends is refused until the bounds move.
    if (value < int(Data::Pictures::PictureType::Bing) || value > int(Data::Pictures::PictureType::Local))
        throw Platform::ArgumentOutOfRangeException(
            QStringLiteral("data"), QStringLiteral("The stored picture type %1 is not known.").arg(value));
    return static_cast<Data::Pictures::PictureType>(value);
}

// Both parts are checked before they are joined, so the address keeps to the shape folder/name
// below the local folder, and a failure names the part that caused it.
QUrl PictureBase::LocalFolderUri(const QString& rootDirectory, const QString& fileName) {
    Core::Storage::ValidateItemName(rootDirectory, QStringLiteral("rootDirectory"));
    Core::Storage::ValidateItemName(fileName, QStringLiteral("fileName"));
    return QUrl::fromLocalFile(Platform::Paths::LocalFolder() + u'/' + rootDirectory + u'/' + fileName);
}

// True also for a picture whose time has not begun and for one valid too long. One that started 10
// hours ago and ends in 62 hours spans 72 hours, so it counts as expired although now lies inside
// its dates. An end equal to now is still valid. The clock is read once, so both comparisons use
// the same moment.
bool PictureBase::IsExpired() const {
    const QDateTime now = Platform::Clock::Now();
    if (startDate_ > now) return true;
    if (now.msecsTo(endDate_) < 0) return true;
    return startDate_.msecsTo(endDate_) > TwoDaysMs;
}

QString PictureBase::FormattedDescription() const {
    QString title = title_.isNull() ? QString() : title_.trimmed();
    // A Bing title that says only "Info", in any letter case, is dropped, so the description
    // stands alone.
    if (PictureType() == Data::Pictures::PictureType::Bing &&
        title.compare(QLatin1String("Info"), Qt::CaseInsensitive) == 0)
        title = QString();
    const QString description = description_.isNull() ? QString() : description_.trimmed();

    if (title.isEmpty()) return description;
    if (description.isEmpty()) return title;
    // The title is known not to be empty here, which back() needs. "Sunset" and "Over the bay"
    // give "Sunset. Over the bay", while "Where?" keeps its own mark and gets no full stop.
    if (!IsEndPunctuation(title.back())) title += u'.';
    return title + u' ' + description;
}

QString PictureBase::Resolution() const {
    // A local picture's Format throws, and that failure passes through here and through
    // FormattedResolution. A missing format or an empty size gives an empty text, not a null one.
    const auto format = Format();
    if (!format) return QStringLiteral("");
    const QSizeF size = format->Size();
    if ((size.width() == 0 && size.height() == 0) || Data::Pictures::PictureFormat::IsEmptySize(size))
        return QStringLiteral("");
    return QStringLiteral("%1 x %2").arg(NumberText(size.width()), NumberText(size.height()));
}

QString PictureBase::FormattedResolution() const {
    const auto format = Format();
    if (!format) return QStringLiteral("");
    const QSizeF size = format->Size();
    if ((size.width() == 0 && size.height() == 0) || Data::Pictures::PictureFormat::IsEmptySize(size))
        return QStringLiteral("");
    const double w = size.width();
    const double h = size.height();
    // The largest bound is tested first, and either side may reach it, so portrait pictures rank
    // like landscape ones: 1080 x 1920 and 2560 x 1440 both give "1080p". A 1024 x 768 picture
    // reaches no bound and is shown by its numbers.
    if (w >= 3840 || h >= 3840) return QStringLiteral("UHD");
    if (w >= 1920 || h >= 1920) return QStringLiteral("1080p");
    if (w >= 1280 || h >= 1280) return QStringLiteral("720p");
    return Resolution();
}

QUrl PictureBase::BackgroundPreviewUri() const {
    // The name is null when the target does not show this picture, and the answer is then an empty
    // address. Without the test the null name would go on to the name check in LocalFolderUri.
    const QString name = PreviewBackgroundFileName();
    return name.isEmpty() ? QUrl() : InOwnFolder(*this, name);
}

QUrl PictureBase::LockscreenPreviewUri() const {
    const QString name = PreviewLockscreenFileName();
    return name.isEmpty() ? QUrl() : InOwnFolder(*this, name);
}

QUrl PictureBase::PreviewUri() const { return InOwnFolder(*this, PreviewFileName()); }
QUrl PictureBase::TileSquarePreviewUri() const { return InOwnFolder(*this, TileSquarePreviewFileName()); }
QUrl PictureBase::TileWidePreviewUri() const { return InOwnFolder(*this, TileWidePreviewFileName()); }
QUrl PictureBase::ToastPreviewUri() const { return InOwnFolder(*this, ToastPreviewFileName()); }

bool PictureBase::IsShownOnTarget(PersonalizationTarget) const { return false; }
bool PictureBase::HasBackgroundPicture() const { return IsShownOnTarget(PersonalizationTarget::Background); }
bool PictureBase::HasLockscreenPicture() const { return IsShownOnTarget(PersonalizationTarget::Lockscreen); }

// The name depends on settings that can change between two calls, so code that makes a file and
// then opens it should ask once and keep the answer.
QString PictureBase::BackgroundFileName() const {
    return HasBackgroundPicture() ? TargetFileName(PersonalizationTarget::Background, FileName(), TargetFileExtension())
                                  : QString();
}
QString PictureBase::LockscreenFileName() const {
    return HasLockscreenPicture() ? TargetFileName(PersonalizationTarget::Lockscreen, FileName(), TargetFileExtension())
                                  : QString();
}
QString PictureBase::PreviewBackgroundFileName() const {
    return HasBackgroundPicture()
               ? TargetFileName(PersonalizationTarget::Background, PreviewFileName(), TargetFileExtension())
               : QString();
}
QString PictureBase::PreviewLockscreenFileName() const {
    return HasLockscreenPicture()
               ? TargetFileName(PersonalizationTarget::Lockscreen, PreviewFileName(), TargetFileExtension())
               : QString();
}

QString PictureBase::LocalFileName() const {
    // A file address is turned into a local path first; of any other address only the path counts,
    // so a query does not end up in the name.
    if (localFilePath_.isEmpty()) return QString();
    const QString path = localFilePath_.isLocalFile() ? localFilePath_.toLocalFile() : localFilePath_.path();
    return QFileInfo(path).fileName();
}

// The keys must stay the same as those the constructor and StoredPictureType read. The size comes
// from the virtual getter, so a kind that overrides it stores its own answer and not the plain
// field.
CompositeValue PictureBase::Save() const {
    CompositeValue data;
    data.set(QStringLiteral("OptimalPictureSize"), SettingsValue(OptimalPictureSize()));
    data.set(QStringLiteral("PictureType"), SettingsValue(std::int32_t(PictureType())));
    data.set(QStringLiteral("Title"), TextValue(title_));
    data.set(QStringLiteral("Description"), TextValue(description_));
    data.set(QStringLiteral("DescriptionLink"), UrlValue(descriptionLink_));
    data.set(QStringLiteral("StartDate"), SettingsValue(startDate_));
    data.set(QStringLiteral("EndDate"), SettingsValue(endDate_));
    data.set(QStringLiteral("HasNotificationHint"), SettingsValue(hasNotificationHint_));
    data.set(QStringLiteral("LocalFilePath"), UrlValue(localFilePath_));
    return data;
}

QCoro::Task<std::shared_ptr<Platform::Storage::StorageFile>>
PictureBase::InitializeLocalCacheAsync(std::shared_ptr<Core::Storage::IFile>, bool) {
    // Not a coroutine: the failure is raised at the call.
    throw Platform::NotSupportedException(QStringLiteral("Only a local picture is prepared from a user's file."));
}

// For Background and Lockscreen the result is null when that target does not show the picture;
// there is no falling back to the plain preview.
QString PictureBase::GetPreviewPictureFileName(PersonalizationTarget target) const {
    switch (target) {
    case PersonalizationTarget::Background: return PreviewBackgroundFileName();
    case PersonalizationTarget::Lockscreen: return PreviewLockscreenFileName();
    case PersonalizationTarget::None: return PreviewFileName();
    }
    throw Platform::ArgumentOutOfRangeException(
        QStringLiteral("target"), QStringLiteral("Target '%1' is not supported for preview picture.").arg(int(target)));
}

// With N as the number of the fit, "sea.jpg" for the background gives "sea.N.b.jpg" with an
// overlay. Without one it gives "sea.N.jpg" for either target, so two targets with the same fit
// and band colour share one file.
QString PictureBase::FormatTargetFileName(const QString& sourceName, PersonalizationTarget target, PictureFitOption fit,
                                          bool hasOverlay, const QString& defaultExtension,
                                          const std::optional<QColor>& fillColor) {
    if (sourceName.isEmpty()) return QString();
    Core::Storage::ValidateItemName(sourceName, QStringLiteral("sourceName"));

    // The last dot divides the name, so "a.b.jpg" has the stem "a.b". Both "photo" and "photo."
    // give the stem "photo" and take the default extension, or none when that is empty too.
    const qsizetype dot = sourceName.lastIndexOf(u'.');
    const QString stem = dot < 0 ? sourceName : sourceName.left(dot);
    QString extension = dot < 0 || dot == sourceName.size() - 1 ? QString() : sourceName.mid(dot);
    if (extension.isEmpty()) extension = defaultExtension;

    QString marker;
    // The target is checked even when no overlay is wanted and the marker goes unused, so None
    // fails in both cases.
    switch (target) {
    case PersonalizationTarget::Background: marker = QStringLiteral(".b"); break;
    case PersonalizationTarget::Lockscreen: marker = QStringLiteral(".l"); break;
    default:
        throw Platform::ArgumentOutOfRangeException(QStringLiteral("target"),
                                                    QStringLiteral("Target '%1' has no fitted file.").arg(int(target)));
    }
    // The number of the enum value becomes part of names on disk; renumbering the fit options
    // would make existing files stand for another fit.
    QString shape = u'.' + QString::number(int(fit));
    // Only these fits leave bands, so for the others the colour is ignored and a new colour makes
    // no new file. The comparison and the name both leave out transparency: #1A2B3C adds
    // ".1a2b3c".
    const bool pads = fit == PictureFitOption::Fit || fit == PictureFitOption::Center;
    // Black, the default band colour, keeps the plain name.
    if (pads && fillColor && fillColor->rgb() != QColor(Qt::black).rgb())
        shape += u'.' + fillColor->name(QColor::HexRgb).mid(1);
    return hasOverlay ? stem + shape + marker + extension : stem + shape + extension;
}

Data::Containers::ITargetSettingsContainer* PictureBase::TargetSettings(PersonalizationTarget target) {
    switch (target) {
    case PersonalizationTarget::Background: return Data::Settings::BackgroundSettingsContainer();
    case PersonalizationTarget::Lockscreen: return Data::Settings::LockscreenSettingsContainer();
    default: break;
    }
    throw Platform::ArgumentOutOfRangeException(QStringLiteral("target"),
                                                QStringLiteral("Target '%1' has no fitted file.").arg(int(target)));
}

QString PictureBase::TargetFileName(PersonalizationTarget target, const QString& sourceName,
                                    const QString& defaultExtension) {
    // Runs before the source name is looked at, so an unsupported target fails even with an empty
    // name, for which FormatTargetFileName alone would give null.
    auto* settings = TargetSettings(target);
    return FormatTargetFileName(sourceName, target, settings->PictureFitOption(), settings->HasOverlayDescription(),
                                defaultExtension, settings->FillColor());
}

// The limit counts UTF-8 bytes, not characters: 160 plain letters pass, but 81 letters of two
// bytes each make 162 and are refused.
void PictureBase::ValidateServiceName(const QString& name, const QString& paramName) {
    Core::Storage::ValidateItemName(name, paramName);
    // Room is left for the markers the derived names add.
    if (name.toUtf8().size() > MaxServiceNameBytes)
        throw Platform::ArgumentException(
            QStringLiteral("\"%1\" is too long for a picture file name.").arg(name.left(40) + QStringLiteral("…")),
            paramName);
}

const SettingsValue& PictureBase::RequiredValue(const CompositeValue& data, const QString& key) {
    return Required(data, key);
}

std::shared_ptr<Data::Pictures::IPictureProvider> PictureBase::Provider() const {
    return MakeProvider(PictureType(), PersonalizationTarget::None);
}

// Affects only providers made afterwards. Installing an empty factory brings back the state in
// which MakeProvider throws.
void PictureBase::SetProviderFactory(ProviderFactory factory) {
    std::lock_guard lock(g_providerFactoryLock);
    ProviderFactoryValue() = std::move(factory);
}

std::shared_ptr<Data::Pictures::IPictureProvider> PictureBase::MakeProvider(Data::Pictures::PictureType type,
                                                                            PersonalizationTarget target) {
    ProviderFactory factory;
    {
        // The factory is copied under the lock and called after it is released. Called inside, a
        // factory that itself came back to MakeProvider or SetProviderFactory would lock the same
        // non-recursive mutex twice.
        std::lock_guard lock(g_providerFactoryLock);
        factory = ProviderFactoryValue();
    }
    // Two different outcomes: no installed factory is an exception, while a factory that returns
    // nothing gives the caller a null handle to test for.
    if (!factory) throw Platform::NotImplementedException(QStringLiteral("No picture provider is installed."));
    std::shared_ptr<Data::Pictures::IPictureProvider> provider = factory(type, target);
    if (!provider) return nullptr;
    // The caller's handle gives the provider's named lock back when it goes.
    Data::Pictures::IPictureProvider* raw = provider.get();
    // The new handle has its own count, and its deleter calls Dispose instead of delete. The
    // captured `provider` keeps the object alive until Dispose has run and then gives up its
    // share; without that capture, `raw` would dangle as soon as this method returned.
    return std::shared_ptr<Data::Pictures::IPictureProvider>(
        raw, [provider](Data::Pictures::IPictureProvider* p) { p->Dispose(); });
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures
