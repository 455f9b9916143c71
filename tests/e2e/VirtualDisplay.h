#pragma once
// A display of the test's own (Xvfb, which picks a free number itself) and
// what is shown on it, read from the X server as a window manager would.
#include <QProcess>
#include <QString>
#include <vector>

namespace Brightmere::Test {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", empty when the server did not start.
    QString Name() const { return name_; }
    // The processes (their _NET_WM_PID) of the top-level windows mapped and viewable now.
    std::vector<unsigned> ShownWindowPids() const;

private:
    QProcess server_;
    QString name_;
};

} // namespace Brightmere::Test
