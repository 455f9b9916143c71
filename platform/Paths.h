#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform {

// The program's folders, from the XDG variables (created on first use).
class Paths {
public:
    static QString ConfigDir();   // $XDG_CONFIG_HOME/brightmere: the settings stores
    static QString LocalFolder(); // $XDG_DATA_HOME/brightmere: pictures and program files
    static QString CacheDir();    // $XDG_CACHE_HOME/brightmere: temporary files
    static QString RuntimeDir();  // $XDG_RUNTIME_DIR/brightmere, else in the cache folder: locks
    static QString ConfigHome();  // $XDG_CONFIG_HOME itself, else ~/.config: the user's settings of every program
};

} // namespace Quorvel::BrightmereApp::Platform
