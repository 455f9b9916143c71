#pragma once
// A notification server on a private bus (python3-dbusmock's
// notification_daemon template) and the desktop's per-application switch,
// shared by the notification tests of the platform and the core layer.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "tests/support/PrivateBus.h"

namespace Brightmere::Test {

struct NotifyCall {
    // The id the server answered: the template numbers new notifications
    // from 1 and keeps a replaced one's (counted from the calls, so it holds
    // only while ClearCalls was not used).
    uint id = 0;
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
};

class NotificationServerMock {
public:
    // `capabilities`: blank-separated, the template's own list when empty.
    explicit NotificationServerMock(PrivateBus& bus, const QString& capabilities = {}) {
        bus.StartTemplate(QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"), false,
                          capabilities.isEmpty() ? QString()
                                                 : QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities));
    }

    std::vector<NotifyCall> NotifyCalls() const {
        QDBusMessage reply = Mock(QStringLiteral("GetCalls"), {});
        std::vector<NotifyCall> calls;
        uint nextId = 1;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 timestamp = 0;
            QString method;
            QVariantList args;
            list.beginStructure();
            list >> timestamp >> method;
            list.beginArray();
            while (!list.atEnd()) {
                QDBusVariant v;
                list >> v;
                args << v.variant();
            }
            list.endArray();
            list.endStructure();
            if (method != QStringLiteral("Notify") || args.size() != 8) continue;
            NotifyCall c;
            c.appName = args[0].toString();
            c.replacesId = args[1].toUInt();
            c.appIcon = args[2].toString();
            c.summary = args[3].toString();
            c.body = args[4].toString();
            c.actions = Demarshal<QStringList>(args[5]);
            c.hints = Demarshal<QVariantMap>(args[6]);
            c.expireTimeout = args[7].toInt();
            c.id = c.replacesId ? c.replacesId : nextId++;
            calls.push_back(c);
        }
        list.endArray();
        return calls;
    }

    void ClearCalls() const { Mock(QStringLiteral("ClearCalls"), {}); }

    // The user presses an action (or the notification itself: "default").
    void InvokeAction(uint id, const QString& key) const {
        Mock(QStringLiteral("EmitSignal"),
             {QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"), QStringLiteral("us"),
              QVariantList{id, key}});
    }

    // From now on every Notify fails with a D-Bus error.
    void RefuseNotify() const {
        Mock(QStringLiteral("AddMethod"),
             {QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"),
              QStringLiteral("susssasa{sv}i"), QStringLiteral("u"),
              QStringLiteral("raise dbus.exceptions.DBusException('full', name='org.freedesktop.DBus.Error.Failed')")});
    }

private:
    template <typename T>
    static T Demarshal(const QVariant& v) {
        if (v.canConvert<QDBusArgument>()) return qdbus_cast<T>(v.value<QDBusArgument>());
        return v.value<T>();
    }
    static QDBusMessage Mock(const QString& method, const QVariantList& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                           QStringLiteral("/org/freedesktop/Notifications"),
                                                           QStringLiteral("org.freedesktop.DBus.Mock"), method);
        call.setArguments(args);
        QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        return reply;
    }
};

// The desktop's switch for the program's notifications (GNOME's), kept in a
// key file of the test's XDG_CONFIG_HOME.
class NotificationSwitchFixture {
public:
    NotificationSwitchFixture() { setenv("GSETTINGS_BACKEND", "keyfile", 1); }
    ~NotificationSwitchFixture() { unsetenv("GSETTINGS_BACKEND"); }
    void Set(bool enabled) {
        QProcess p;
        p.start(QStringLiteral("gsettings"),
                {QStringLiteral("set"),
                 QStringLiteral("org.gnome.desktop.notifications.application:/org/gnome/desktop/notifications/"
                                "application/com-quorvel-brightmere/"),
                 QStringLiteral("enable"), enabled ? QStringLiteral("true") : QStringLiteral("false")});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
};

} // namespace Brightmere::Test
