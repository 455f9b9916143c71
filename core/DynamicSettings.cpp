#include "core/DynamicSettings.h"

#include "core/Device/Device.h"
#include "core/Telemetry.h"
#include "core/Updates/MakerServer.h"

namespace Quorvel::BrightmereApp::Core {

namespace {
constexpr std::chrono::milliseconds kTimeout{5000};
constexpr int kMaxTries = 6;

const QString kEvent = QStringLiteral("GetDynamicSettings");

void SendStatus(const QString& status) {
    StringProperties properties{{QStringLiteral("Status"), status}};
    Telemetry::TrackEvent(kEvent, &properties);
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

    std::function<Platform::Http::HttpRequestMessage()> request = [address] {
        Platform::Http::HttpRequestMessage message;
        message.RequestUri = address;
        message.FollowRedirects = true;
        message.Timeout = Updates::MakerServer::Timeout(kTimeout);
        return message;
    };
    Updates::MakerServer::Exchange how{kEvent, QStringLiteral("Unable to get dynamic settings"),
                                       QStringLiteral("The settings answer is not a JSON object"),
                                       Enums::ExceptionCode::DYS001, Enums::ExceptionCode::DYS002};
    const Updates::MakerServer::ExchangeResult answer =
        co_await Updates::MakerServer::ExchangeAsync(std::move(request), std::move(how));
    if (answer.Body) {
        // A dictionary of the answer's members: the key as written, a Boolean value.
        auto it = answer.Body->find("D87M9");
        donationFromStore_ = it != answer.Body->end() && it->is_boolean() && it->get<bool>();
    }
    if (answer.Answered) loaded_ = true; // any answer ends the fetching for this process
    ++tries_;
}

} // namespace Quorvel::BrightmereApp::Core
