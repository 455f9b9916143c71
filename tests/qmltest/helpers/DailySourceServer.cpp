/*
 * Answers archive requests with 503 and can hold those answers back. The request handler and the
 * test share holding_ and held_ under mutex_, and released_ wakes the waiting handlers.
 */
#include "tests/qmltest/helpers/DailySourceServer.h"

#include "platform/Clock.h"
#include "tests/support/PictureServiceHosts.h"

DailySourceServer::DailySourceServer(QObject* parent) : QObject(parent) {
    server_.RouteHandler("GET", "/HPImageArchive.aspx", [this](const Brightmere::Test::RecordedRequest&) {
        std::unique_lock lock(mutex_);
        ++held_;
        // Waiting gives up the mutex, so setHolding can get in; when nothing is held, it returns
        // at once.
        released_.wait(lock, [this] { return !holding_; });
        --held_;
        return Brightmere::Test::FixtureResponse::Status(503);
    });
    qputenv("BRIGHTMERE_HOST_MAP", Brightmere::Test::PictureServiceHostMap(server_.BaseUrl()));
    // The retries of a refused request wait no real time.
    Quorvel::BrightmereApp::Platform::Delay::Set(std::make_shared<Quorvel::BrightmereApp::Platform::FakeDelay>());
}

DailySourceServer::~DailySourceServer() {
    // Lets waiting handlers finish while mutex_ and released_ still exist.
    setHolding(false);
    Quorvel::BrightmereApp::Platform::Delay::Set(nullptr);
    qunsetenv("BRIGHTMERE_HOST_MAP");
}

bool DailySourceServer::holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void DailySourceServer::setHolding(bool hold) {
    {
        // The lock ends with this block: a slot on holdingChanged may call holding(), which locks
        // the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        if (holding_ == hold) return;
        holding_ = hold;
    }
    released_.notify_all();
    Q_EMIT holdingChanged();
}

int DailySourceServer::archiveRequests() const { return static_cast<int>(server_.RequestsTo("/HPImageArchive.aspx").size()); }

int DailySourceServer::heldRequests() const {
    std::lock_guard lock(mutex_);
    return held_;
}
