"""A desktop session of its own for AT-SPI checks of the window.

Starts Xvfb, a private session bus, the AT-SPI bus launcher on it and then a
program with accessibility on; finds the program's accessible application and
walks its tree. Later checks import this module and pass their own table of
expected (description, name, role) rows to check_expectations().

    with Session() as session:
        app = session.launch([program])
        faults = check_expectations(app, EXPECTED)

Roles are pyatspi's role names ("frame", "heading", "push button", …).
find() and click() reach a shown control as a pointer would; unnamed_controls()
lists the reachable controls a screen reader could not tell apart.
"""
import ctypes
import os
import random
import select
import shutil
import signal
import subprocess
import tempfile
import time

ATSPI_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The tests' own bus configuration: it starts none of the machine's services.
TEST_BUS_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support", "test-bus.conf")


# A display number spread over a wide range is seldom one another test's
# server has just given up; a server on a number that is taken ends at once,
# and another number is tried.
DISPLAY_NUMBERS = (1000, 30000)
DISPLAY_TRIES = 5
# How long a server may take to listen, on a loaded machine.
START_TIMEOUT = 30


def _read_line_from(fd, timeout=START_TIMEOUT):
    """The line a child writes to fd; empty when it ends (or is silent) first."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        chunk = os.read(fd, 256)
        if not chunk:
            break
        data += chunk
    os.close(fd)
    return data.decode().strip()


def _connects(display):
    """Whether a client gets through to the X display."""
    xcb = ctypes.CDLL("libxcb.so.1")
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    connection = xcb.xcb_connect(display.encode(), None)
    try:
        return xcb.xcb_connection_has_error(connection) == 0
    finally:
        xcb.xcb_disconnect(connection)


def _stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def _ending(returncode):
    return f"was ended by signal {-returncode}" if returncode < 0 else f"ended with status {returncode}"


def _end_with_parent():
    # Ended by the kernel when the harness goes, however it goes (PR_SET_PDEATHSIG).
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)


class Session:
    """screen: Xvfb's "WxHxD"; own_session False keeps the caller's session
    bus and home (a test that set them up itself) and adds only the display
    and the accessibility bus."""

    def __init__(self, screen="1280x800x24", own_session=True):
        self.processes = []
        self.display = None  # its X server
        self.program = None  # what launch() started
        self.screen = screen
        self.own_session = own_session
        self.home = tempfile.mkdtemp(prefix="brightmere-atspi-") if own_session else None
        self.env = dict(os.environ)

    def __enter__(self):
        self.env["DISPLAY"] = self._start_display()
        self.env.pop("WAYLAND_DISPLAY", None)
        if self.own_session:
            self._start_session()
        # The accessibility bus, announced on the session bus.
        self._start([ATSPI_LAUNCHER, "--launch-immediately"])
        self._wait_for_accessibility_bus()
        # pyatspi reads where the buses are from the environment of this process.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME")})
        return self

    def _start_display(self):
        """Starts the X server; its display, handed out once a client got
        through and the server still runs after."""
        for _ in range(DISPLAY_TRIES):
            number = random.randint(*DISPLAY_NUMBERS)
            r, w = os.pipe()
            # Without a reset when its last client goes, the check leaves it as it was.
            server = subprocess.Popen(["Xvfb", f":{number}", "-displayfd", str(w), "-screen", "0", self.screen,
                                       "-nolisten", "tcp", "-noreset"], env=self.env, stdout=subprocess.DEVNULL,
                                      pass_fds=(w,), preexec_fn=_end_with_parent)
            os.close(w)
            if _read_line_from(r) == str(number) and _connects(f":{number}") and server.poll() is None:
                self.display = server
                self.processes.append(server)
                return f":{number}"
            _stop(server)
        raise RuntimeError(f"no X server could be started in {DISPLAY_TRIES} tries")

    def _wait_for_accessibility_bus(self):
        """Returns once the launcher hands out the accessibility bus's address:
        pyatspi asks for it once, when imported, and a loaded machine may start
        the launcher later than that."""
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            answer = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                     "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env,
                                    capture_output=True, text=True)
            if answer.returncode == 0 and answer.stdout.strip():
                return
            time.sleep(0.1)
        raise RuntimeError(f"the accessibility bus gave no address in {START_TIMEOUT} s")

    def display_state(self):
        """Whether the display's server still runs, in words for an error."""
        name = self.env.get("DISPLAY")
        if self.display.poll() is None:
            return f"its display {name} still runs"
        return f"its display {name}'s server {_ending(self.display.returncode)}"

    def ended(self):
        """Why the launched program is gone, or None while it runs."""
        if self.program is None or self.program.poll() is None:
            return None
        return f"the program {_ending(self.program.returncode)}; {self.display_state()}"

    def _start_session(self):
        # The home first: what the bus starts runs in it.
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"):
            path = os.path.join(self.home, name.lower())
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.env[name] = path
        self.env["HOME"] = self.home
        # The configuration beside its (empty) services folder, which it names by a relative path.
        bus = os.path.join(self.home, "bus")
        os.makedirs(bus, mode=0o700)
        shutil.copyfile(TEST_BUS_CONFIG, os.path.join(bus, "bus.conf"))
        r, w = os.pipe()
        self._start(["dbus-daemon", "--config-file=" + os.path.join(bus, "bus.conf"), "--address=unix:dir=" + bus,
                     "--nofork", "--nopidfile", f"--print-address={w}"], pass_fds=(w,))
        os.close(w)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line_from(r)

    def __exit__(self, *exc):
        for p in reversed(self.processes):
            _stop(p)
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)

    def _start(self, argv, **kwargs):
        p = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL, preexec_fn=_end_with_parent, **kwargs)
        self.processes.append(p)
        return p

    def launch(self, argv, app_name="Brightmere", timeout=30, **kwargs):
        """Starts the program with Qt's accessibility on; gives its accessible
        application. kwargs go to subprocess.Popen (stderr=, say)."""
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.env, saved = env, self.env
        program = self.program = self._start(argv, **kwargs)
        self.env = saved
        import pyatspi  # after the buses are known

        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if program.poll() is not None:
                raise RuntimeError(f"{argv[0]} {_ending(program.returncode)}; {self.display_state()}")
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == app_name and app.childCount > 0:
                    return app
            time.sleep(0.2)
        raise RuntimeError(f"no accessible application named {app_name} appeared; {self.display_state()}")


