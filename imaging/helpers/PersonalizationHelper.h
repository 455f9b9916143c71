#pragma once
#include <QCoroTask>
#include <functional>
#include <memory>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Pictures/PictureRefreshFlags.h"
#include "platform/Storage/StorageItems.h"

namespace Quorvel::BrightmereApp::Imaging::Helpers {

// The last step of every road that changes a picture: records it as a
// target's current picture, has it bring its fitted file up to date and hands
// that file to the desktop. Every operation answers true only when the desktop
// took the picture. A target the session cannot set (the lock screen on most
// desktops) gives false before anything is touched.
class PersonalizationHelper {
public:
    static QCoro::Task<bool> UsePictureAsAsync(Data::Enums::PersonalizationTarget target,
                                               std::shared_ptr<Data::Pictures::IPicture> picture,
                                               Data::Pictures::PictureRefreshFlags flags);
    // The desktop call alone; its failures reach the caller.
    static QCoro::Task<bool> SetFromFileAsync(Data::Enums::PersonalizationTarget target,
                                              Platform::Storage::StorageFilePtr file);
    // The online source's picture for the target, honouring its change time.
    static QCoro::Task<bool> UseDailyImageAsAsync(Data::Enums::PersonalizationTarget target,
                                                  Data::Pictures::PictureType pictureType, bool force);
    // The current picture of the target's local-folder provider; its failures
    // reach the caller.
    static QCoro::Task<bool> UseImageAsAsync(Data::Enums::PersonalizationTarget target);
    // Makes sure the picture's cache folder exists, then applies it. A null
    // picture is an ArgumentNullException ("picture").
    static QCoro::Task<bool> UseImageAsAsync(Data::Enums::PersonalizationTarget target,
                                             std::shared_ptr<Data::Pictures::IPicture> picture, bool updateSettings);
    // Hands the target's current local picture's fitted file over again,
    // touching neither settings nor cache.
    static QCoro::Task<bool> ReuseLocalImageAsAsync(Data::Enums::PersonalizationTarget target);

    // Whether the session can set that target at all.
    static bool IsSupported(Data::Enums::PersonalizationTarget target);
    // Whether the desktop shows a picture of its own on that target (GNOME's
    // lock screen does not): a target it does not show is nothing to do.
    static bool IsShownByDesktop(Data::Enums::PersonalizationTarget target);
    // What is missing when the target cannot be set, as one line.
    static QString WhyUnsupported(Data::Enums::PersonalizationTarget target);
    // IsShownByDesktop's and WhyUnsupported's answer as work for another
    // thread: empty when the desktop shows the target, else why not. The
    // desktop's backend is chosen here, on the caller's thread, and held by
    // the work, which reads nothing else: it may outlive its caller and the
    // settings stores.
    static std::function<QString()> DesktopProbe(Data::Enums::PersonalizationTarget target);
};

} // namespace Quorvel::BrightmereApp::Imaging::Helpers
