#include "core/Updates/UpdatesHelper.h"

#include "core/Application.h"
#include "core/Device/Device.h"
#include "core/Helpers/JsonHelper.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Telemetry.h"
#include "platform/Locale.h"
#include "core/Updates/MakerServer.h"
#include "platform/Http/HttpClient.h"

namespace Quorvel::BrightmereApp::Core::Updates {

using Exceptions::HttpDownloadException;
using Exceptions::HttpRequestException;
using namespace Platform::Http;

namespace {
constexpr std::chrono::milliseconds kTimeout{20000};

void SendStatus(const QString& status) {
    StringProperties properties{{QStringLiteral("Status"), status}};
    Telemetry::TrackEvent(QStringLiteral("CheckAppUpdates"), &properties);
}
} // namespace

CheckUpdateModel UpdatesHelper::CurrentInstallation() {
    CheckUpdateModel model;
    model.Version = Application::ShortStoreVersion();
    model.FlightId = Application::FlightIdentifier().value_or(QString());
    model.Architecture = Application::BuildPlatform();
    model.OSVersion = Device::OSVersion();
    model.Culture = Platform::Locale::CultureName(Device::CurrentCulture());
    return model;
}

QCoro::Task<std::optional<CheckUpdateResultModel>> UpdatesHelper::CheckUpdatesAvailabilityAsync() {
    const QUrl address = MakerServer::ServiceAddress(QStringLiteral("updates/check"));
    if (address.isEmpty()) co_return std::nullopt; // no maker's server in this build
    if (!Device::IsNetworkAvailable(Enums::NetworkConstraint::NetworkAvailability)) co_return std::nullopt;

    std::optional<CheckUpdateResultModel> result;
    std::exception_ptr failure;
    bool timedOut = false;
    try {
        HttpRequestMessage request;
        request.Method = "POST";
        request.RequestUri = address;
        request.Content = QByteArray::fromStdString(CurrentInstallation().ToJson().dump());
        request.Headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
        request.FollowRedirects = true;
        request.Timeout = MakerServer::Timeout(kTimeout);
        HttpResponse response = co_await HttpClient::SendAsync(std::move(request));
        const HttpResponseMessage message = response.Message();
        SendStatus(ToString(message.StatusCode));

        if (!message.IsSuccessStatusCode() && message.StatusCode != HttpStatusCode::NotModified) {
            HttpRequestException refused(HttpRequestException::DefaultMessage, message, 1);
            Telemetry::TrackException(HttpDownloadException(refused, message, 1), Enums::ExceptionCode::UPD006);
        } else {
            Telemetry::TrackNetworkStatistics(true, QStringLiteral("Ok"), QString());
            if (message.StatusCode == HttpStatusCode::Ok) {
                const QByteArray body = co_await response.ReadContentAsync();
                auto json = Helpers::JsonHelper::Parse(body);
                if (!json || !json->is_object())
                    throw Platform::FormatException(QStringLiteral("The update check answer is not a JSON object"));
                result = CheckUpdateResultModel::FromJson(*json);
            }
        }
    } catch (const HttpTimeoutException&) {
        timedOut = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (timedOut) {
        SendStatus(QStringLiteral("Unable to check (timeout)"));
    } else if (failure) {
        if (!MakerServer::IsHttpStackFailure(failure))
            Telemetry::TrackException(failure, Enums::ExceptionCode::UPD007);
        SendStatus(QStringLiteral("Unable to check (error)"));
    }
    co_return result;
}

} // namespace Quorvel::BrightmereApp::Core::Updates
