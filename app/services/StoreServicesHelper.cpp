/*
 * Asks the Store for the publisher's remote variables and copies the audience in the answer into
 * the general settings. InitializeRemoteVariablesAsync runs the whole exchange through a
 * replaceable Seam, which by default reaches the real Store. A process-wide flag is set only after
 * an answer has been handled, so a refusal or an error lets the next call ask again. Failures
 * other than the quiet ones go to telemetry, and none reaches the caller.
 */
#include "app/services/StoreServicesHelper.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "core/Telemetry.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "platform/System/ApiInformation.h"

namespace Quorvel::BrightmereApp::Services {

using Core::Enums::ExceptionCode;
using Platform::Store::StoreSendRequestResult;

namespace {
// The publisher's remote-variables project in the Store.
constexpr const char* kProjectId = "3f9d2a64-71c8-4b05-9e3a-d6b1c8e4f207";
// No Store account, no connection to the Store: nothing to report.
constexpr std::uint32_t kQuietErrors[] = {0x80070525u, 0x80072EE7u};

std::atomic<bool> g_loaded{false};

StoreServicesHelper::Seam DefaultSeam() {
    StoreServicesHelper::Seam seam;
    seam.IsTypePresent = [](const QString& type) { return Platform::System::ApiInformation::IsTypePresent(type); };
    seam.SendRequestAsync = [](std::uint32_t kind, QString body) {
        return Platform::Store::StoreRequestHelper::SendRequestAsync(Platform::Store::StoreContext::GetDefault(), kind,
                                                                     std::move(body));
    };
    return seam;
}

// Pads to eight hex digits: 0x80072EE7 is written "0x80072ee7" and 5 is written "0x00000005".
QString HResultText(std::uint32_t code) { return QStringLiteral("0x%1").arg(code, 8, 16, QLatin1Char('0')); }
} // namespace

StoreServicesHelper::Seam& StoreServicesHelper::Store() {
    static Seam seam = DefaultSeam();
    return seam;
}

bool StoreServicesHelper::IsLoaded() { return g_loaded; }
void StoreServicesHelper::ResetLoaded() { g_loaded = false; }

QString StoreServicesHelper::RemoteVariablesRequestBody() {
    // "parameters" is JSON text held in a string, as the Store reads it.
    nlohmann::ordered_json body;
    body["type"] = "GetRemoteVariables";
    // kProjectId goes in unescaped, so it must hold no quote or backslash; dump() then escapes the
    // quotes of this inner text.
    body["parameters"] = std::string("{ \"projectId\": \"") + kProjectId + "\" }";
    return QString::fromStdString(body.dump());
}

QCoro::Task<> StoreServicesHelper::InitializeRemoteVariablesAsync() {
    if (g_loaded) co_return;
    try {
        // A system without these types is not an error: the call ends with nothing reported and
        // the flag still unset.
        if (!Store().IsTypePresent(QStringLiteral("Windows.Services.Store.StoreRequestHelper")) ||
            !Store().IsTypePresent(QStringLiteral("Windows.Services.Store.StoreSendRequestResult")))
            co_return;
        auto request = Store().SendRequestAsync(RemoteVariablesRequestKind, RemoteVariablesRequestBody());
        const StoreSendRequestResult result = co_await std::move(request);
        if (result.ExtendedError) {
            const std::uint32_t code = *result.ExtendedError;
            for (std::uint32_t quiet : kQuietErrors)
                if (code == quiet) co_return;
            Core::Telemetry::TrackException(
                Platform::Exception(QStringLiteral("The Store refused the remote variables: %1").arg(HResultText(code)),
                                    nullptr, qint32(code)),
                ExceptionCode::SSS002);
            co_return;
        }
        // Text that is not JSON throws here and is reported as SSS001, apart from the SSS002 of a
        // refusal.
        const auto answer = nlohmann::json::parse(result.Response.toStdString());
        // A missing "settings" or "Audience" is a failure: at() throws.
        const auto& audience = answer.at("settings").at("Audience");
        // A string is taken as it is, null counts as empty, and another JSON value is kept as its
        // text: 5 becomes "5" and true becomes "true".
        const QString value = audience.is_string() ? QString::fromStdString(audience.get<std::string>())
                              : audience.is_null() ? QString()
                                                   : QString::fromStdString(audience.dump());
        auto* general = Data::Settings::GeneralSettingsContainer();
        // An empty audience leaves the stored one alone but still counts as an answer.
        if (!value.isEmpty() && value != general->Audience()) general->SetAudience(value);
        g_loaded = true;
    } catch (...) {
        Core::Telemetry::TrackException(std::current_exception(), ExceptionCode::SSS001);
    }
}

} // namespace Quorvel::BrightmereApp::Services