def run_check(program, faults_of, **session_options):
    """Starts `program` in a session of its own and prints what
    faults_of(app, session) finds, or why a control it looked for is not
    there with the window's shown tree; 1 when anything was found."""
    with Session(**session_options) as session:
        app = session.launch([program])
        try:
            found = faults_of(app, session)
        except LookupError as e:
            shown = " | ".join(f"{a.getRoleName()}: {a.name}" for a in walk(app) if showing(a))
            found = [f"{e}; the window shows {shown}"]
    for fault in found:
        print("fault:", fault)
    return 1 if found else 0


def walk(accessible, depth=0, limit=40):
    """Every accessible under `accessible` (itself included), depth first."""
    if accessible is None or depth > limit:
        return
    yield accessible
    # A page the window lets go of leaves the tree under the walk: its nodes are skipped.
    try:
        count = accessible.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = accessible.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1, limit)


def name_and_role(accessible):
    """(name, role) of a node, or None for one that went away."""
    try:
        return accessible.name, accessible.getRoleName()
    except Exception:
        return None


def check_expectations(app, expected, timeout=20):
    """The rows of `expected` not found in the application's tree (empty: all found)."""
    deadline = time.monotonic() + timeout
    while True:
        found = {pair for pair in map(name_and_role, walk(app)) if pair is not None}
        missing = [row for row in expected if (row[1], row[2]) not in found]
        if not missing or time.monotonic() > deadline:
            return missing, found
        time.sleep(0.3)


# How long a control may take to show.
TIMEOUT = 60
# Roles that name no control: a reachable control with one of these is a fault.
# "filler" is what Qt gives an item whose role was lost (an accessible
# role set on a plain Control); a control a person reaches is never one.
VAGUE_ROLES = {"unknown", "invalid", "redundant object", "filler"}
# Roles that speak for themselves without a name.
SELF_NAMED_ROLES = {"scroll bar"}


