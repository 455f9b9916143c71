/*
 * Keeps each tile's queue switch and notifications in a JSON file of its own, and derives the
 * launcher paths of secondary tiles. Every change goes through Modify, which takes the tile's lock
 * file, loads the tile, applies a callback and saves the result. Read loads the same file without
 * the lock and changes nothing on disk. Expired notifications are filtered out while loading, so
 * they leave the file at the next change and need no clean-up of their own.
 */
#include "platform/Notifications/TileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Notifications/NotificationSwitch.h"
#include "platform/Paths.h"
#include "platform/Storage/AtomicFile.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

namespace {
// The prefix keeps the two kinds of tile apart: a secondary tile with the id "App" is stored in
// "Secondary.App.json", not in the application tile's "App.json". The id becomes part of a file
// name unchecked here; the TileUpdater constructor has already refused separators.
QString StorePath(const QString& tileId) {
    QString name = tileId.isEmpty() ? QStringLiteral("App") : QStringLiteral("Secondary.") + tileId;
    return Paths::LocalFolder() + QStringLiteral("/Tiles/") + name + QStringLiteral(".json");
}

// The moment of expiry itself counts as expired. A missing or invalid time means the notification
// does not expire.
bool Expired(const StoredTileNotification& n, const QDateTime& now) {
    return n.ExpirationTime && n.ExpirationTime->isValid() && *n.ExpirationTime <= now;
}

// nullopt when the file is there but cannot be read as a tile.
std::optional<StoredTile> Load(const QString& path) {
    StoredTile tile;
    QFile file(path);
    // A missing file is an ordinary empty tile, unlike nullopt, which makes Modify set the file
    // aside.
    if (!file.exists()) return tile;
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    QJsonObject root = doc.object();
    tile.QueueEnabled = root.value(QStringLiteral("queue")).toBool();
    // Taken once, so that all entries are judged against the same moment.
    const QDateTime now = Clock::UtcNow();
    for (const QJsonValue& v : root.value(QStringLiteral("notifications")).toArray()) {
        QJsonObject o = v.toObject();
        StoredTileNotification n{o.value(QStringLiteral("xml")).toString(), o.value(QStringLiteral("tag")).toString(),
                                 std::nullopt};
        // Save writes null for "no expiry", which is not a string and leaves the time unset. A
        // string that is no date gives an invalid time, which Expired treats as no expiry.
        if (o.value(QStringLiteral("expires")).isString())
            n.ExpirationTime = QDateTime::fromString(o.value(QStringLiteral("expires")).toString(), Qt::ISODateWithMs);
        if (!Expired(n, now)) tile.Notifications.push_back(std::move(n));
    }
    return tile;
}

void Save(const QString& path, const StoredTile& tile) {
    QJsonArray notifications;
    for (const auto& n : tile.Notifications) {
        QJsonObject o{{QStringLiteral("xml"), n.Xml}, {QStringLiteral("tag"), n.Tag}};
        // Converted to UTC so that the stored text means the same moment whatever time zone the
        // reading process runs in.
        o.insert(QStringLiteral("expires"), n.ExpirationTime
                                                ? QJsonValue(n.ExpirationTime->toUTC().toString(Qt::ISODateWithMs))
                                                : QJsonValue(QJsonValue::Null));
        notifications.append(o);
    }
    QJsonObject root{{QStringLiteral("queue"), tile.QueueEnabled}, {QStringLiteral("notifications"), notifications}};
    Storage::WriteFileAtomically(path, QJsonDocument(root).toJson(QJsonDocument::Compact));
}

// Runs one read-change-write of a tile under its lock. A file that cannot be
// read is kept aside as ".broken" and the tile starts empty.
template <typename Change>
void Modify(const QString& tileId, Change change) {
    const QString path = StorePath(tileId);
    // The folder has to exist before the lock is taken, because the lock file is created inside
    // it.
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw IOException(QStringLiteral("The tile store folder cannot be created: %1").arg(QFileInfo(path).path()));
    // Held until the function returns or throws, so loading, changing and saving form one step for
    // other processes that use Modify. Waiting for it blocks the caller for up to ten seconds.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(10000)) throw IOException(QStringLiteral("The tile store '%1' is busy.").arg(path));
    std::optional<StoredTile> tile = Load(path);
    if (!tile) {
        // QFile::rename does not overwrite, so an earlier ".broken" file has to go first; one such
        // copy is kept per tile. If the rename fails, the exception leaves the unreadable file in
        // place instead of saving over it.
        QFile::remove(path + QStringLiteral(".broken"));
        if (!QFile::rename(path, path + QStringLiteral(".broken")))
            throw IOException(QStringLiteral("The tile store '%1' is unreadable and cannot be set aside.").arg(path));
        tile.emplace();
    }
    change(*tile);
    Save(path, *tile);
}
} // namespace

