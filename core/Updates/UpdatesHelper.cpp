/*
 * Builds a POST that describes this installation, has MakerServer::ExchangeAsync carry it out, and
 * turns the returned body into the update verdict. A missing service address or network ends the
 * check before any request is built. Nothing is kept between calls, so each check stands on its
 * own.
 */
#include "core/Updates/UpdatesHelper.h"

#include "core/Application.h"
#include "core/Device/Device.h"
#include "core/Updates/MakerServer.h"
#include "platform/Locale.h"

namespace Quorvel::BrightmereApp::Core::Updates {

using Platform::Http::HttpRequestMessage;

namespace {
constexpr std::chrono::milliseconds kTimeout{20000};
} // namespace

CheckUpdateModel UpdatesHelper::CurrentInstallation() {
    CheckUpdateModel model;
    model.Version = Application::ShortStoreVersion();
    // Without a flight identifier the model carries a null QString, since the field itself is not
    // optional.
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

    // This is a recipe for the message, not the message: each call builds a new one and reads
    // CurrentInstallation again. The address is captured by value, so the callable stays valid
    // after it is moved away.
    std::function<HttpRequestMessage()> request = [address] {
        HttpRequestMessage message;
        message.Method = "POST";
        message.RequestUri = address;
        message.Content = QByteArray::fromStdString(CurrentInstallation().ToJson().dump());
        message.Headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
        message.FollowRedirects = true;
        message.Timeout = MakerServer::Timeout(kTimeout);
        return message;
    };
    // The values are matched by position. The two exception codes share a type, as do the three
    // leading strings, so swapping them would still compile.
    MakerServer::Exchange how{QStringLiteral("CheckAppUpdates"),
                              QStringLiteral("Unable to check"),
                              QStringLiteral("The update check answer is not a JSON object"),
                              Enums::ExceptionCode::UPD006,
                              Enums::ExceptionCode::UPD007,
                              /*AcceptNotModified=*/true,
                              /*AcceptedStatus=*/QStringLiteral("Ok")};
    const MakerServer::ExchangeResult answer = co_await MakerServer::ExchangeAsync(std::move(request), std::move(how));
    std::optional<CheckUpdateResultModel> result;
    // Without a body the result stays empty, and the caller cannot tell that from the early exits
    // above.
    if (answer.Body) result = CheckUpdateResultModel::FromJson(*answer.Body);
    co_return result;
}

} // namespace Quorvel::BrightmereApp::Core::Updates
