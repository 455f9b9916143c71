#include "platform/TaskHost/RegistrationStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/TaskHost/StateFile.h"
#include "platform/Tasks/TaskHostProtocol.h"

Q_LOGGING_CATEGORY(lcTaskHostStore, "brightmere.platform.taskhost.store")

namespace Quorvel::BrightmereApp::Platform::TaskHost {

RegistrationStore::RegistrationStore(QString path) : path_(std::move(path)) {}

QString RegistrationStore::DefaultPath() {
    return Paths::LocalFolder() + QStringLiteral("/taskhost/registrations.json");
}

HostRegistration* RegistrationStore::Find(const QString& id) {
    for (auto& r : registrations_)
        if (r.Registration.TaskId == id) return &r;
    return nullptr;
}

namespace {
// Far above what MaxRegistrations of them take; anything larger is not ours.
constexpr qint64 kLargestStore = 4 * 1024 * 1024;

bool Flag(const QJsonObject& root, const QString& key, bool fallback, QStringList& dropped) {
    const QJsonValue v = root.value(key);
    if (v.isUndefined()) return fallback;
    if (v.isBool()) return v.toBool();
    dropped << QStringLiteral("%1 is not true or false").arg(key);
    return fallback;
}
} // namespace

QString RegistrationStore::KeepAside(bool move) const {
    const QString aside = path_ + QStringLiteral(".unreadable-") + QString::number(QDateTime::currentSecsSinceEpoch());
    QFile::remove(aside);
    if (move) QFile::rename(path_, aside);
    else QFile::copy(path_, aside);
    return aside;
}

void RegistrationStore::Load() {
    registrations_.clear();
    BackgroundWorkAllowed = true;
    LastSeenVersion.clear();
    FirstRunDone = false;
    QFile file(path_);
    if (!file.exists()) return;
    QJsonObject root;
    try {
        if (!file.open(QIODevice::ReadOnly)) throw IOException(file.errorString());
        if (file.size() > kLargestStore)
            throw FormatException(QStringLiteral("It is larger than %1 bytes.").arg(kLargestStore));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError) throw FormatException(error.errorString());
        if (!doc.isObject()) throw FormatException(QStringLiteral("Its top level is not an object."));
        root = doc.object();
    } catch (const Exception& e) {
        file.close();
        const QString aside = KeepAside(true);
        qCWarning(lcTaskHostStore) << "The registrations cannot be read, kept as" << aside << ":" << e.Message();
        return;
    }
    file.close();

    // What cannot be read is left out on its own; everything else stays.
    QStringList dropped;
    BackgroundWorkAllowed = Flag(root, QStringLiteral("BackgroundWorkAllowed"), true, dropped);
    FirstRunDone = Flag(root, QStringLiteral("FirstRunDone"), false, dropped);
    if (const QJsonValue v = root.value(QStringLiteral("LastSeenVersion")); v.isString())
        LastSeenVersion = v.toString();
    else if (!v.isUndefined()) dropped << QStringLiteral("LastSeenVersion is not a text");
    const QJsonValue list = root.value(QStringLiteral("Registrations"));
    if (!list.isArray() && !list.isUndefined()) dropped << QStringLiteral("Registrations is not a list");
    const QJsonArray entries = list.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        try {
            if (!entries[i].isObject()) throw FormatException(QStringLiteral("It is not an object."));
            HostRegistration r = HostRegistration::FromJson(entries[i].toObject());
            if (Find(r.Registration.TaskId))
                throw FormatException(QStringLiteral("Its id is the one of an earlier registration."));
            if (qsizetype(registrations_.size()) >= Tasks::TaskHostProtocol::MaxRegistrations)
                throw FormatException(QStringLiteral("It is over the number of registrations the host keeps."));
            registrations_.push_back(std::move(r));
        } catch (const Exception& e) {
            dropped << QStringLiteral("registration %1: %2").arg(i).arg(e.Message());
        }
    }
    if (dropped.isEmpty()) return;
    const QString aside = KeepAside(false);
    for (const QString& what : dropped)
        qCWarning(lcTaskHostStore).noquote() << "Left out of the registrations:" << what;
    qCWarning(lcTaskHostStore) << "The registrations as they were are kept as" << aside;
    // Written back without what was left out, so it is said once.
    try {
        Save();
    } catch (const Exception& e) {
        qCWarning(lcTaskHostStore) << "The registrations cannot be written:" << e.Message();
    }
}

void RegistrationStore::Save() const {
    QJsonArray list;
    for (const auto& r : registrations_) list.append(r.ToJson());
    const QJsonObject root{{QStringLiteral("Registrations"), list},
                           {QStringLiteral("BackgroundWorkAllowed"), BackgroundWorkAllowed},
                           {QStringLiteral("LastSeenVersion"), LastSeenVersion},
                           {QStringLiteral("FirstRunDone"), FirstRunDone}};
    WriteStateFile(path_, QJsonDocument(root));
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