TileUpdater::TileUpdater(const QString& tileId) : tileId_(tileId) {
    if (!tileId_.isEmpty() && !SecondaryTiles::IsValidId(tileId_))
        throw ArgumentException(QStringLiteral("'%1' is not a valid tile id.").arg(tileId_), QStringLiteral("tileId"));
}

NotificationSetting TileUpdater::Setting() const {
    return NotificationSwitch::IsOffForApplication() ? NotificationSetting::DisabledForApplication
                                                     : NotificationSetting::Enabled;
}

// Switching the queue off does not shorten the stored list; the next Update does that.
void TileUpdater::EnableNotificationQueue(bool enable) {
    Modify(tileId_, [enable](StoredTile& tile) { tile.QueueEnabled = enable; });
}

void TileUpdater::Update(const TileNotification& notification) {
    StoredTileNotification entry{notification.Content.GetXml(), notification.Tag, notification.ExpirationTime};
    // A notification that has already expired changes nothing: what the tile held before stays,
    // even with the queue off.
    if (Expired(entry, Clock::UtcNow())) return;
    Modify(tileId_, [&entry](StoredTile& tile) {
        auto& list = tile.Notifications;
        if (!tile.QueueEnabled) {
            list.clear();
        } else if (!entry.Tag.isEmpty()) {
            // Removing and then appending moves a replaced tag to the newest place: a, b, c
            // updated with a new b becomes a, c, b. Untagged entries do not replace one another.
            std::erase_if(list, [&](const StoredTileNotification& n) { return n.Tag == entry.Tag; });
        }
        // Appended first and trimmed afterwards, so a sixth entry pushes out the oldest of five.
        list.push_back(entry);
        while (list.size() > MaxQueued) list.erase(list.begin());
    });
}

void TileUpdater::Clear() {
    Modify(tileId_, [](StoredTile& tile) { tile.Notifications.clear(); });
}

// An unreadable file reads as an empty tile here and stays where it is until the next change.
StoredTile TileUpdater::Read() const { return Load(StorePath(tileId_)).value_or(StoredTile{}); }

bool SecondaryTiles::IsValidId(const QString& tileId) {
    // The anchors make the whole id match; without them "a/b" would pass on the strength of its
    // first letter.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._]{1,64}")));
    return pattern.match(tileId).hasMatch();
}

bool SecondaryTiles::Exists(const QString& tileId) { return QFileInfo::exists(LauncherPath(tileId)); }

QString SecondaryTiles::LauncherPath(const QString& tileId) {
    // Checked before the path is built, because the id becomes part of a file name; Exists gets
    // its check from here too.
    if (!IsValidId(tileId))
        throw ArgumentException(QStringLiteral("'%1' is not a valid tile id.").arg(tileId), QStringLiteral("tileId"));
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications/") +
           QString::fromLatin1(ApplicationId) + QLatin1Char('.') + tileId + QStringLiteral(".desktop");
}

} // namespace Quorvel::BrightmereApp::Platform::Notifications
