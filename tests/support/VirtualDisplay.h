#pragma once
// A display of the test's own (Xvfb) and what is shown on it, read from the
// X server as a window manager would.
#include <QProcess>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace Brightmere::Test {

class VirtualDisplay {
public:
    // screen as Xvfb takes it: "WxHxD".
    explicit VirtualDisplay(const QString& screen = QStringLiteral("1280x800x24"));
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", empty when no server could be started.
    QString Name() const { return name_; }
    // Whether its server still runs, in words for a failure's message.
    std::string State() const;
    // The processes (their _NET_WM_PID) of the top-level windows mapped and viewable now.
    std::vector<unsigned> ShownWindowPids() const;

private:
    bool StartOn(int number, const QString& screen);
    void Stop();

    std::unique_ptr<QProcess> server_;
    QString name_;
};

} // namespace Brightmere::Test
