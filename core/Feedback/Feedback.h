#pragma once
#include <QCoroTask>
#include <QString>
#include <QUuid>
#include <optional>

#include "core/Feedback/DiagnosticTypes.h"
#include "core/Feedback/TicketModels.h"

namespace Quorvel::BrightmereApp::Core {

// Support tickets on the maker's server: open one, read one back with its
// identifier and access key, add a message to it. Every message carries a
// diagnostic attachment built afresh. Without a maker's server in the build
// every operation answers none and sends nothing.
class Feedback {
public:
    Feedback() = delete;

    static QCoro::Task<std::optional<Tickets::CreateTicketResponseModel>>
    CreateTicketAsync(QString subject, QString content, QString authorName, QString authorEmail);
    static QCoro::Task<std::optional<Tickets::GetTicketResponseModel>> GetTicketAsync(QUuid id, QUuid key);
    static QCoro::Task<std::optional<Tickets::CreateTicketResponseModel>>
    AddMessageIntoTicketAsync(std::optional<Tickets::GetTicketResponseModel> ticket, QString content);

    // Installed once per process by the upper layers' start-ups.
    static GetLongAsyncDelegate WinSpotlightAlreadyUsedCounterAction;
    static GetDiagnosticDataDelegate PictureUpdateSchedulersDiagnosticDataAction;
    static GetDiagnosticDataAsyncDelegate PictureProvidersDiagnosticDataAction;

    static inline const QString CookiePath = QStringLiteral("/api/v1.0/support");

private:
    friend struct FeedbackTestPeer;

    // The record of a new ticket: an empty message with the attachment filled.
    static QCoro::Task<Tickets::CreateTicketModel> InitializeTicketAsync();
    static QCoro::Task<std::optional<Tickets::CreateTicketResponseModel>>
    SendTicketAsync(std::optional<Tickets::CreateTicketModel> ticket);
    static QCoro::Task<std::optional<Tickets::CreateTicketResponseModel>> SendAsync(Tickets::CreateTicketModel ticket);
    static QCoro::Task<std::optional<Tickets::CreateTicketResponseModel>>
    SendMessageAsync(std::optional<Tickets::GetTicketResponseModel> ticket, Tickets::TicketMessageModel message);
    static QCoro::Task<std::optional<Tickets::CreateTicketResponseModel>>
    SendAsync(Tickets::GetTicketResponseModel ticket, Tickets::TicketMessageModel message);

    // The sections of the attachment, in the order they are built.
    static QCoro::Task<> AddHealthDataAsync(Tickets::TicketAttachmentModel& attachment);
    static QCoro::Task<> AddApplicationDataAsync(Tickets::TicketAttachmentModel& attachment);
    static void AddDeviceState(Tickets::TicketAttachmentModel& attachment);
    static void AddPictureUpdateSchedulersData(Tickets::TicketAttachmentModel& attachment);
    static QCoro::Task<> AddPictureProvidersDataAsync(Tickets::TicketAttachmentModel& attachment);
    static void AddLocalSettingsState(Tickets::TicketAttachmentModel& attachment);
    static void AddRoamingSettingsState(Tickets::TicketAttachmentModel& attachment);
    static QCoro::Task<> AddWinSpotlightDatStateAsync(Tickets::TicketAttachmentModel& attachment);
    static QCoro::Task<> AddStorageStateAsync(Tickets::TicketAttachmentModel& attachment);

    static QUrl CollectionAddress();
    static QUrl TicketAddress(const QUuid& id);
};

} // namespace Quorvel::BrightmereApp::Core
