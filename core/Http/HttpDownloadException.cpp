/*
 * Builds the download failure and mirrors its fields into the dictionary inherited from the base
 * exception. Each constructor first reads the network state, then takes over the response if it
 * was given one, and calls RefreshData last, because only that step carries the fields into the
 * dictionary. Later changes through a setter run the same full refresh.
 */
#include "core/Http/HttpDownloadException.h"

#include "core/Device/Device.h"
#include "platform/Locale.h"

namespace Quorvel::BrightmereApp::Core::Exceptions {

using Platform::Http::HttpResponseMessage;
using Platform::Http::HttpStatusCode;

// Without a request there is nothing to fill in: the dictionary shows -1 attempts, no status and
// empty addresses.
HttpDownloadException::HttpDownloadException() : Exception() {
    SaveNetworkState();
    RefreshData();
}

HttpDownloadException::HttpDownloadException(QString message) : Exception(std::move(message)) {
    SaveNetworkState();
    RefreshData();
}

HttpDownloadException::HttpDownloadException(QString message, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)) {
    SaveNetworkState();
    RefreshData();
}

// The request failure lends its message and its own inner failure, not itself.
HttpDownloadException::HttpDownloadException(const HttpRequestException& request,
                                             const std::optional<HttpResponseMessage>& response, int attempts)
    : Exception(request.Message(), request.InnerException()), attempts_(attempts), additionalData_(request.GetData()) {
    SaveNetworkState();
    // Has to run before RefreshData, otherwise the addresses and the status would be missing from
    // the dictionary.
    TakeResponse(response);
    RefreshData();
}

// For failures without a response at hand: the caller supplies the address and, if known, the
// status, and the redirect address stays empty.
HttpDownloadException::HttpDownloadException(const HttpRequestException& request, const QUrl& address, int attempts,
                                             std::optional<HttpStatusCode> statusCode)
    : Exception(request.Message(), request.InnerException()), attempts_(attempts), statusCode_(statusCode),
      downloadUri_(address), additionalData_(request.GetData()) {
    SaveNetworkState();
    RefreshData();
}

// A null destination is stored as an empty string, so the name is never null after this
// constructor.
HttpDownloadException::HttpDownloadException(const HttpRequestException& request,
                                             const std::optional<HttpResponseMessage>& response,
                                             const QString& destinationFile, int attempts)
    : Exception(request.Message(), request.InnerException()), attempts_(attempts),
      targetFileName_(destinationFile.isNull() ? QStringLiteral("") : destinationFile),
      additionalData_(request.GetData()) {
    SaveNetworkState();
    TakeResponse(response);
    RefreshData();
}

// Without a response the address, status and redirect fields keep what they hold.
void HttpDownloadException::TakeResponse(const std::optional<HttpResponseMessage>& response) {
    if (!response) return;
    downloadUri_ = response->RequestUri;
    statusCode_ = response->StatusCode;
    redirectUri_ = response->Location();
}

namespace {
// Swallows whatever the reading throws. Each value gets its own call, so one failed reading
// doesn't cost the others, and the field it should have filled stays as it was.
template <typename F>
void Guarded(F&& read) {
    try {
        read();
    } catch (...) {}
}
} // namespace

// Fills the fields only; the dictionary follows when RefreshData runs.
void HttpDownloadException::SaveNetworkState() {
    using Level = Platform::Network::NetworkConnectivityLevel;
    Guarded([&] { contentCulture_ = Device::ContentCulture(); });
    Guarded([&] { currentCulture_ = Platform::Locale::CultureName(Device::CurrentCulture()); });
    Guarded([&] {
        // The rule the gate applies to the default constraint, once more.
        hasInternetAccess_ = false;
        // The flag is already false here, so a missing profile or an exception further down reads
        // as "no access" and not as an earlier result.
        auto profile = Device::GetInternetConnectionProfile();
        if (!profile) return;
        Level level = Device::TryGetNetworkConnectivityLevel(&*profile);
        // Access needs all three: some connectivity, no limited cellular network, and no limit
        // arising from the level and the connection cost.
        hasInternetAccess_ = level != Level::None && !Device::HasLimitedCellularNetwork(*profile) &&
                             !Device::HasLimitedNetwork(level, Device::TryGetConnectionCost(&*profile));
    });
    Guarded([&] { connectivityLevel_ = Device::NetworkConnectivityLevel(); });
    Guarded([&] { connectionCost_ = Device::NetworkConnectionCost(); });
    Guarded([&] { networkNames_ = Device::NetworkNames(); });
    Guarded([&] { signalBars_ = Device::NetworkSignalBars(); });
    Guarded([&] { hasWlan_ = Device::HasWlanConnection(); });
    Guarded([&] { hasWwan_ = Device::HasWwanConnection(); });
}

