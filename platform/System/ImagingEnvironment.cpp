/*
 * Swaps this process's VIPSHOME for a path that holds no modules and remembers the user's value,
 * so that ChildProcessEnvironment can put it back for started programs. Both sides share the one
 * Saved object behind State, which has no lock.
 */
#include "platform/System/ImagingEnvironment.h"

#include <QByteArray>
#include <optional>

namespace Quorvel::BrightmereApp::Platform::System {

namespace {
constexpr char kName[] = "VIPSHOME";
constexpr char kHomeWithoutModules[] = "/dev/null";

struct Saved {
    bool kept = false;
    std::optional<QByteArray> user; // VIPSHOME as the process was started with it
};

Saved& State() {
    static Saved saved;
    return saved;
}
} // namespace

void KeepImagingModulesOut() {
    Saved& saved = State();
    // A second call must stop here, or it would save /dev/null as the user's own value.
    if (saved.kept) return;
    saved.kept = true;
    // An unset variable stays nullopt and is removed again for children, while one set to empty
    // text is kept as set.
    if (qEnvironmentVariableIsSet(kName)) saved.user = qgetenv(kName);
    qputenv(kName, kHomeWithoutModules);
}

bool ImagingModulesKeptOut() { return qgetenv(kName) == kHomeWithoutModules; }

QProcessEnvironment ChildProcessEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const Saved& saved = State();
    if (!saved.kept) return environment;
    if (saved.user) environment.insert(QString::fromLatin1(kName), QString::fromLocal8Bit(*saved.user));
    else environment.remove(QString::fromLatin1(kName));
    return environment;
}

} // namespace Quorvel::BrightmereApp::Platform::System
