#pragma once
#include <QString>
#include <QUrl>
#include <QUuid>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Feedback/DiagnosticTypes.h"

namespace Quorvel::BrightmereApp::Core::Tickets {

// The records exchanged with the maker's support service. A null text or an
// absent member is written as null; members keep the order given here.

struct TicketAttachmentModel {
    QString Name;
    std::optional<DiagnosticData> Data;
};

struct TicketMessageModel {
    QString Text;
    QString OEM;
    QString Model;
    QString OS;
    QString OSVersion;
    QString Language;
    QString ApplicationVersion;
    QString ApplicationFullVersion;
    QString Email;
    QString Author;
    std::optional<TicketAttachmentModel> Attachment;
};

struct CreateTicketModel {
    QString Title;
    std::optional<TicketMessageModel> Message;
};

struct CreateTicketResponseModel {
    std::optional<QUrl> Link;
};

struct GetTicketResponseModel {
    std::optional<QUuid> Id;
    QString Title;
    QString Author;
    std::optional<QUrl> Link;
};

nlohmann::ordered_json ToJson(const TicketAttachmentModel& model);
nlohmann::ordered_json ToJson(const TicketMessageModel& model);
nlohmann::ordered_json ToJson(const CreateTicketModel& model);

// Reading an answer: member names match ignoring case, unknown members are
// ignored, a missing or null member leaves its property empty. Text that is
// not JSON, or a member of the wrong kind, throws FormatException; the JSON
// literal null gives none.
std::optional<CreateTicketResponseModel> ReadCreateTicketResponse(const QString& json);
std::optional<GetTicketResponseModel> ReadGetTicketResponse(const QString& json);

// The 36-character lower-case hyphenated form of a GUID.
QString GuidText(const QUuid& id);

} // namespace Quorvel::BrightmereApp::Core::Tickets
