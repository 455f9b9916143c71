#include "platform/Http/HttpStatusCode.h"

namespace Quorvel::BrightmereApp::Platform::Http {

QString ToString(HttpStatusCode code) {
    switch (code) {
    case HttpStatusCode::None: return QStringLiteral("None");
    case HttpStatusCode::Continue: return QStringLiteral("Continue");
    case HttpStatusCode::SwitchingProtocols: return QStringLiteral("SwitchingProtocols");
    case HttpStatusCode::Processing: return QStringLiteral("Processing");
    case HttpStatusCode::Ok: return QStringLiteral("Ok");
    case HttpStatusCode::Created: return QStringLiteral("Created");
    case HttpStatusCode::Accepted: return QStringLiteral("Accepted");
    case HttpStatusCode::NonAuthoritativeInformation: return QStringLiteral("NonAuthoritativeInformation");
    case HttpStatusCode::NoContent: return QStringLiteral("NoContent");
    case HttpStatusCode::ResetContent: return QStringLiteral("ResetContent");
    case HttpStatusCode::PartialContent: return QStringLiteral("PartialContent");
    case HttpStatusCode::MultiStatus: return QStringLiteral("MultiStatus");
    case HttpStatusCode::AlreadyReported: return QStringLiteral("AlreadyReported");
    case HttpStatusCode::IMUsed: return QStringLiteral("IMUsed");
    case HttpStatusCode::MultipleChoices: return QStringLiteral("MultipleChoices");
    case HttpStatusCode::MovedPermanently: return QStringLiteral("MovedPermanently");
    case HttpStatusCode::Found: return QStringLiteral("Found");
    case HttpStatusCode::SeeOther: return QStringLiteral("SeeOther");
    case HttpStatusCode::NotModified: return QStringLiteral("NotModified");
    case HttpStatusCode::UseProxy: return QStringLiteral("UseProxy");
    case HttpStatusCode::TemporaryRedirect: return QStringLiteral("TemporaryRedirect");
    case HttpStatusCode::PermanentRedirect: return QStringLiteral("PermanentRedirect");
    case HttpStatusCode::BadRequest: return QStringLiteral("BadRequest");
    case HttpStatusCode::Unauthorized: return QStringLiteral("Unauthorized");
    case HttpStatusCode::PaymentRequired: return QStringLiteral("PaymentRequired");
    case HttpStatusCode::Forbidden: return QStringLiteral("Forbidden");
    case HttpStatusCode::NotFound: return QStringLiteral("NotFound");
    case HttpStatusCode::MethodNotAllowed: return QStringLiteral("MethodNotAllowed");
    case HttpStatusCode::NotAcceptable: return QStringLiteral("NotAcceptable");
    case HttpStatusCode::ProxyAuthenticationRequired: return QStringLiteral("ProxyAuthenticationRequired");
    case HttpStatusCode::RequestTimeout: return QStringLiteral("RequestTimeout");
    case HttpStatusCode::Conflict: return QStringLiteral("Conflict");
    case HttpStatusCode::Gone: return QStringLiteral("Gone");
    case HttpStatusCode::LengthRequired: return QStringLiteral("LengthRequired");
    case HttpStatusCode::PreconditionFailed: return QStringLiteral("PreconditionFailed");
    case HttpStatusCode::RequestEntityTooLarge: return QStringLiteral("RequestEntityTooLarge");
    case HttpStatusCode::RequestUriTooLong: return QStringLiteral("RequestUriTooLong");
    case HttpStatusCode::UnsupportedMediaType: return QStringLiteral("UnsupportedMediaType");
    case HttpStatusCode::RequestedRangeNotSatisfiable: return QStringLiteral("RequestedRangeNotSatisfiable");
    case HttpStatusCode::ExpectationFailed: return QStringLiteral("ExpectationFailed");
    case HttpStatusCode::UnprocessableEntity: return QStringLiteral("UnprocessableEntity");
    case HttpStatusCode::Locked: return QStringLiteral("Locked");
    case HttpStatusCode::FailedDependency: return QStringLiteral("FailedDependency");
    case HttpStatusCode::UpgradeRequired: return QStringLiteral("UpgradeRequired");
    case HttpStatusCode::PreconditionRequired: return QStringLiteral("PreconditionRequired");
    case HttpStatusCode::TooManyRequests: return QStringLiteral("TooManyRequests");
    case HttpStatusCode::RequestHeaderFieldsTooLarge: return QStringLiteral("RequestHeaderFieldsTooLarge");
    case HttpStatusCode::InternalServerError: return QStringLiteral("InternalServerError");
    case HttpStatusCode::NotImplemented: return QStringLiteral("NotImplemented");
    case HttpStatusCode::BadGateway: return QStringLiteral("BadGateway");
    case HttpStatusCode::ServiceUnavailable: return QStringLiteral("ServiceUnavailable");
    case HttpStatusCode::GatewayTimeout: return QStringLiteral("GatewayTimeout");
    case HttpStatusCode::HttpVersionNotSupported: return QStringLiteral("HttpVersionNotSupported");
    case HttpStatusCode::VariantAlsoNegotiates: return QStringLiteral("VariantAlsoNegotiates");
    case HttpStatusCode::InsufficientStorage: return QStringLiteral("InsufficientStorage");
    case HttpStatusCode::LoopDetected: return QStringLiteral("LoopDetected");
    case HttpStatusCode::NotExtended: return QStringLiteral("NotExtended");
    case HttpStatusCode::NetworkAuthenticationRequired: return QStringLiteral("NetworkAuthenticationRequired");
    }
    return QString::number(static_cast<int>(code));
}

} // namespace Quorvel::BrightmereApp::Platform::Http
