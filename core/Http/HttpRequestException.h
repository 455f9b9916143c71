/*
 * Adds an optional response and an attempt number to the platform exception. Both can be given at
 * construction or set later, so a handler that catches the exception by reference can complete it
 * before passing it on.
 */
#pragma once
#include <QString>
#include <exception>
#include <optional>

#include "platform/Exception.h"
#include "platform/Http/HttpResponseMessage.h"

namespace Quorvel::BrightmereApp::Core::Exceptions {

// The failure of one HTTP attempt, with the answer it got (if any) and the
// number of that attempt. The HTTP helper raises and handles it itself.
class HttpRequestException : public Platform::Exception {
public:
    static inline const QString DefaultMessage = QStringLiteral("The request is not successfully");

    HttpRequestException();
    explicit HttpRequestException(QString message);
    HttpRequestException(std::optional<Platform::Http::HttpResponseMessage> response, int attempts);
    HttpRequestException(QString message, std::optional<Platform::Http::HttpResponseMessage> response, int attempts);
    HttpRequestException(QString message, std::exception_ptr inner);
    HttpRequestException(QString message, std::exception_ptr inner,
                         std::optional<Platform::Http::HttpResponseMessage> response, int attempts);

    // The reference points into the exception: copy the response if it must outlive the handler or
    // a later SetResponseMessage. Test the optional before use, since a failure without an answer
    // leaves it empty.
    const std::optional<Platform::Http::HttpResponseMessage>& ResponseMessage() const { return response_; }
    void SetResponseMessage(std::optional<Platform::Http::HttpResponseMessage> response) {
        response_ = std::move(response);
    }
    int Attempts() const { return attempts_; }
    void SetAttempts(int attempts) { attempts_ = attempts; }

    QString TypeName() const override { return QStringLiteral("HttpRequestException"); }

private:
    std::optional<Platform::Http::HttpResponseMessage> response_;
    // Counting starts at 1, so an exception built without a count stands for the first attempt.
    int attempts_ = 1;
};

} // namespace Quorvel::BrightmereApp::Core::Exceptions
