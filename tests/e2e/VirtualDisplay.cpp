/*
 * Runs a private X server as a child process and asks it which processes have windows on show. The
 * constructor hands the server the write end of a pipe, waits for its display number there and
 * turns it into the name; any failure on the way leaves the name empty. Each window query opens a
 * connection of its own under that name and closes it again, so nothing but the process and the
 * name lasts between calls. The destructor ends the server.
 */
#include "tests/e2e/VirtualDisplay.h"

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

// The number the server writes to its -displayfd once it listens.
QString ReadDisplayNumber(int fd) {
    QByteArray text;
    pollfd p{fd, POLLIN, 0};
    // The number may come in pieces, so reading goes on to the newline: "9", then "9\n", gives
    // "99". The timeout holds for each wait, not for the whole read.
    while (!text.endsWith('\n') && ::poll(&p, 1, kStartMs) > 0) {
        char chunk[32];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // 0 is end of file: the server ended without a newline, which shows only because the
        // constructor has closed its own write end.
        if (n <= 0) break;
        text.append(chunk, n);
    }
    return QString::fromLatin1(text).trimmed();
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // The caller owns xcb replies and releases them with free, hence the deleter.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    // Only the write end goes to the server.
    ::fcntl(fds[1], F_SETFD, 0);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    ::close(fds[1]);
    if (server_.waitForStarted(kStartMs)) {
        const QString number = ReadDisplayNumber(fds[0]);
        if (!number.isEmpty()) name_ = u':' + number;
    }
    ::close(fds[0]);
}

VirtualDisplay::~VirtualDisplay() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    // Waits up to five seconds after each signal.
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

std::vector<unsigned> VirtualDisplay::ShownWindowPids() const {
    std::vector<unsigned> pids;
    if (name_.isEmpty()) return pids;
    xcb_connection_t* c = xcb_connect(name_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        // A failed connection is still an object that has to be released.
        xcb_disconnect(c);
        return pids;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (tree) {
        const xcb_window_t* windows = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windows[i]), nullptr), &std::free);
            // A window destroyed since the tree was read has no attributes; override-redirect ones
            // are popups such as menus and tooltips.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect) continue;
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> pid(
                xcb_get_property_reply(c, xcb_get_property(c, 0, windows[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
                &std::free);
            // The length is in bytes: one 32-bit value gives 4, a missing property 0. A process
            // with two windows is listed twice.
            if (pid && xcb_get_property_value_length(pid.get()) == 4)
                pids.push_back(*static_cast<const uint32_t*>(xcb_get_property_value(pid.get())));
        }
    }
    xcb_disconnect(c);
    return pids;
}

} // namespace Brightmere::Test
