/*
 * Turns tracked events and failures into the JSON sent for ingestion, and refuses records that
 * lack a required field. LogRecord::ToJson writes the shared fields, calling the kind's WriteHead
 * after the id and its WriteTail at the end. It leaves out absent fields without complaint, so
 * Validate is a separate step that has to come before it. The JSON type keeps insertion order, so
 * the order of the statements is the order of the output.
 */
#include "platform/Analytics/AnalyticsLogs.h"

#include <algorithm>

namespace Quorvel::BrightmereApp::Platform::Analytics {

namespace {
std::string Utf8(const QString& s) { return s.toStdString(); }

// Throws at the first failed check, so a later statement may rely on the earlier ones having held.
void Require(bool ok, const char* what) {
    if (!ok) throw LogValidationException(QStringLiteral("Log record is not valid: %1").arg(QString::fromUtf8(what)));
}

// Texts a record carries may come from outside (a service's whole answer):
// each is cut to a bounded length, and the marker says that it was.
QString Bounded(const QString& text, qsizetype max) {
    // Lengths are UTF-16 units and the marker counts towards max: with 8192 and a marker of 6
    // units, 8186 are kept, or 8185 when the last of them would be the first half of a surrogate
    // pair.
    if (text.size() <= max) return text;
    const QString marker = kCutMarker.toString();
    qsizetype keep = std::max<qsizetype>(0, max - marker.size());
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep; // no half character
    return text.left(keep) + marker;
}

// Guards against a chain of inner failures that never ends.
constexpr int kMaxInnerDepth = 16;

ErrorRecord Build(const Exception& exception, int depth) {
    ErrorRecord record;
    record.Type = exception.TypeName();
    record.Message = Bounded(exception.Message(), kMaxTextLength);
    // The outermost failure has depth 0 and depth 16 descends no further, so at most 17 nested
    // records come out, even of a chain that leads back to itself.
    if (depth < kMaxInnerDepth)
        if (auto inner = ToException(exception.InnerException()))
            record.InnerExceptions.push_back(Build(*inner, depth + 1));
    return record;
}
} // namespace

// A time of 14:30:00.250 two hours east of UTC ends in "T12:30:00.250Z".
QString FormatTimestamp(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

void Device::Validate() const {
    Require(!SdkName.isEmpty(), "device.sdkName");
    Require(!SdkVersion.isEmpty(), "device.sdkVersion");
    Require(!OsName.isEmpty(), "device.osName");
    Require(!OsVersion.isEmpty(), "device.osVersion");
    Require(!Locale.isEmpty(), "device.locale");
    Require(!AppVersion.isEmpty(), "device.appVersion");
    Require(!AppBuild.isEmpty(), "device.appBuild");
}

Json Device::ToJson() const {
    Json j = Json::object();
    auto put = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) j[key] = Utf8(value);
    };
    put("sdkName", SdkName);
    put("sdkVersion", SdkVersion);
    put("model", Model);
    put("oemName", OemName);
    put("osName", OsName);
    put("osVersion", OsVersion);
    put("osBuild", OsBuild);
    put("locale", Locale);
    // Written unconditionally, unlike the texts, because 0 is a real offset: that of UTC.
    j["timeZoneOffset"] = TimeZoneOffset;
    put("appVersion", AppVersion);
    put("appBuild", AppBuild);
    put("appNamespace", AppNamespace);
    put("carrierCountry", CarrierCountry);
    return j;
}

Json ErrorRecord::ToJson() const {
    Json j = Json::object();
    j["type"] = Utf8(Type);
    j["message"] = Utf8(Message);
    if (!InnerExceptions.empty()) {
        Json inner = Json::array();
        for (const auto& e : InnerExceptions) inner.push_back(e.ToJson());
        j["innerExceptions"] = std::move(inner);
    }
    return j;
}

ErrorRecord BuildErrorRecord(const Exception& exception) { return Build(exception, 0); }

void LogRecord::Validate() const {
    Require(!Id.isNull(), "id");
    // Has to precede the next line, which dereferences the optional.
    Require(Device.has_value(), "device");
    Device->Validate();
}

Json LogRecord::ToJson() const {
    Json j = Json::object();
    j["type"] = Utf8(Type());
    j["id"] = Utf8(Id.toString(QUuid::WithoutBraces));
    WriteHead(j);
    if (Timestamp && Timestamp->isValid()) j["timestamp"] = Utf8(FormatTimestamp(*Timestamp));
    if (Sid) j["sid"] = Utf8(Sid->toString(QUuid::WithoutBraces));
    if (UserId) j["userId"] = Utf8(*UserId);
    if (Device) j["device"] = Device->ToJson();
    // The format has text values only: a value that is none is left out.
    Json props = Json::object();
    // Null and empty differ here: a null value is skipped, while an empty but non-null one is sent
    // as "".
    for (const auto& [key, value] : Properties)
        if (!value.isNull()) props[Utf8(Bounded(key, kMaxKeyLength))] = Utf8(Bounded(value, kMaxTextLength));
    if (!props.empty()) j["properties"] = std::move(props);
    WriteTail(j);
    return j;
}

void EventLog::Validate() const {
    LogRecord::Validate();
    // Only the check trims: a name of nothing but blanks is refused, while one with blanks around
    // it is written as it stands.
    Require(!Name.trimmed().isEmpty(), "name");
}

void EventLog::WriteHead(Json& json) const { json["name"] = Utf8(Name); }

void HandledErrorLog::Validate() const {
    LogRecord::Validate();
    Require(Error.has_value(), "exception");
    Require(!Error->Type.isEmpty(), "exception.type");
}

void HandledErrorLog::WriteTail(Json& json) const {
    if (Error) json["exception"] = Error->ToJson();
    if (!Binaries.empty()) json["binaries"] = Binaries;
}

QByteArray LogContainer::Serialize(const std::vector<Json>& logs) {
    Json container = Json::object();
    container["logs"] = logs;
    return QByteArray::fromStdString(container.dump());
}

} // namespace Quorvel::BrightmereApp::Platform::Analytics
