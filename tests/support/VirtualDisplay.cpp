/*
 * Starts an Xvfb server on a random display number and asks it which processes show windows. A try
 * succeeds only when the server has written the expected number to a pipe, a client has connected
 * and the server still runs after that. Otherwise it is stopped and another number is tried. The
 * display name is set on success alone, so the query methods take an empty name to mean that there
 * is no server.
 */
#include "tests/support/VirtualDisplay.h"

#include <QRandomGenerator>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Brightmere::Test {

namespace {
constexpr int kStartMs = 30000;
// A number spread over a wide range is seldom one another test's server has
// just given up; one that is taken ends the server at once, and another is tried.
constexpr int kFirstNumber = 1000;
constexpr int kLastNumber = 30000;
constexpr int kTries = 5;

// The number the server writes to its -displayfd once it listens; empty
// when it ends first.
QString ReadDisplayNumber(int fd) {
    // The number can arrive in pieces, so reading goes on to the newline. The time limit holds for
    // each wait, not for the whole. When the server ends, read gives 0 and the loop stops,
    // provided the caller has closed its own copy of the write end.
    QByteArray text;
    pollfd p{fd, POLLIN, 0};
    while (!text.endsWith('\n') && ::poll(&p, 1, kStartMs) > 0) {
        char chunk[32];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        text.append(chunk, n);
    }
    return QString::fromLatin1(text).trimmed();
}

// Whether a client gets through to the display.
bool Connects(const QString& name) {
    // xcb_connect returns a connection object even on failure, so the error is asked for
    // separately and the object is released either way.
    xcb_connection_t* c = xcb_connect(name.toLatin1().constData(), nullptr);
    const bool connected = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return connected;
}

bool Ended(QProcess& process) {
    // QProcess learns of an exit while it handles events or waits, so a wait of 0 ms picks up an
    // end that state() does not show yet.
    return process.state() == QProcess::NotRunning || process.waitForFinished(0);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace

VirtualDisplay::VirtualDisplay(const QString& screen) {
    // bounded leaves out its upper end, hence the + 1 that makes kLastNumber possible. When the
    // last try fails, name_ stays empty.
    for (int i = 0; i < kTries; ++i)
        if (StartOn(int(QRandomGenerator::global()->bounded(kFirstNumber, kLastNumber + 1)), screen)) return;
}

bool VirtualDisplay::StartOn(int number, const QString& screen) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    // Only the write end goes to the server.
    ::fcntl(fds[1], F_SETFD, 0);
    const QString name = u':' + QString::number(number);
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without a reset when its last client goes, the check below leaves it as it was.
    server_->start(QStringLiteral("Xvfb"), {name, QStringLiteral("-displayfd"), QString::number(fds[1]),
                                            QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    ::close(fds[1]);
    // For ":1234" the server must report "1234". Any other text, or none, counts as a failed
    // start.
    const bool listening = server_->waitForStarted(kStartMs) && ReadDisplayNumber(fds[0]) == name.mid(1);
    ::close(fds[0]);
    // It is handed out only once a client got through and it still runs after.
    if (listening && Connects(name) && !Ended(*server_)) {
        name_ = name;
        return true;
    }
    Stop();
    return false;
}

void VirtualDisplay::Stop() {
    if (!server_) return;
    if (server_->state() != QProcess::NotRunning) {
        // The polite signal comes first so that the server can remove its lock and socket files;
        // the hard one follows only after five seconds.
        server_->terminate();
        if (!server_->waitForFinished(5000)) {
            server_->kill();
            server_->waitForFinished(5000);
        }
    }
    server_.reset();
}

VirtualDisplay::~VirtualDisplay() { Stop(); }

std::string VirtualDisplay::State() const {
    if (name_.isEmpty()) return "no display was started";
    const std::string display = "display " + name_.toStdString();
    // name_ is set only while server_ holds the process, so the pointer is not null past the check
    // above.
    if (!Ended(*server_)) return display + ": its server still runs";
    if (server_->exitStatus() == QProcess::CrashExit)
        return display + ": its server was ended by signal " + std::to_string(server_->exitCode());
    return display + ": its server ended with status " + std::to_string(server_->exitCode());
}

std::vector<unsigned> VirtualDisplay::ShownWindowPids() const {
    std::vector<unsigned> pids;
    if (name_.isEmpty()) return pids;
    xcb_connection_t* c = xcb_connect(name_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return pids;
    }
    // The server was started with screen 0 alone, so the first root is the only one.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (tree) {
        const xcb_window_t* windows = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windows[i]), nullptr), &std::free);
            // A window can vanish between the tree query and this one, which gives no reply.
            // Override-redirect windows, such as menus and tooltips, are passed over too.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect) continue;
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> pid(
                xcb_get_property_reply(c, xcb_get_property(c, 0, windows[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
                &std::free);
            // A present property is one 32-bit number, so 4 bytes; a missing one has length 0 and
            // the window is left out. A process with two such windows is listed twice.
            if (pid && xcb_get_property_value_length(pid.get()) == 4)
                pids.push_back(*static_cast<const uint32_t*>(xcb_get_property_value(pid.get())));
        }
    }
    xcb_disconnect(c);
    return pids;
}

} // namespace Brightmere::Test
