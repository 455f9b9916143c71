/*
 * Serves recorded ticket answers from a loopback server while a mock NetworkManager reports a
 * wired connection. The constructor redirects the maker's host and replaces the program's delay
 * for the whole process, and the destructor takes that back. serve() fills the routes and the name
 * table together; ticket() and readsOf() look names up in that table, so they know only tickets
 * already served.
 */
#include "tests/qmltest/helpers/SupportTicketServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/dialogs/TicketItem.h"
#include "core/Device/Device.h"
#include "core/Updates/MakerServer.h"
#include "platform/Clock.h"
#include "tests/qmltest/helpers/TestBus.h"

namespace {
using namespace Quorvel::BrightmereApp;
const QByteArray kCollection = "/api/v1.0/support/w7kqzr";
QByteArray TicketPath(const QString& id) { return kCollection + "/" + id.toLatin1(); }
} // namespace

SupportTicketServer::SupportTicketServer(QObject* parent) : QObject(parent) {
    network_ = std::make_unique<Brightmere::Test::NetworkManagerMock>(Brightmere::Testing::TestBus::Bus());
    network_->Wired();
    // The host mapped here and the one in the override below have to be the same name, or requests
    // would not reach server_.
    qputenv("BRIGHTMERE_HOST_MAP", ("https://maker.test=" + server_.BaseUrl()).toUtf8());
    Core::Updates::MakerServer::SetTestOverride(
        Core::Updates::MakerServer::TestOverride{QStringLiteral("maker.test"), std::nullopt});
    // The retries of a refused read wait no real time.
    Platform::Delay::Set(std::make_shared<Platform::FakeDelay>());
}

// Takes back the three process-wide settings; server_ and network_ are destroyed only after this
// body.
SupportTicketServer::~SupportTicketServer() {
    Platform::Delay::Set(nullptr);
    Core::Updates::MakerServer::SetTestOverride(std::nullopt);
    qunsetenv("BRIGHTMERE_HOST_MAP");
}

QStringList SupportTicketServer::serve(const QUrl& fixture) {
    // A file URL becomes a local path; anything else is used as written, so a plain relative path
    // works too.
    QFile file(fixture.isLocalFile() ? fixture.toLocalFile() : fixture.toString());
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Malformed JSON or a missing "tickets" array ends up as an empty array, so the caller gets an
    // empty list, as for a file that cannot be opened.
    const QJsonArray tickets = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("tickets")).toArray();
    QStringList names;
    for (const QJsonValue& value : tickets) {
        const QJsonObject t = value.toObject();
        const QString name = t.value(QLatin1String("name")).toString();
        const QString id = t.value(QLatin1String("id")).toString();
        QByteArray body;
        // "text" wins over "body" and is sent unchanged, which allows answers that are not valid
        // JSON.
        if (t.contains(QLatin1String("text"))) {
            body = t.value(QLatin1String("text")).toString().toUtf8();
        } else {
            // Only an object or an array can be a recorded body; a ticket with neither "text" nor
            // "body" is answered with [].
            const QJsonValue recorded = t.value(QLatin1String("body"));
            body = recorded.isObject() ? QJsonDocument(recorded.toObject()).toJson(QJsonDocument::Compact)
                                       : QJsonDocument(recorded.toArray()).toJson(QJsonDocument::Compact);
        }
        // The status is 200 unless the fixture gives a number.
        const auto answer = Brightmere::Test::FixtureResponse::Bytes(body, "application/json",
                                                                     t.value(QLatin1String("status")).toInt(200));
        server_.Route("GET", TicketPath(id), answer);
        // A later ticket of the same name replaces the earlier one in the table, though both names
        // stay in the returned list.
        tickets_[name] = Ticket{id, t.value(QLatin1String("key")).toString()};
        names.append(name);
    }
    return names;
}

QVariant SupportTicketServer::ticket(const QString& name, bool fromLink) const {
    const auto it = tickets_.find(name);
    // An unknown name gives an invalid QVariant, while readsOf() answers 0 for it.
    if (it == tickets_.end()) return {};
    return QVariant::fromValue(Dialogs::TicketItem(it->second.id, it->second.key, fromLink));
}

bool SupportTicketServer::online() const {
    return Core::Device::NetworkConnectivityLevel() == Platform::Network::NetworkConnectivityLevel::InternetAccess;
}

int SupportTicketServer::readsOf(const QString& name) const {
    const auto it = tickets_.find(name);
    if (it == tickets_.end()) return 0;
    int reads = 0;
    // Every GET that reached the ticket's path counts, retries included: a read refused twice and
    // then answered gives 3.
    for (const auto& request : server_.RequestsTo(TicketPath(it->second.id)))
        if (request.method == "GET") ++reads;
    return reads;
}

// Covers the whole server, not one ticket: creating a ticket and adding a message to another give
// 2.
int SupportTicketServer::writes() const {
    int count = 0;
    for (const auto& request : server_.Requests())
        if (request.method == "POST" || request.method == "PUT") ++count;
    return count;
}
