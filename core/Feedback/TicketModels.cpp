/*
 * Turns support records into JSON for sending and the service's JSON answers back into records.
 * Writing nests from ticket to message to attachment, and each absent part becomes JSON null.
 * Reading parses the whole text first, then picks single members through TextMember and UriMember,
 * which throw FormatException on a value they cannot accept.
 */
#include "core/Feedback/TicketModels.h"

#include "core/Helpers/JsonHelper.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Core::Tickets {

using Helpers::JsonHelper;
using Json = nlohmann::ordered_json;

namespace {
Json Text(const QString& text) { return JsonHelper::TextOrNull(text); }

// JSON null passes through, so that the callers can answer none for it; an array, a number or a
// bare string is refused.
Json ParseObject(const QString& text, const char* what) {
    auto json = JsonHelper::Parse(text);
    if (!json) throw Platform::FormatException(QStringLiteral("The %1 is not JSON.").arg(QLatin1String(what)));
    if (!json->is_null() && !json->is_object())
        throw Platform::FormatException(QStringLiteral("The %1 is not a JSON object.").arg(QLatin1String(what)));
    return *json;
}

// A text member; none when missing or null; another kind of value is refused.
QString TextMember(const Json& object, std::string_view name) {
    const Json* member = JsonHelper::Member(object, name);
    if (!member || member->is_null()) return {};
    if (!member->is_string())
        throw Platform::FormatException(
            QStringLiteral("The member '%1' is not a text.").arg(QLatin1String(name.data(), qsizetype(name.size()))));
    return QString::fromStdString(member->get<std::string>());
}

std::optional<QUrl> UriMember(const Json& object, std::string_view name) {
    const QString text = TextMember(object, name);
    // The test is for null, not for emptiness: a member holding "" goes on to QUrl, which counts
    // an empty address as invalid, so it is refused rather than read as missing.
    if (text.isNull()) return std::nullopt;
    QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) throw Platform::FormatException(QStringLiteral("'%1' is not an address.").arg(text));
    return url;
}
} // namespace

QString GuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toLower(); }

Json ToJson(const TicketAttachmentModel& model) {
    // Stays null when the model has no Data; Data that is present but holds no groups is written
    // as {} instead.
    Json data = nullptr;
    if (model.Data) {
        data = Json::object();
        for (const auto& [group, pairs] : *model.Data) {
            Json g = Json::object();
            // A pair without a value keeps its key and gets JSON null, so the reader still sees
            // that the entry was collected.
            for (const auto& [key, value] : pairs) g[key.toStdString()] = value ? Text(*value) : Json(nullptr);
            data[group.toStdString()] = std::move(g);
        }
    }
    return Json{{"Name", Text(model.Name)}, {"Data", std::move(data)}};
}

Json ToJson(const TicketMessageModel& model) {
    // The braces give a JSON object only because each element is a pair that starts with a string;
    // one element of another shape would turn the whole into an array.
    return Json{{"Text", Text(model.Text)},
                {"OEM", Text(model.OEM)},
                {"Model", Text(model.Model)},
                {"OS", Text(model.OS)},
                {"OSVersion", Text(model.OSVersion)},
                {"Language", Text(model.Language)},
                {"ApplicationVersion", Text(model.ApplicationVersion)},
                {"ApplicationFullVersion", Text(model.ApplicationFullVersion)},
                {"Email", Text(model.Email)},
                {"Author", Text(model.Author)},
                {"Attachment", model.Attachment ? ToJson(*model.Attachment) : Json(nullptr)}};
}

Json ToJson(const CreateTicketModel& model) {
    return Json{{"Title", Text(model.Title)}, {"Message", model.Message ? ToJson(*model.Message) : Json(nullptr)}};
}

std::optional<CreateTicketResponseModel> ReadCreateTicketResponse(const QString& json) {
    Json object = ParseObject(json, "ticket answer");
    if (object.is_null()) return std::nullopt;
    return CreateTicketResponseModel{UriMember(object, "Link")};
}

std::optional<GetTicketResponseModel> ReadGetTicketResponse(const QString& json) {
    Json object = ParseObject(json, "ticket");
    if (object.is_null()) return std::nullopt;
    GetTicketResponseModel model;
    const QString id = TextMember(object, "Id");
    if (!id.isNull()) {
        QUuid uuid = QUuid::fromString(id.trimmed());
        // fromString answers the null UUID both for unreadable text and for the all-zero GUID, so
        // the text itself decides: the zero form is kept as Id, while "abc" throws.
        if (uuid.isNull() && id.trimmed() != QStringLiteral("00000000-0000-0000-0000-000000000000"))
            throw Platform::FormatException(QStringLiteral("'%1' is not a GUID.").arg(id));
        model.Id = uuid;
    }
    model.Title = TextMember(object, "Title");
    model.Author = TextMember(object, "Author");
    model.Link = UriMember(object, "Link");
    return model;
}

} // namespace Quorvel::BrightmereApp::Core::Tickets