// Writes every entry anew from the fields, whichever of them changed. Values that are absent still
// get their key, so a report has the same basic set of keys for each failure.
void HttpDownloadException::RefreshData() {
    Data& data = GetData();
    auto text = [](const QUrl& url) { return url.isEmpty() ? QStringLiteral("") : url.toString(); };
    data.set(QStringLiteral("DeviceContentCulture"), contentCulture_);
    data.set(QStringLiteral("DeviceCurrentCulture"), currentCulture_);
    data.set(QStringLiteral("HasInternetAccess"), hasInternetAccess_);
    data.set(QStringLiteral("NetworkConnectivityLevel"), Platform::Network::ToString(connectivityLevel_));
    data.set(QStringLiteral("NetworkConnectionCost"), connectionCost_);
    data.set(QStringLiteral("NetworkNames"), networkNames_.join(QLatin1Char(',')));
    // An unknown signal becomes an invalid QVariant, which keeps it apart from a measured 0 bars.
    data.set(QStringLiteral("NetworkSignalBars"), signalBars_ ? QVariant(int(*signalBars_)) : QVariant());
    data.set(QStringLiteral("HasWlanConnectivity"), hasWlan_);
    data.set(QStringLiteral("HasWwanConnectivity"), hasWwan_);
    data.set(QStringLiteral("Attempts"), attempts_);
    data.set(QStringLiteral("StatusCode"), statusCode_ ? Platform::Http::ToString(*statusCode_) : QStringLiteral(""));
    data.set(QStringLiteral("DownloadUri"), text(downloadUri_));
    data.set(QStringLiteral("RedirectUri"), text(redirectUri_));
    data.set(QStringLiteral("TargetFileName"),
             targetFileName_.isNull() ? QStringLiteral("") : targetFileName_.trimmed());
    // Comes after the fixed entries, so for a key that occurs in both, the additional value is the
    // later write.
    if (additionalData_)
        for (const auto& [key, value] : *additionalData_) data.set(key, value);
}

// Generates one setter per field: the value is moved in, then the whole dictionary is rewritten. A
// new field needs a line in the list below, a declaration in the class and an entry in
// RefreshData.
#define SETTER(Name, Type, member)                                                                                     \
    void HttpDownloadException::Set##Name(Type value) {                                                                \
        member = std::move(value);                                                                                     \
        RefreshData();                                                                                                 \
    }
SETTER(DeviceCurrentCulture, QString, currentCulture_)
SETTER(DeviceContentCulture, QString, contentCulture_)
SETTER(HasInternetAccess, bool, hasInternetAccess_)
SETTER(NetworkConnectivityLevel, Platform::Network::NetworkConnectivityLevel, connectivityLevel_)
SETTER(NetworkConnectionCost, QString, connectionCost_)
SETTER(NetworkNames, QStringList, networkNames_)
SETTER(NetworkSignalBars, std::optional<quint8>, signalBars_)
SETTER(HasWlanConnectivity, bool, hasWlan_)
SETTER(HasWwanConnectivity, bool, hasWwan_)
SETTER(Attempts, int, attempts_)
SETTER(StatusCode, std::optional<HttpStatusCode>, statusCode_)
SETTER(DownloadUri, QUrl, downloadUri_)
SETTER(RedirectUri, QUrl, redirectUri_)
SETTER(TargetFileName, QString, targetFileName_)
SETTER(AdditionalData, std::optional<Data>, additionalData_)
#undef SETTER

} // namespace Quorvel::BrightmereApp::Core::Exceptions