def showing(accessible):
    import pyatspi
    try:
        state = accessible.getState()
    except Exception:  # gone with its page
        return False
    return state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_VISIBLE)


def focused(app):
    """The deepest node of the tree that has the keyboard's focus, or None."""
    import pyatspi
    found = None
    for a in walk(app):
        try:
            if a.getState().contains(pyatspi.STATE_FOCUSED):
                found = a
        except Exception:  # gone with its page
            continue
    return found


def extents(accessible):
    import pyatspi
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def _box(accessible):
    box = extents(accessible)
    return (box.x, box.y, box.width, box.height)


def find(app, role, name, timeout=TIMEOUT):
    """The shown accessible of that role and name, once it is on the screen
    and stays where it is: a page sliding in or out (both may hold a control
    of that name) is not clicked on its way."""
    deadline = time.monotonic() + timeout
    while True:
        for a in walk(app):
            try:
                if a.name == name and a.getRoleName() == role and showing(a):
                    box = _box(a)
                    if box[2] > 0 and box[3] > 0:
                        time.sleep(0.15)
                        if showing(a) and _box(a) == box:
                            return a
            except Exception:  # a popup closing under the walk
                continue
        if time.monotonic() > deadline:
            raise LookupError(f"no shown {role} named {name!r}")
        time.sleep(0.2)


def click(accessible):
    import pyatspi
    box = extents(accessible)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")


def act(accessible, action="Press"):
    """Does one of the control's accessible actions ("Press", "Toggle"), as a
    screen reader or an automation tool does, without the pointer."""
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    for i, name in enumerate(names):
        if name.lower() == action.lower():
            actions.doAction(i)
            return
    raise LookupError(f"{accessible.name!r} offers no {action!r}, only {names}")


# The X key names the drivers press, by their keysyms.
KEYSYMS = {"Escape": 0xFF1B, "Return": 0xFF0D, "Tab": 0xFF09, "BackSpace": 0xFF08, "Delete": 0xFFFF,
           "Home": 0xFF50, "End": 0xFF57}
# Modifiers held for a key ("ctrl+a"), by their X masks.
MODIFIERS = {"shift": 1 << 0, "ctrl": 1 << 2, "alt": 1 << 3}


def type_text(text):
    """Types `text` with the keyboard into the control that has the focus."""
    import pyatspi
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)


def press(key):
    """Presses one key as a person does: "Escape", "Return", or "ctrl+a" with Control held."""
    import pyatspi
    *held, name = key.split("+")
    mask = 0
    for modifier in held:
        mask |= MODIFIERS[modifier.lower()]
    keysym = KEYSYMS.get(name, ord(name) if len(name) == 1 else None)
    if keysym is None:
        raise ValueError(f"no key named {name!r}")
    if mask:
        pyatspi.Registry.generateKeyboardEvent(mask, None, pyatspi.KEY_LOCKMODIFIERS)
    try:
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    finally:
        if mask:
            pyatspi.Registry.generateKeyboardEvent(mask, None, pyatspi.KEY_UNLOCKMODIFIERS)


def pick(app, name, item):
    """Opens the drop-down list `name` with the pointer and clicks `item` in it."""
    box = find(app, "combo box", name)
    click(box)
    # The list's rows are menu items or list items, by the style.
    deadline = time.monotonic() + TIMEOUT
    while True:
        for role in ("menu item", "list item"):
            try:
                row = find(app, role, item, timeout=0)
            except LookupError:
                continue
            click(row)
            return
        if time.monotonic() > deadline:
            raise LookupError(f"{name!r} shows no item {item!r}")
        time.sleep(0.2)


def unnamed_controls(app):
    """The controls one reaches (focusable and shown) without a name or with a vague role."""
    import pyatspi
    faults = []
    for a in walk(app):
        try:
            state = a.getState()
            if not (state.contains(pyatspi.STATE_FOCUSABLE) and showing(a)):
                continue
            role = a.getRoleName()
            # A drop-down list's shown text is part of it, named by it.
            parent = a.parent
            if parent is not None and parent.getRoleName() == "combo box":
                continue
            if (not a.name.strip() and role not in SELF_NAMED_ROLES) or role in VAGUE_ROLES:
                faults.append(f"{role} {a.name!r}")
        except Exception:
            continue
    return faults
