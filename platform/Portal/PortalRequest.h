#pragma once
#include <QCoroTask>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <chrono>
#include <optional>

namespace Quorvel::BrightmereApp::Platform::Portal {

inline constexpr const char* Service = "org.freedesktop.portal.Desktop";
inline constexpr const char* Path = "/org/freedesktop/portal/desktop";

// The answer of a portal request: its response code (0 done, 1 cancelled by
// the user, 2 ended otherwise) and its results.
struct RequestAnswer {
    uint response = 2;
    QVariantMap results;
};

// Why a request has no answer.
enum class RequestFailure { CallRefused, NoAnswerInTime };

struct RequestOutcome {
    std::optional<RequestAnswer> answer;
    RequestFailure failure = RequestFailure::CallRefused;
    QString error; // the portal's refusal, when there was one
};

// Calls `method` of the portal's `interface` with `arguments` then an options
// map (a handle token of our own added), and waits for the Response of the
// Request object the call makes: listened for before the call, by the
// documented name, and by the name the portal answers when an older one
// names it otherwise. `limit` ends the wait without an answer; none waits
// as long as the user takes.
QCoro::Task<RequestOutcome> RequestAsync(QString interface, QString method, QVariantList arguments, QVariantMap options,
                                         std::optional<std::chrono::milliseconds> limit);

// Whether the portal is on the session bus (or can be started by it) and
// offers `interface`: the front end has it only when a desktop back end does.
bool OffersInterface(const QString& interface);

} // namespace Quorvel::BrightmereApp::Platform::Portal
