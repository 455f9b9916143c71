/*
 * Runs a loopback HTTP server with canned answers for one ticket, the ticket collection and two
 * picture endpoints, and points the program at it through an environment variable and a
 * MakerServer override. Both settings belong to the whole process and last from constructor to
 * destructor, so two live probes would overwrite each other's. open() shows the real dialog
 * against that server, and the counters are worked out from the server's request log.
 */
#include "tests/qmltest/helpers/FeedbackServerProbe.h"

#include "app/dialogs/ContentDialogEx.h"
#include "app/dialogs/FeedbackDialog.h"
#include "core/Threading/FireAndForget.h"
#include "core/Updates/MakerServer.h"
#include "tests/support/PictureServiceHosts.h"

namespace {
using namespace Quorvel::BrightmereApp;
const QByteArray kCollection = "/api/v1.0/support/w7kqzr";
} // namespace

FeedbackServerProbe::FeedbackServerProbe(QObject* parent) : QObject(parent) {
    // Reading a ticket and adding to it use the collection path plus the id, while a new ticket is
    // posted to the bare collection path.
    const QByteArray ticket = kCollection + "/" + TicketId.toLatin1();
    server_.Route("GET", ticket,
                  Brightmere::Test::FixtureResponse::Json(
                      R"({"Id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","Title":"Pictures stopped","Author":"Ann"})"));
    server_.Route("PUT", ticket, Brightmere::Test::FixtureResponse::Json(R"({"Link":"https://maker.test/t/77#2"})"));
    // A new ticket takes a moment, so the sending state can be seen.
    auto created = Brightmere::Test::FixtureResponse::Json(R"({"link":"https://maker.test/t/78"})");
    created.delayMs = 300;
    server_.Route("POST", kCollection, created);
    // The ticket's diagnostics ask whether the picture services answer: here they
    // do, on the same loopback server, so nothing leaves this machine.
    server_.Route("GET", "/HPImageArchive.aspx", Brightmere::Test::FixtureResponse::Json(R"({"images":[]})"));
    server_.Route("GET", "/v3/Delivery/Placement", Brightmere::Test::FixtureResponse::Json(R"({"batchrsp":{}})"));
    // One variable holds the whole map as from=to pairs split by semicolons, so the maker's pair
    // is appended here; a second qputenv would replace the first.
    qputenv("BRIGHTMERE_HOST_MAP", Brightmere::Test::PictureServiceHostMap(server_.BaseUrl()) + ";https://maker.test=" +
                                       server_.BaseUrl().toUtf8());
    // The host name has to be the one mapped just above, or the program's requests would miss this
    // server.
    Core::Updates::MakerServer::SetTestOverride(Core::Updates::MakerServer::TestOverride{QStringLiteral("maker.test"), std::nullopt});
}

FeedbackServerProbe::~FeedbackServerProbe() {
    // server_ is destroyed after this body, so both redirections are gone before its port closes.
    Core::Updates::MakerServer::SetTestOverride(std::nullopt);
    qunsetenv("BRIGHTMERE_HOST_MAP");
}

void FeedbackServerProbe::open(bool withTicket) {
    std::optional<Dialogs::TicketItem> ticket;
    if (withTicket) ticket = Dialogs::TicketItem(TicketId, TicketKey);
    auto dialog = std::make_shared<Dialogs::FeedbackDialog>(ticket);
    // The dialog is passed as a parameter, not captured: the coroutine frame copies parameters,
    // while the lambda object itself dies at the end of this statement.
    Core::Threading::FireAndForget(
        [](std::shared_ptr<Dialogs::FeedbackDialog> d) -> QCoro::Task<> {
            co_await Dialogs::ContentDialogEx::EnqueueAndShowIfAsync(d);
        }(dialog),
        Core::Enums::ExceptionCode::DBG001);
}

// Counted afresh from the log on each call: a GET, a POST and a PUT give 2.
int FeedbackServerProbe::writes() const {
    int count = 0;
    for (const auto& request : server_.Requests())
        if (request.method == "POST" || request.method == "PUT") ++count;
    return count;
}

QString FeedbackServerProbe::lastWrite() const {
    // Each matching request overwrites the one before, so the last in the log wins; with no write
    // the string stays null.
    QString body;
    for (const auto& request : server_.Requests())
        if (request.method == "POST" || request.method == "PUT") body = QString::fromUtf8(request.body);
    return body;
}

int FeedbackServerProbe::requests() const { return static_cast<int>(server_.Requests().size()); }
