#include "core/DynamicSettings.h"

#include "core/Device/Device.h"
#include "core/Helpers/JsonHelper.h"
#include "core/Http/HttpDownloadException.h"
#include "core/Telemetry.h"
#include "core/Updates/MakerServer.h"
#include "platform/Http/HttpClient.h"

namespace Quorvel::BrightmereApp::Core {

using Exceptions::HttpDownloadException;
using Exceptions::HttpRequestException;
using namespace Platform::Http;

namespace {
constexpr std::chrono::milliseconds kTimeout{5000};
constexpr int kMaxTries = 6;

void SendStatus(const QString& status) {
    StringProperties properties{{QStringLiteral("Status"), status}};
    Telemetry::TrackEvent(QStringLiteral("GetDynamicSettings"), &properties);
}
} // namespace

DynamicSettings& DynamicSettings::Instance() {
    static DynamicSettings instance;
    return instance;
}

void DynamicSettings::ResetForTests() {
    DynamicSettings& settings = Instance();
    settings.donationFromStore_ = false;
    settings.loaded_ = false;
    settings.tries_ = 0;
}

QCoro::Task<> DynamicSettings::EnsureInitializeAsync() {
    if (loaded_ || tries_ >= kMaxTries) co_return;
    const QUrl address = Updates::MakerServer::ServiceAddress(QStringLiteral("settings"));
    if (address.isEmpty()) co_return; // no maker's server in this build: nothing to fetch

    if (!Device::IsNetworkAvailable(Enums::NetworkConstraint::Default))
        SendStatus(QStringLiteral("No network available")); // the fetch goes on all the same

    std::exception_ptr failure;
    bool timedOut = false;
    try {
        HttpRequestMessage request;
        request.RequestUri = address;
        request.FollowRedirects = true;
        request.Timeout = Updates::MakerServer::Timeout(kTimeout);
        HttpResponse response = co_await HttpClient::SendAsync(std::move(request));
        const HttpResponseMessage message = response.Message();
        SendStatus(ToString(message.StatusCode));

        if (!message.IsSuccessStatusCode()) {
            HttpRequestException refused(HttpRequestException::DefaultMessage, message, 1);
            Telemetry::TrackException(HttpDownloadException(refused, message, 1), Enums::ExceptionCode::DYS001);
        } else {
            Telemetry::TrackNetworkStatistics(true, ToString(message.StatusCode), QString());
            if (message.StatusCode == HttpStatusCode::Ok) {
                const QByteArray body = co_await response.ReadContentAsync();
                auto json = Helpers::JsonHelper::Parse(body);
                if (!json || !json->is_object())
                    throw Platform::FormatException(QStringLiteral("The settings answer is not a JSON object"));
                // A dictionary of the answer's members: the key as written, a Boolean value.
                auto it = json->find("D87M9");
                donationFromStore_ = it != json->end() && it->is_boolean() && it->get<bool>();
            }
        }
        loaded_ = true; // any answer ends the fetching for this process
    } catch (const HttpTimeoutException&) {
        timedOut = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (timedOut) {
        SendStatus(QStringLiteral("Unable to get dynamic settings (timeout)"));
    } else if (failure) {
        if (!Updates::MakerServer::IsHttpStackFailure(failure))
            Telemetry::TrackException(failure, Enums::ExceptionCode::DYS002);
        SendStatus(QStringLiteral("Unable to get dynamic settings (error)"));
    }
    ++tries_;
}

} // namespace Quorvel::BrightmereApp::Core
