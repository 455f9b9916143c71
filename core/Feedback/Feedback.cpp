/*
 * Gathers diagnostics into support tickets and exchanges them with the maker's server.
 * CreateTicketAsync and AddMessageIntoTicketAsync both call InitializeTicketAsync, which fills the
 * attachment section by section, then add the user's texts and pass the result on to one of two
 * SendAsync overloads: a new ticket is posted to the collection address, a further message is put
 * to its ticket's address. GetTicketAsync reads a ticket back. Exceptions during an exchange are
 * reported to Telemetry and give an empty result. The static delegates supply data from elsewhere
 * and must be installed before a ticket is built.
 */
#include "core/Feedback/Feedback.h"

#include "core/Application.h"
#include "core/Device/Device.h"
#include "core/Feedback/DiagnosticState.h"
#include "core/Health/HealthEngine.h"
#include "core/Http/HttpHelper.h"
#include "core/Telemetry.h"
#include "core/Updates/MakerServer.h"
#include "platform/AppData/ApplicationData.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/System/DeviceInformation.h"

namespace Quorvel::BrightmereApp::Core {

using namespace Diagnostics;
using namespace Tickets;
using Enums::ExceptionCode;
using Enums::NetworkConstraint;
using Helpers::HttpHelper;
using Helpers::HttpStringContent;
using Updates::MakerServer;

// The three delegates start empty. Without the scheduler or the provider source its section throws
// and is reported; without the counter source the count is taken as 0.
GetLongAsyncDelegate Feedback::WinSpotlightAlreadyUsedCounterAction;
GetDiagnosticDataDelegate Feedback::PictureUpdateSchedulersDiagnosticDataAction;
GetDiagnosticDataAsyncDelegate Feedback::PictureProvidersDiagnosticDataAction;

namespace {
constexpr int kAttempts = 3;

// Blanks off both ends; an absent text stays absent.
QString Trimmed(const QString& text) {
    // Null means absent and empty means left blank, and the two are kept apart: null stays null,
    // while three blanks become a non-null empty text.
    if (text.isNull()) return {};
    QString t = text.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

// Carriage returns become line feeds, then the text is trimmed.
QString Cleaned(const QString& text) {
    if (text.isNull()) return {};
    QString t = text;
    // Replaced one for one: "a\rb" becomes "a\nb", and "a\r\nb" becomes "a\n\nb". Breaks at either
    // end go with the trimming.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return Trimmed(t);
}

// What the platform reports is a text even when it knows nothing.
QString Reported(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

HttpStringContent JsonContent(const nlohmann::ordered_json& json) {
    return HttpStringContent{QString::fromStdString(json.dump()), "application/json"};
}

// The prefix brings the opening bracket and the closing one is added here, so "Picture Provider ("
// and a group X give "Picture Provider (X)". Groups go in one by one: a name already there throws
// and leaves those before it in place.
void AddNamedGroups(TicketAttachmentModel& attachment, const QString& prefix, const DiagnosticData& groups) {
    for (const auto& [name, pairs] : groups) AddGroup(*attachment.Data, prefix + name + QLatin1Char(')'), pairs);
}
} // namespace

QUrl Feedback::CollectionAddress() { return MakerServer::ServiceAddress(QStringLiteral("support")); }

QUrl Feedback::TicketAddress(const QUuid& id) {
    const QUrl collection = CollectionAddress();
    // Without this guard a missing server would give a relative address, a slash and the
    // identifier, instead of an empty one.
    if (collection.isEmpty()) return {};
    return QUrl(QStringLiteral("%1/%2").arg(collection.toString(), GuidText(id)));
}

QCoro::Task<CreateTicketModel> Feedback::InitializeTicketAsync() {
    CreateTicketModel record;
    record.Message.emplace();
    // The empty DiagnosticData matters: the sections dereference Data without a check.
    record.Message->Attachment = TicketAttachmentModel{QStringLiteral("Diagnostic Data"), DiagnosticData{}};
    // Refers into record, which lives in the coroutine's frame and so outlasts the awaits below.
    // Message and Attachment must not be replaced while the sections run.
    TicketAttachmentModel& attachment = *record.Message->Attachment;

    // Each section on its own: one that fails is reported and the next one runs.
    auto report = [](std::exception_ptr failure) { Telemetry::TrackException(failure, ExceptionCode::DBG001); };
    // The order of the sections is the order of the groups in the attachment. A section that makes
    // a single group adds it as its last step, so its failure leaves nothing of it behind.
    try {
        co_await AddHealthDataAsync(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    try {
        co_await AddApplicationDataAsync(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    try {
        AddDeviceState(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    try {
        AddPictureUpdateSchedulersData(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    try {
        co_await AddPictureProvidersDataAsync(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    try {
        AddLocalSettingsState(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    try {
        AddRoamingSettingsState(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    try {
        co_await AddWinSpotlightDatStateAsync(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    try {
        co_await AddStorageStateAsync(attachment);
    } catch (...) {
        report(std::current_exception());
    }
    co_return record;
}

QCoro::Task<> Feedback::AddHealthDataAsync(TicketAttachmentModel& attachment) {
    const Health::HealthRuleStates states = co_await Health::HealthEngine::CheckIssuesAsync(false, false);
    DiagnosticGroup group;
    for (const auto& [rule, state] : states) AddPair(group, Health::ToString(rule), Health::ToString(state));
    AddGroup(*attachment.Data, QStringLiteral("Health Engine"), std::move(group));
}

QCoro::Task<> Feedback::AddApplicationDataAsync(TicketAttachmentModel& attachment) {
    const bool fromStore = co_await Application::IsFromStoreAsync();
    DiagnosticGroup group;
    AddPair(group, QStringLiteral("Date"),
            Platform::Clock::UtcNow().toString(QStringLiteral("yyMMdd-HHmmss")) + QStringLiteral("UTC"));
    AddPair(group, QStringLiteral("ShortStoreVersion "), Application::ShortStoreVersion());
    AddPair(group, QStringLiteral("StoreVersion "), Application::StoreVersion());
    AddPair(group, QStringLiteral("Build Platform "), Application::BuildPlatform());
    AddPair(group, QStringLiteral("Is Stable "), BooleanText(Application::IsStable()));
    AddPair(group, QStringLiteral("Is From Store "), BooleanText(fromStore));
    AddGroup(*attachment.Data, QStringLiteral("Application"), std::move(group));
}

void Feedback::AddPictureUpdateSchedulersData(TicketAttachmentModel& attachment) {
    const auto source = PictureUpdateSchedulersDiagnosticDataAction;
    if (!source) throw Platform::InvalidOperationException(QStringLiteral("No scheduler diagnostics are installed."));
    // No result is a failure and is reported by the caller; an empty set of groups is a valid
    // answer that adds nothing.
    const std::optional<DiagnosticData> groups = source();
    if (!groups) throw Platform::InvalidOperationException(QStringLiteral("The schedulers gave no diagnostics."));
    AddNamedGroups(attachment, QStringLiteral("Picture Update Scheduler ("), *groups);
}

QCoro::Task<> Feedback::AddPictureProvidersDataAsync(TicketAttachmentModel& attachment) {
    // A copy, because the static delegate could be replaced while the call is suspended, and a
    // coroutine made from a lambda uses captures stored in the function object.
    const auto source = PictureProvidersDiagnosticDataAction;
    if (!source) throw Platform::InvalidOperationException(QStringLiteral("No provider diagnostics are installed."));
    const std::optional<DiagnosticData> groups = co_await source();
    if (!groups) throw Platform::InvalidOperationException(QStringLiteral("The providers gave no diagnostics."));
    AddNamedGroups(attachment, QStringLiteral("Picture Provider ("), *groups);
}

void Feedback::AddLocalSettingsState(TicketAttachmentModel& attachment) {
    // Local and roaming values go into groups of their own, so a key held by both stores is no
    // conflict.
    AddGroup(*attachment.Data, QStringLiteral("Local Settings State"),
             GetSettingsContainerState(Platform::AppData::ApplicationData::Current().LocalSettings()));
}

void Feedback::AddRoamingSettingsState(TicketAttachmentModel& attachment) {
    AddGroup(*attachment.Data, QStringLiteral("Roaming Settings State"),
             GetSettingsContainerState(Platform::AppData::ApplicationData::Current().RoamingSettings()));
}

QCoro::Task<> Feedback::AddWinSpotlightDatStateAsync(TicketAttachmentModel& attachment) {
    std::int64_t counter = 0;
    // The copy lives to the end of the if statement and so through the await. A missing source is
    // no failure here: the pair then reads "0".
    if (const auto source = WinSpotlightAlreadyUsedCounterAction) counter = co_await source();
    DiagnosticGroup group;
    AddPair(group, QStringLiteral("Items Counter "), QString::number(counter));
    AddGroup(*attachment.Data, QStringLiteral("Windows Spotlight DAT"), std::move(group));
}

QCoro::Task<> Feedback::AddStorageStateAsync(TicketAttachmentModel& attachment) {
    // The two folders the program keeps files in, under the names their
    // counterparts have elsewhere: both are called "brightmere" on disk, and a
    // folder's name is its key. There is no roaming folder.
    const QString cachePath = Platform::Paths::CacheDir(), localPath = Platform::Paths::LocalFolder();
    const QString cacheName = QStringLiteral("LocalCache"), localName = QStringLiteral("LocalState");
    const DiagnosticGroup cache = co_await GetFolderStateAsync(cachePath, cacheName);
    const DiagnosticGroup local = co_await GetFolderStateAsync(localPath, localName);
    // The cache comes first. A subfolder name found under both roots is accepted when its listings
    // are equal; with different ones Unite throws, and the section is reported without adding a
    // group.
    AddGroup(*attachment.Data, QStringLiteral("User Storage State"), Unite(cache, local));
}

QCoro::Task<std::optional<CreateTicketResponseModel>>
Feedback::CreateTicketAsync(QString subject, QString content, QString authorName, QString authorEmail) {
    // Asked first, so that no diagnostics are gathered for a ticket that cannot be sent.
    if (CollectionAddress().isEmpty()) co_return std::nullopt; // no maker's server in this build
    CreateTicketModel record = co_await InitializeTicketAsync();
    record.Title = Trimmed(subject);
    // A reference into record, to be used until record is moved into SendTicketAsync below.
    // Message holds a value because InitializeTicketAsync sets it before its first section.
    TicketMessageModel& message = *record.Message;
    // A null from the user's side stays null here, while the platform's values further down pass
    // through Reported and are an empty text at least.
    message.Author = Trimmed(authorName);
    message.Email = Trimmed(authorEmail);
    message.Text = Cleaned(content);
    using Platform::System::DeviceInformation;
    message.Model = Reported(DeviceInformation::SystemProductName());
    message.OEM = Reported(DeviceInformation::SystemManufacturer());
    message.OS = Reported(DeviceInformation::OperatingSystem());
    message.OSVersion = Reported(Device::OSVersion());
    message.Language = Reported(Platform::Locale::CultureName(Device::CurrentCulture()));
    message.ApplicationVersion = Reported(Application::ShortStoreVersion());
    message.ApplicationFullVersion = Reported(Application::StoreVersion());
    co_return co_await SendTicketAsync(std::move(record));
}

QCoro::Task<std::optional<CreateTicketResponseModel>>
Feedback::SendTicketAsync(std::optional<CreateTicketModel> ticket) {
    if (!ticket) co_return std::nullopt;
    co_return co_await SendAsync(std::move(*ticket));
}

QCoro::Task<std::optional<CreateTicketResponseModel>> Feedback::SendAsync(CreateTicketModel ticket) {
    std::optional<CreateTicketResponseModel> result;
    try {
        HttpStringContent content = JsonContent(ToJson(ticket));
        const QUrl address = CollectionAddress();
        auto answer = co_await HttpHelper::PostAsync(address, std::move(content), kAttempts,
                                                     NetworkConstraint::NetworkAvailability);
        // An answer without a success status leaves result empty, which is also what a caller gets
        // after an exception.
        if (answer.IsSuccessStatusCode) result = ReadCreateTicketResponse(answer.Body);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::DBG005);
        result.reset();
    }
    co_return result;
}

QCoro::Task<std::optional<GetTicketResponseModel>> Feedback::GetTicketAsync(QUuid id, QUuid key) {
    if (CollectionAddress().isEmpty()) co_return std::nullopt;
    // Without a network nothing is requested and nothing is reported; the empty result alone does
    // not tell the caller why.
    if (!Device::IsNetworkAvailable(NetworkConstraint::Default)) co_return std::nullopt;
    std::optional<GetTicketResponseModel> result;
    try {
        // The key travels as a cookie and is not part of the address, so it has to be in the
        // client before the request goes out.
        const QUrl address = TicketAddress(id);
        // Stays in the shared client, so that later updates of the ticket carry it too.
        HttpHelper::SetCookieValue(QStringLiteral("ticket-%1").arg(GuidText(id)), MakerServer::Host(), CookiePath,
                                   GuidText(key));
        const QString text =
            co_await HttpHelper::GetJsonStringAsync(address, kAttempts, NetworkConstraint::NetworkAvailability);
        // A blank answer, such as a lone line break, is taken as no ticket and not parsed.
        if (!text.trimmed().isEmpty()) result = ReadGetTicketResponse(text);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::DBG006);
        result.reset();
    }
    co_return result;
}

QCoro::Task<std::optional<CreateTicketResponseModel>>
Feedback::AddMessageIntoTicketAsync(std::optional<GetTicketResponseModel> ticket, QString content) {
    if (CollectionAddress().isEmpty()) co_return std::nullopt;
    CreateTicketModel record = co_await InitializeTicketAsync();
    // The message alone goes on from record, with its attachment and this text. Author, Email and
    // the device fields, which CreateTicketAsync fills, are not set on this path.
    record.Message->Text = Cleaned(content);
    co_return co_await SendMessageAsync(std::move(ticket), std::move(*record.Message));
}

QCoro::Task<std::optional<CreateTicketResponseModel>>
Feedback::SendMessageAsync(std::optional<GetTicketResponseModel> ticket, TicketMessageModel message) {
    if (!ticket) co_return std::nullopt;
    // Two arguments choose the overload that puts to an existing ticket; the one-argument call in
    // SendTicketAsync posts a new one.
    co_return co_await SendAsync(std::move(*ticket), std::move(message));
}

QCoro::Task<std::optional<CreateTicketResponseModel>> Feedback::SendAsync(GetTicketResponseModel ticket,
                                                                          TicketMessageModel message) {
    std::optional<CreateTicketResponseModel> result;
    try {
        HttpStringContent content = JsonContent(ToJson(message));
        // A ticket without an identifier has no address: nothing is sent.
        if (!ticket.Id)
            throw Platform::ArgumentException(QStringLiteral("The ticket has no identifier."),
                                              QStringLiteral("ticket"));
        // Reached with an identifier present; the exception above is caught in this same method,
        // reported as DBG007 and answered with an empty result.
        const QUrl address = TicketAddress(*ticket.Id);
        auto answer = co_await HttpHelper::PutAsync(address, std::move(content), kAttempts,
                                                    NetworkConstraint::NetworkAvailability);
        if (answer.IsSuccessStatusCode) result = ReadCreateTicketResponse(answer.Body);
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::DBG007);
        result.reset();
    }
    co_return result;
}

} // namespace Quorvel::BrightmereApp::Core
