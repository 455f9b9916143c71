#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "app/services/ActivationArguments.h"

namespace Quorvel::BrightmereApp::Services {

// One window per session: the first `brightmere` owns the program's name on
// the session bus and serves org.freedesktop.Application there; a later
// start hands its activation to it and ends.
class ApplicationBus : public QObject {
    Q_OBJECT
public:
    // The action of a pinned page's launcher: its tile id as the parameter.
    static constexpr const char* TileAction = "tile";

    enum class Claim { Owned, Taken, NoBus };

    // The session bus on a connection of the window's own, apart from the
    // one its blocking calls wait on: what callers queue for the window (a
    // flood of huge calls fills a connection's read limit until the GUI
    // thread takes them) then never holds back a reply the GUI thread waits for.
    static QDBusConnection ServingConnection();

    explicit ApplicationBus(QDBusConnection bus = ServingConnection(), QObject* parent = nullptr);
    ~ApplicationBus() override;

    // Serves the object, then asks for the name.
    Claim ClaimName();
    // Passes an activation to the instance that owns the name; false when
    // it did not take it.
    bool HandOver(const ActivationArguments& activation);
    // Where the served calls go, as activations; the routes taken so far.
    void SetHandlers(std::function<void(const ActivationArguments&)> activate, std::function<QStringList()> routes);

    // The activation a call of org.freedesktop.Application stands for; none
    // for an action or a link that is not the program's. A caller's text
    // over the task host's bounds (an action name, a tile id or notification
    // argument, a link, the number of links) throws ArgumentException quoting
    // only its start: it is neither kept nor logged whole.
    static std::optional<ActivationArguments> FromAction(const QString& name, const QVariantList& parameter);
    static std::optional<ActivationArguments> FromOpen(const QStringList& uris);
    static constexpr qsizetype MaxLinks = 8;

    void Dispatch(const std::optional<ActivationArguments>& activation);
    QStringList Routes() const { return routes_ ? routes_() : QStringList(); }
    const QDBusConnection& Bus() const { return bus_; }

private:
    QDBusConnection bus_;
    bool served_ = false;
    std::function<void(const ActivationArguments&)> activate_;
    std::function<QStringList()> routes_;
};

// org.freedesktop.Application on the program's object; a call over the
// bounds is answered with an error and goes no further.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(ApplicationBus* owner);

public Q_SLOTS:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData, const QDBusMessage& call);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData,
                        const QDBusMessage& call);

private:
    // Dispatches what `read` makes of the call, or answers it with the refusal.
    void Take(const QDBusMessage& call, const std::function<std::optional<ActivationArguments>()>& read);
    ApplicationBus* owner_;
};

// The routes the window took, for the session's diagnostics.
class WindowDiagnosticsAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quorvel.Brightmere.Window")
public:
    explicit WindowDiagnosticsAdaptor(ApplicationBus* owner);

public Q_SLOTS:
    QStringList Routes();

private:
    ApplicationBus* owner_;
};

} // namespace Quorvel::BrightmereApp::Services
