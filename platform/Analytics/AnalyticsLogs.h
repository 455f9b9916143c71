#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/Exception.h"
#include "platform/OrderedMap.h"

// The log records of the analytics client, in the service's ingestion format:
// a container {"logs": [...]} whose records carry their kind in "type".
namespace Quorvel::BrightmereApp::Platform::Analytics {

using PropertyMap = OrderedMap<QString, QString>;
using Json = nlohmann::ordered_json;

// The longest property value and failure message a record carries, and the
// longest property name; a longer one is cut and ends with the marker.
inline constexpr qsizetype kMaxTextLength = 8192;
inline constexpr qsizetype kMaxKeyLength = 256;
inline constexpr QStringView kCutMarker = u"…[cut]";

// A record that does not pass its own check.
BRIGHTMERE_EXCEPTION(LogValidationException, Exception)

// The device and application a record comes from.
struct Device {
    QString SdkName;
    QString SdkVersion;
    QString Model;
    QString OemName;
    QString OsName;
    QString OsVersion;
    QString OsBuild;
    QString Locale;
    int TimeZoneOffset = 0; // minutes east of UTC
    QString AppVersion;
    QString AppBuild;
    QString AppNamespace;
    QString CarrierCountry; // the country code given to the client

    void Validate() const;
    Json ToJson() const;
};

// One failure as the error record describes it, inner failures included.
struct ErrorRecord {
    QString Type;
    QString Message;
    std::vector<ErrorRecord> InnerExceptions;

    Json ToJson() const;
};

// The client's error-log builder: the failure, its type and its chain of
// inner failures.
ErrorRecord BuildErrorRecord(const Exception& exception);

// The fields every record kind shares.
class LogRecord {
public:
    virtual ~LogRecord() = default;

    QUuid Id;
    std::optional<QDateTime> Timestamp;
    std::optional<QUuid> Sid;
    std::optional<QString> UserId;
    std::optional<Analytics::Device> Device;
    PropertyMap Properties;

    virtual QString Type() const = 0;
    // Throws LogValidationException when the record cannot be sent.
    virtual void Validate() const;
    Json ToJson() const;

protected:
    // The kind's own fields: those right after the id, and those at the end.
    virtual void WriteHead(Json&) const {}
    virtual void WriteTail(Json&) const {}
};

class EventLog final : public LogRecord {
public:
    QString Name;

    QString Type() const override { return QStringLiteral("event"); }
    void Validate() const override;

protected:
    void WriteHead(Json& json) const override;
};

class HandledErrorLog final : public LogRecord {
public:
    std::optional<ErrorRecord> Error;
    std::vector<Json> Binaries; // none are built here: no native crash dumps

    QString Type() const override { return QStringLiteral("handledError"); }
    void Validate() const override;

protected:
    void WriteTail(Json& json) const override;
};

// The body of one ingestion request.
class LogContainer {
public:
    static QByteArray Serialize(const std::vector<Json>& logs);
    static QByteArray Serialize(const LogRecord& log) { return Serialize(std::vector<Json>{log.ToJson()}); }
};

// Times as the ingestion format writes them: UTC with milliseconds.
QString FormatTimestamp(const QDateTime& time);

} // namespace Quorvel::BrightmereApp::Platform::Analytics
