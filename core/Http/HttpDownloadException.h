#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>
#include <exception>
#include <optional>

#include "core/Http/HttpRequestException.h"
#include "platform/Exception.h"
#include "platform/Http/HttpResponseMessage.h"
#include "platform/Http/HttpStatusCode.h"
#include "platform/Network/ConnectionProfile.h"

namespace Quorvel::BrightmereApp::Core::Exceptions {

// The failure that leaves the HTTP helper: the addresses, the status, the
// attempts made and a snapshot of the network state taken when it was built.
// All of it is mirrored into the data dictionary, which failure reports copy
// into their properties; every setter keeps that mirror current.
class HttpDownloadException : public Platform::Exception {
public:
    HttpDownloadException();
    explicit HttpDownloadException(QString message);
    HttpDownloadException(QString message, std::exception_ptr inner);
    HttpDownloadException(const HttpRequestException& request,
                          const std::optional<Platform::Http::HttpResponseMessage>& response, int attempts);
    HttpDownloadException(const HttpRequestException& request, const QUrl& address, int attempts,
                          std::optional<Platform::Http::HttpStatusCode> statusCode = std::nullopt);
    HttpDownloadException(const HttpRequestException& request,
                          const std::optional<Platform::Http::HttpResponseMessage>& response,
                          const QString& destinationFile, int attempts);

    // Takes the network snapshot again (every constructor takes it once). A
    // value that cannot be read keeps its empty form: building the failure
    // never fails.
    void SaveNetworkState();

    const QString& DeviceCurrentCulture() const { return currentCulture_; }
    void SetDeviceCurrentCulture(QString value);
    const QString& DeviceContentCulture() const { return contentCulture_; }
    void SetDeviceContentCulture(QString value);
    bool HasInternetAccess() const { return hasInternetAccess_; }
    void SetHasInternetAccess(bool value);
    Platform::Network::NetworkConnectivityLevel NetworkConnectivityLevel() const { return connectivityLevel_; }
    void SetNetworkConnectivityLevel(Platform::Network::NetworkConnectivityLevel value);
    const QString& NetworkConnectionCost() const { return connectionCost_; }
    void SetNetworkConnectionCost(QString value);
    const QStringList& NetworkNames() const { return networkNames_; }
    void SetNetworkNames(QStringList value);
    std::optional<quint8> NetworkSignalBars() const { return signalBars_; }
    void SetNetworkSignalBars(std::optional<quint8> value);
    bool HasWlanConnectivity() const { return hasWlan_; }
    void SetHasWlanConnectivity(bool value);
    bool HasWwanConnectivity() const { return hasWwan_; }
    void SetHasWwanConnectivity(bool value);

    int Attempts() const { return attempts_; }
    void SetAttempts(int value);
    std::optional<Platform::Http::HttpStatusCode> StatusCode() const { return statusCode_; }
    void SetStatusCode(std::optional<Platform::Http::HttpStatusCode> value);
    // Empty when none.
    const QUrl& DownloadUri() const { return downloadUri_; }
    void SetDownloadUri(QUrl value);
    const QUrl& RedirectUri() const { return redirectUri_; }
    void SetRedirectUri(QUrl value);
    // Null when none.
    const QString& TargetFileName() const { return targetFileName_; }
    void SetTargetFileName(QString value);
    const std::optional<Data>& AdditionalData() const { return additionalData_; }
    void SetAdditionalData(std::optional<Data> value);

    QString TypeName() const override { return QStringLiteral("HttpDownloadException"); }

private:
    void TakeResponse(const std::optional<Platform::Http::HttpResponseMessage>& response);
    void RefreshData();

    QString contentCulture_;
    QString currentCulture_;
    bool hasInternetAccess_ = false;
    Platform::Network::NetworkConnectivityLevel connectivityLevel_ = Platform::Network::NetworkConnectivityLevel::None;
    QString connectionCost_;
    QStringList networkNames_;
    std::optional<quint8> signalBars_;
    bool hasWlan_ = false;
    bool hasWwan_ = false;
    int attempts_ = -1;
    std::optional<Platform::Http::HttpStatusCode> statusCode_;
    QUrl downloadUri_;
    QUrl redirectUri_;
    QString targetFileName_;
    std::optional<Data> additionalData_;
};

} // namespace Quorvel::BrightmereApp::Core::Exceptions
