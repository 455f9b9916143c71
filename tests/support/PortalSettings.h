#pragma once
#include <QString>
#include <QVariant>
#include <vector>

#include "tests/support/PrivateBus.h"

namespace Brightmere::Test {

// The desktop portal's settings on a test's private bus, as the window reads
// them: the colour scheme, the contrast and GNOME's high-contrast switch.
class PortalSettings {
public:
    struct Value {
        QString nameSpace;
        QString key;
        QVariant value; // quint32, bool, int or QString
    };

    PortalSettings(PrivateBus& bus, const std::vector<Value>& values);

    // Stores the value and emits SettingChanged, as the portal does when the
    // user changes it; returns once the service has done so.
    void Change(const QString& nameSpace, const QString& key, const QVariant& value);

    static constexpr quint32 NoPreference = 0, PreferDark = 1, PreferLight = 2;
};

} // namespace Brightmere::Test
