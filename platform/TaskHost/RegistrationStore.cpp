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

void RegistrationStore::Load() {
    registrations_.clear();
    BackgroundWorkAllowed = true;
    LastSeenVersion.clear();
    FirstRunDone = false;
    QFile file(path_);
    if (!file.exists()) return;
    try {
        if (!file.open(QIODevice::ReadOnly)) throw IOException(file.errorString());
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) throw FormatException(error.errorString());
        const QJsonObject root = doc.object();
        std::vector<HostRegistration> loaded;
        for (const QJsonValue& v : root.value(QStringLiteral("Registrations")).toArray())
            loaded.push_back(HostRegistration::FromJson(v.toObject()));
        registrations_ = std::move(loaded);
        BackgroundWorkAllowed = root.value(QStringLiteral("BackgroundWorkAllowed")).toBool(true);
        LastSeenVersion = root.value(QStringLiteral("LastSeenVersion")).toString();
        FirstRunDone = root.value(QStringLiteral("FirstRunDone")).toBool();
    } catch (const Exception& e) {
        file.close();
        const QString aside =
            path_ + QStringLiteral(".unreadable-") + QString::number(QDateTime::currentSecsSinceEpoch());
        QFile::rename(path_, aside);
        qCWarning(lcTaskHostStore) << "The registrations cannot be read, kept as" << aside << ":" << e.Message();
        registrations_.clear();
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
