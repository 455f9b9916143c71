/*
 * Carries a shared element from one page to the next. prepareToAnimate makes an animation under a
 * key, the next page fetches it with getAnimation and calls tryStart, and the service's signals
 * tell the views about it. The view, cancel, a newer animation under the same key and the timer
 * all end in complete.
 */
#include "app/controls/ConnectedAnimationService.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace Quorvel::BrightmereApp::Controls {

ConnectedAnimation::ConnectedAnimation(QString key, QQuickItem* source, int timeoutMs, QObject* parent)
    : QObject(parent), key_(std::move(key)), source_(source) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ConnectedAnimation::complete);
    // This first deadline covers the wait for a start; tryStart restarts the same timer, with the
    // defaults for 300 + 3000 = 3300 ms.
    deadline_.start(timeoutMs);
}

bool ConnectedAnimation::tryStart(QQuickItem* destination) {
    if (completed_ || !destination || destination_) return false;
    destination_ = destination;
    auto* service = ConnectedAnimationService::Instance();
    // A flight that its view never ends is ended after its time.
    deadline_.start(service->durationMs() + service->timeoutMs());
    Q_EMIT started();
    Q_EMIT service->animationStarted(this);
    // Queued, so complete runs from the event loop after tryStart has returned true to its caller.
    if (!service->HasView()) QMetaObject::invokeMethod(this, &ConnectedAnimation::complete, Qt::QueuedConnection);
    return true;
}

void ConnectedAnimation::complete() {
    if (completed_) return;
    // Set before the signal, so a handler that calls complete again returns at once.
    completed_ = true;
    deadline_.stop();
    Q_EMIT completed();
    deleteLater();
}

ConnectedAnimationService* ConnectedAnimationService::Instance() {
    static ConnectedAnimationService* instance = [] {
        auto* s = new ConnectedAnimationService(QCoreApplication::instance());
        QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
        return s;
    }();
    return instance;
}

ConnectedAnimationService* ConnectedAnimationService::create(QQmlEngine*, QJSEngine*) { return Instance(); }

void ConnectedAnimationService::setTimeoutMs(int value) {
    if (timeoutMs_ == value) return;
    timeoutMs_ = value;
    Q_EMIT timingChanged();
}

void ConnectedAnimationService::setDurationMs(int value) {
    if (durationMs_ == value) return;
    durationMs_ = value;
    Q_EMIT timingChanged();
}

ConnectedAnimation* ConnectedAnimationService::prepareToAnimate(const QString& key, QQuickItem* source) {
    if (auto before = animations_.value(key)) before->complete();
    auto* animation = new ConnectedAnimation(key, source, timeoutMs_, this);
    QQmlEngine::setObjectOwnership(animation, QQmlEngine::CppOwnership);
    animations_.insert(key, animation);
    Q_EMIT animationPrepared(animation);
    return animation;
}

ConnectedAnimation* ConnectedAnimationService::getAnimation(const QString& key) const {
    auto animation = animations_.value(key);
    // A completed animation stays in the hash until its deferred deletion clears the QPointer, so
    // the flag is tested too.
    return animation && !animation->isCompleted() ? animation.data() : nullptr;
}

} // namespace Quorvel::BrightmereApp::Controls
