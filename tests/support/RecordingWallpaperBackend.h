#pragma once
#include <QByteArrayList>
#include <QFile>
#include <QStringList>

#include "platform/Wallpaper/WallpaperBackend.h"

namespace Brightmere::Test {

// A desktop of the tests: records each file it was handed (and its content at
// that moment) and answers as told.
class RecordingWallpaperBackend final : public Quorvel::BrightmereApp::Platform::Wallpaper::IWallpaperBackend {
public:
    using WallpaperTarget = Quorvel::BrightmereApp::Platform::Wallpaper::WallpaperTarget;
    bool backgroundSupported = true;
    bool lockscreenSupported = true;
    bool lockscreenShown = true; // false: a desktop without a lock-screen picture of its own
    bool answer = true;
    struct Call {
        WallpaperTarget target;
        QString file;
        QByteArray content;
    };
    std::vector<Call> calls;

    QString Name() const override { return QStringLiteral("recording"); }
    bool IsSupported(WallpaperTarget target) override {
        return target == WallpaperTarget::Lockscreen ? lockscreenSupported : backgroundSupported;
    }
    bool ShowsTarget(WallpaperTarget target) const override {
        return target == WallpaperTarget::Background || lockscreenShown;
    }
    QString WhyUnsupported(WallpaperTarget target) override {
        return target == WallpaperTarget::Lockscreen && !lockscreenShown ? QStringLiteral("no lock screen here")
                                                                         : QStringLiteral("the test desktop is off");
    }
    QCoro::Task<bool> Set(WallpaperTarget target, QString file) override {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        calls.push_back({target, file, f.readAll()});
        co_return answer;
    }
};

} // namespace Brightmere::Test
