#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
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

    explicit ApplicationBus(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~ApplicationBus() override;

    // Serves the object, then asks for the name.
    Claim ClaimName();
    // Passes an activation to the instance that owns the name; false when
    // it did not take it.
    bool HandOver(const ActivationArguments& activation);
    // Where the served calls go, as activations; the routes taken so far.
    void SetHandlers(std::function<void(const ActivationArguments&)> activate, std::function<QStringList()> routes);

    // The activation a call of org.freedesktop.Application stands for; none
    // for an action or a link that is not the program's.
    static std::optional<ActivationArguments> FromAction(const QString& name, const QVariantList& parameter);
    static std::optional<ActivationArguments> FromOpen(const QStringList& uris);

    void Dispatch(const std::optional<ActivationArguments>& activation);
    QStringList Routes() const { return routes_ ? routes_() : QStringList(); }

private:
    QDBusConnection bus_;
    bool served_ = false;
    std::function<void(const ActivationArguments&)> activate_;
    std::function<QStringList()> routes_;
};

// org.freedesktop.Application on the program's object.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(ApplicationBus* owner);

public Q_SLOTS:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

private:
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
