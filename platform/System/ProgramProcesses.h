#pragma once
#include <QDBusConnection>
#include <QString>
#include <map>
#include <mutex>

namespace Quorvel::BrightmereApp::Platform::System {

// Tells the program's own processes among the senders on a bus: a
// connection belongs to one when its process runs this executable, or one of
// the program's executables from the folder this one runs from. What the bus
// says of a sender is kept for the connection's life.
class ProgramProcesses {
public:
    // True for the program's own process; false for any other, and for a
    // sender whose process cannot be told.
    static bool IsProgramSender(const QDBusConnection& bus, const QString& sender);
};

} // namespace Quorvel::BrightmereApp::Platform::System
