#pragma once
#include <chrono>

#include "platform/Portal/PortalRequest.h"
#include "platform/Wallpaper/WallpaperBackend.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

// Any other desktop: the desktop portal's Wallpaper interface. The picture
// goes over as an open file, without a preview dialog (a background run has
// nobody to answer it); the answer comes later on the call's Request object.
// A refusal, a cancellation or no answer within the time limit is a failure.
class PortalBackend final : public IWallpaperBackend {
public:
    static constexpr const char* Service = Portal::Service;
    static constexpr const char* Interface = "org.freedesktop.portal.Wallpaper";
    static constexpr std::chrono::seconds AnswerTimeLimit{30};

    QString Name() const override { return QStringLiteral("portal"); }
    bool IsSupported(WallpaperTarget target) override;
    QCoro::Task<bool> Set(WallpaperTarget target, QString file) override;
    QString WhyUnsupported(WallpaperTarget target) override;
};

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
