#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace Quorvel::BrightmereApp::Controls {

// One shared-element transition from an element of one page to an element of
// the next. It always completes: when it ends on its destination, when it is
// cancelled, or when no page starts it before its time-out.
class ConnectedAnimation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ConnectedAnimationService.")
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QQuickItem* source READ source CONSTANT)
    Q_PROPERTY(QQuickItem* destination READ destination NOTIFY started)
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY completed)
public:
    ConnectedAnimation(QString key, QQuickItem* source, int timeoutMs, QObject* parent);

    QString key() const { return key_; }
    QQuickItem* source() const { return source_; }
    QQuickItem* destination() const { return destination_; }
    bool isCompleted() const { return completed_; }

    // Starts the flight to the destination; false when the animation has
    // completed already or there is no destination.
    Q_INVOKABLE bool tryStart(QQuickItem* destination);
    Q_INVOKABLE void cancel() { complete(); }
    // The view calls it when the flight is over; once only has an effect.
    Q_INVOKABLE void complete();

Q_SIGNALS:
    void started();
    void completed();

private:
    friend class ConnectedAnimationService;
    QString key_;
    QPointer<QQuickItem> source_;
    QPointer<QQuickItem> destination_;
    bool completed_ = false;
    QTimer deadline_;
};

// The process's shared-element transitions by key. SharedElementTransition
// items draw them; without one a started animation completes at once.
class ConnectedAnimationService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // How long a prepared animation waits for a page to start it, and how
    // long a started one may fly before it is ended.
    Q_PROPERTY(int timeoutMs READ timeoutMs WRITE setTimeoutMs NOTIFY timingChanged)
    Q_PROPERTY(int durationMs READ durationMs WRITE setDurationMs NOTIFY timingChanged)
public:
    static ConnectedAnimationService* Instance();
    static ConnectedAnimationService* create(QQmlEngine*, QJSEngine*);

    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int value);
    int durationMs() const { return durationMs_; }
    void setDurationMs(int value);

    // A new animation under the key (one before it under that key completes).
    Q_INVOKABLE Quorvel::BrightmereApp::Controls::ConnectedAnimation* prepareToAnimate(const QString& key,
                                                                                     QQuickItem* source);
    // The animation under the key that has not completed yet, or null.
    Q_INVOKABLE Quorvel::BrightmereApp::Controls::ConnectedAnimation* getAnimation(const QString& key) const;

    Q_INVOKABLE void attachView() { ++views_; }
    Q_INVOKABLE void detachView() { views_ = std::max(0, views_ - 1); }
    bool HasView() const { return views_ > 0; }

Q_SIGNALS:
    void timingChanged();
    void animationPrepared(Quorvel::BrightmereApp::Controls::ConnectedAnimation* animation);
    void animationStarted(Quorvel::BrightmereApp::Controls::ConnectedAnimation* animation);

private:
    explicit ConnectedAnimationService(QObject* parent = nullptr) : QObject(parent) {}
    QHash<QString, QPointer<ConnectedAnimation>> animations_;
    int timeoutMs_ = 3000;
    int durationMs_ = 300;
    int views_ = 0;
};

} // namespace Quorvel::BrightmereApp::Controls
