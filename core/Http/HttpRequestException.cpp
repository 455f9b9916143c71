/*
 * Each constructor hands the text, and the inner exception if there is one, to the base class and
 * then fills the two HTTP fields. Constructors that take no response or attempt count leave the
 * header's initial values: no response and attempt 1.
 */
#include "core/Http/HttpRequestException.h"

namespace Quorvel::BrightmereApp::Core::Exceptions {

using Platform::Http::HttpResponseMessage;

HttpRequestException::HttpRequestException() : Exception(DefaultMessage) {}

HttpRequestException::HttpRequestException(QString message) : Exception(std::move(message)) {}

HttpRequestException::HttpRequestException(std::optional<HttpResponseMessage> response, int attempts)
    : Exception(DefaultMessage), response_(std::move(response)), attempts_(attempts) {}

HttpRequestException::HttpRequestException(QString message, std::optional<HttpResponseMessage> response, int attempts)
    : Exception(std::move(message)), response_(std::move(response)), attempts_(attempts) {}

// For a failure that brought no answer, such as one wrapped from another exception. A caller that
// knows the attempt number must add it with SetAttempts, or it reads as 1.
HttpRequestException::HttpRequestException(QString message, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)) {}

HttpRequestException::HttpRequestException(QString message, std::exception_ptr inner,
                                           std::optional<HttpResponseMessage> response, int attempts)
    : Exception(std::move(message), std::move(inner)), response_(std::move(response)), attempts_(attempts) {}

} // namespace Quorvel::BrightmereApp::Core::Exceptions
