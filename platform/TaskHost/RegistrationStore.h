#pragma once
#include <QString>
#include <vector>

#include "platform/TaskHost/HostRegistration.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// The host's lasting state, one JSON file in the local folder written whole
// and atomically at every change: the registrations, whether the user
// allows background work, the program version seen last and whether the
// profile's first run was made. A file that cannot be read at all is set
// aside (kept beside it) and the host starts empty; an entry or flag that
// cannot be read is left out on its own, logged, and the file as it was is
// kept beside it.
class RegistrationStore {
public:
    explicit RegistrationStore(QString path);
    static QString DefaultPath(); // <local folder>/taskhost/registrations.json

    std::vector<HostRegistration>& Registrations() { return registrations_; }
    HostRegistration* Find(const QString& id);
    bool BackgroundWorkAllowed = true;
    QString LastSeenVersion;
    bool FirstRunDone = false;

    void Load();
    void Save() const; // throws IOException
    const QString& Path() const { return path_; }

private:
    // A copy of the file (or the file itself, moved) beside it; its path.
    QString KeepAside(bool move) const;
    QString path_;
    std::vector<HostRegistration> registrations_;
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
