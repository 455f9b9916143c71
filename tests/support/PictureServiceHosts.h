#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "BuildConfig.h"

namespace Brightmere::Test {

// A BRIGHTMERE_HOST_MAP that sends every host of the daily archive and of
// Spotlight (the placement service and its content network) to one loopback
// address, so nothing that syncs leaves this machine.
inline QByteArray PictureServiceHostMap(const QString& loopback) {
    QStringList map;
    namespace Config = Quorvel::BrightmereApp::BuildConfig;
    for (const char* host : {Config::BingHost, Config::BingChinaHost, Config::SpotlightHost,
                             "img-prod-cms-rt-microsoft-com.akamaized.net"})
        map << QStringLiteral("https://%1=%2").arg(QString::fromUtf8(host), loopback);
    return map.join(u';').toUtf8();
}

} // namespace Brightmere::Test
