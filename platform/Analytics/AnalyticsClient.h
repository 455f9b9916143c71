#pragma once
#include <QString>
#include <QUuid>
#include <initializer_list>
#include <optional>

#include "platform/Analytics/AnalyticsLogs.h"
#include "platform/Analytics/LogQueue.h"

namespace Quorvel::BrightmereApp::Platform::Analytics {

// Our own usage-analytics and crash-report client: one per process. Tracked
// records go into the local log queue (Paths::LocalFolder()), which the client
// sends to the ingestion endpoint in batches from its own thread; a record
// leaves the queue only once the server has taken it. With no endpoint the
// records are kept (bounded) and nothing is sent.
class AnalyticsClient {
public:
    // Once per process; later calls are ignored. Throws ArgumentException for
    // an empty secret, and the queue's failure when it cannot be opened.
    static void Start(const QString& appSecret, std::initializer_list<Service> services);
    static bool IsStarted();
    // Ends the client: no round starts any more, the one under way is waited
    // for, and the queue and the upload lock are closed, so that nothing is
    // written in the user's folders afterwards. Records tracked later are
    // ignored. Start starts it again, in the folders of that time.
    static void Stop();

    // The country code written into the device record of every log.
    static void SetCountryCode(const QString& code);

    // A started service is enabled until switched off. Switching it off drops
    // its queued records: nothing collected is sent against the user's choice.
    static void SetEnabled(Service service, bool enabled);
    static bool IsEnabled(Service service);

    // Queued when the service is started and enabled; otherwise ignored.
    // Throws LogValidationException for a record that could not be sent.
    static void TrackEvent(const QString& name, const PropertyMap& properties);
    static void TrackError(const Exception& exception, const PropertyMap& properties);
    static void TrackError(const ErrorRecord& error, const PropertyMap& properties);

    // None until started.
    static std::optional<QUuid> InstallId();
    static std::optional<QString> CurrentUserId();
    static Analytics::Device DeviceInformation();

    // Sends what the queue holds now and waits until that is done or has
    // failed. Returns at once without an endpoint, before Start, or when called
    // on the client's own thread.
    static void Flush();

    // The ingestion base address; the build's value unless replaced here.
    static QString IngestionEndpoint();
    static void SetIngestionEndpoint(const QString& endpoint);

    // The queue's file, in the local folder.
    static QString QueuePath();
};

} // namespace Quorvel::BrightmereApp::Platform::Analytics
