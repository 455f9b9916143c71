/*
 * Hands the picture to the desktop portal as an open file descriptor and waits for its answer. Set
 * opens the file, wraps the descriptor for D-Bus, sends the request and turns the outcome into
 * true or false. Failures are logged here, as the caller sees just the false.
 */
#include "platform/Wallpaper/PortalBackend.h"

#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QVariantMap>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Wallpaper/BusNames.h"

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

namespace {

QString SetOn(WallpaperTarget target) {
    return target == WallpaperTarget::Lockscreen ? QStringLiteral("lockscreen") : QStringLiteral("background");
}

} // namespace

bool PortalBackend::IsSupported(WallpaperTarget) { return Portal::OffersInterface(QString::fromLatin1(Interface)); }

QString PortalBackend::WhyUnsupported(WallpaperTarget) {
    // Tells a missing portal from one that runs without the Wallpaper interface, so the message
    // names the part that is absent.
    if (!IsServiceAvailable(QString::fromLatin1(Service)))
        return QStringLiteral("the desktop portal %1 is not on the session bus").arg(QLatin1String(Service));
    return QStringLiteral("the desktop portal offers no %1 interface").arg(QLatin1String(Interface));
}

QCoro::Task<bool> PortalBackend::Set(WallpaperTarget target, QString file) {
    // O_CLOEXEC keeps the descriptor from leaking into child processes started meanwhile.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcWallpaper) << "Cannot open" << file << "for the portal";
        co_return false;
    }
    const QDBusUnixFileDescriptor descriptor(fd); // keeps its own duplicate
    ::close(fd);

    const QVariantMap options{{QStringLiteral("show-preview"), false}, {QStringLiteral("set-on"), SetOn(target)}};
    // The empty first argument is the parent window, which a run without a window does not have.
    // The limit of 30 s is passed as 30000 ms.
    auto request = Portal::RequestAsync(QString::fromLatin1(Interface), QStringLiteral("SetWallpaperFile"),
                                        {QString(), QVariant::fromValue(descriptor)}, options,
                                        std::chrono::duration_cast<std::chrono::milliseconds>(AnswerTimeLimit));
    const Portal::RequestOutcome outcome = co_await std::move(request);
    if (!outcome.answer) {
        if (outcome.failure == Portal::RequestFailure::NoAnswerInTime)
            qCWarning(lcWallpaper) << "The portal gave no answer in time";
        else
            qCWarning(lcWallpaper) << "The portal refused the picture:" << outcome.error;
        co_return false;
    }
    // An answer can still be a refusal: the portal reports 0 for success, 1 for a cancellation by
    // the user and 2 for another end.
    if (outcome.answer->response != 0) {
        qCWarning(lcWallpaper) << "The portal did not set the picture, answer" << outcome.answer->response;
        co_return false;
    }
    co_return true;
}

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
