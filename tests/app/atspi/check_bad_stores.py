#!/usr/bin/python3
"""The window opens whatever state its settings are in: for each bad store or
bad stored value the real program is started on a profile of its own, and
it must map its window, say what is wrong where the user can act on it,
keep running through its first page, and leave the stored values as they were.
Where the settings cannot be saved, every switch of every page is flipped
as well: each write is refused, and the window goes on.

A full disk is a small tmpfs over the settings' folder in a namespace of the
window's own (on_full_disk.py); an immutable file needs root on a file system
that keeps the mark. A case the machine cannot set up is reported skipped,
with the reason.

Usage: check_bad_stores.py PATH_TO_BRIGHTMERE
"""
import fcntl
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_harness import Session, check_expectations, click, find, name_and_role, showing, walk  # noqa: E402

NOT_SAVED = "Your settings cannot be saved"
RESET = "Your settings were reset"
# Type codes of the stored values.
INT32, INT64, STRING, COMPOSITE = 2, 3, 5, 10
# No log line the window writes is longer than this, whatever is stored.
LONGEST_LINE = 4096


def put(db, container, key, type_code, value):
    """Stores a row as another program would, past the program's own checks."""
    con = sqlite3.connect(db)
    con.execute("INSERT OR IGNORE INTO containers(name) VALUES(?)", (container,))
    con.execute("INSERT OR REPLACE INTO settings(container, key, type, value) VALUES(?, ?, ?, ?)",
                (container, key, type_code, value))
    con.commit()
    con.close()


def stored(db, container, key):
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    row = con.execute("SELECT type, value FROM settings WHERE container = ? AND key = ?", (container, key)).fetchone()
    con.close()
    return row


def value_case(store, container, key, type_code, value):
    """A bad stored value: prepared by writing it, checked by finding it still there."""
    def prepare(config, _hold):
        put(os.path.join(config, store), container, key, type_code, value)

    def kept(config):
        row = stored(os.path.join(config, store), container, key)
        return [] if row == (type_code, value) else [f"{container}/{key} was changed by reading: {row!r:.80}"]
    return prepare, kept, None


def without_journals(config):
    """The stores as a clean end leaves them: the journal in the file, no shared memory beside it."""
    for name in ("local.db", "roaming.db"):
        sqlite3.connect(os.path.join(config, name)).close()


# On a disk that is full the program starts through this, which gives it the
# full disk; it ends with this status where no user may mount one.
ON_FULL_DISK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "on_full_disk.py")
CANNOT_MOUNT = 77


def full_disk(config, _hold):
    without_journals(config)
    return [sys.executable, ON_FULL_DISK, config]


FS_IOC_GETFLAGS, FS_IOC_SETFLAGS, FS_IMMUTABLE_FL = 0x80086601, 0x40086602, 0x10


def mark_immutable(path, on):
    """Sets or clears the file's immutable mark (root, on a file system that keeps it)."""
    fd = os.open(path, os.O_RDONLY)
    try:
        flags = struct.unpack("l", fcntl.ioctl(fd, FS_IOC_GETFLAGS, struct.pack("l", 0)))[0]
        flags = flags | FS_IMMUTABLE_FL if on else flags & ~FS_IMMUTABLE_FL
        fcntl.ioctl(fd, FS_IOC_SETFLAGS, struct.pack("l", flags))
    finally:
        os.close(fd)


def why_no_immutable_file():
    """None where a test may mark a file immutable and clear it again, else why not."""
    folder = tempfile.mkdtemp(prefix="brightmere-immutable-")
    path = os.path.join(folder, "probe")
    open(path, "w").close()
    try:
        mark_immutable(path, True)
        mark_immutable(path, False)
        return None
    except OSError as e:
        return f"a file cannot be marked immutable here ({e.strerror}): only root can, on a file system that keeps it"
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class Immutable:
    """local.db marked immutable for the case, cleared when the case ends."""
    def __init__(self, path):
        self.path = path
        mark_immutable(path, True)

    def close(self):
        mark_immutable(self.path, False)


def immutable_local(config, hold):
    without_journals(config)
    hold.append(Immutable(os.path.join(config, "local.db")))


def quiet_log(config, lines):
    """A value the window reads as its default leaves no failed step in the log."""
    failed = [line for line in lines if b"DME004" in line]
    return [f"a step failed: {failed[0][:200]!r}"] if failed else []


def folder_for_roaming(config, _hold):
    for suffix in ("", "-wal", "-shm"):
        path = os.path.join(config, "roaming.db" + suffix)
        if os.path.exists(path):
            os.remove(path)
    os.mkdir(os.path.join(config, "roaming.db"))


def locked_local(config, hold):
    # Held the way another program's SQLite holds a file it has to itself.
    con = sqlite3.connect(os.path.join(config, "local.db"), isolation_level=None)
    con.execute("PRAGMA locking_mode=EXCLUSIVE")
    con.execute("BEGIN EXCLUSIVE")
    con.execute("SELECT count(*) FROM settings").fetchone()
    hold.append(con)


def damaged_local(config, _hold):
    for suffix in ("-wal", "-shm"):
        path = os.path.join(config, "local.db" + suffix)
        if os.path.exists(path):
            os.remove(path)
    with open(os.path.join(config, "local.db"), "wb") as f:
        f.write(b"not a settings database at all\n" * 100)


def read_only_folder(config, _hold):
    os.chmod(config, 0o555)


def set_aside_kept(config):
    return [] if any(n.startswith("local.db.broken-") for n in os.listdir(config)) else ["the damaged file is gone"]


def nothing(_config):
    return []


DEEP = "[" * 100000 + "]" * 100000
QUALITY = value_case("roaming.db", "BingSettings", "PictureQualityLevelKey", STRING, "8K")
CASES = [
    ("the theme stored as a text", *value_case("local.db", "GeneralSettings", "ApplicationTheme", STRING, "Dark")),
    ("the fit stored as a text", *value_case("roaming.db", "BackgroundSettings", "PictureFitOption", STRING, "Fill")),
    ("a Boolean stored as a text",
     *value_case("roaming.db", "BackgroundSettings", "IsRandomSlideshow", STRING, "yes")),
    ("the roaming choice stored as a 64-bit number",
     *value_case("roaming.db", "BackgroundSettings", "RoamingState", INT64, 1)),
    ("an unknown type code", *value_case("local.db", "GeneralSettings", "PrivacyMode", 99, 2)),
    ("a record nested 100 000 deep", *value_case("local.db", "BackgroundSettings", "CurrentImage", COMPOSITE, DEEP)),
    ("an interval naming no choice",
     *value_case("roaming.db", "BackgroundSettings", "SlideshowTimingOption", INT32, 999)),
    ("a source naming no choice", *value_case("roaming.db", "BackgroundSettings", "SelectedOption", INT32, 42)),
    ("a 50 MB stored text", *value_case("local.db", "GeneralSettings", "Audience", STRING, "x" * 50_000_000)),
    ("roaming.db is a folder", folder_for_roaming, nothing, NOT_SAVED),
    ("local.db is held by another program", locked_local, nothing, NOT_SAVED),
    ("local.db is damaged", damaged_local, set_aside_kept, RESET),
    ("a quality key naming no format", QUALITY[0], QUALITY[1], None, quiet_log),
    ("the disk is full", full_disk, nothing, (NOT_SAVED, "the disk is full")),
]
if os.geteuid() != 0:  # nothing is read-only to root
    CASES.append(("the configuration folder is read-only", read_only_folder, nothing, NOT_SAVED))
NO_IMMUTABLE = why_no_immutable_file()
if not NO_IMMUTABLE:
    CASES.append(("local.db is immutable", immutable_local, nothing, (NOT_SAVED, "the file is marked immutable")))


def config_of(session):
    return os.path.join(session.env["XDG_CONFIG_HOME"], "brightmere")


def window_log(session):
    """What the window wrote down, as a session's window.log keeps it."""
    with open(os.path.join(session.home, "window.log"), "rb") as f:
        return f.read().split(b"\n")


def seed(program):
    """A profile as the window leaves it after its first start."""
    kept = tempfile.mkdtemp(prefix="brightmere-seed-")
    with Session() as session:
        app = session.launch([program], timeout=90)
        find(app, "list item", "Desktop background")
        time.sleep(1)  # the start-up's writes
        shutil.copytree(config_of(session), os.path.join(kept, "brightmere"))
    return kept


def shown_of_role(app, role):
    """The shown accessibles of that role (a node that goes under the walk is passed over)."""
    return [a for a in walk(app) if (name_and_role(a) or (None, None))[1] == role and showing(a)]


def pages(app):
    """The names of the pages the pane lists."""
    return sorted({name for name, _ in filter(None, map(name_and_role, shown_of_role(app, "list item"))) if name})


def refuse_every_switch(app, window):
    """Every page the pane lists, every switch on it flipped as a click does:
    the store refuses each write and the window goes on. The faults found."""
    # The message said first is in the way of the pointer.
    click(find(app, "push button", "Close"))
    time.sleep(0.5)
    faults = []
    for page in pages(app):
        try:
            click(find(app, "list item", page, timeout=10))
        except LookupError:
            continue  # a page that went with the one before
        time.sleep(1.5)
        for switch in shown_of_role(app, "check box"):
            named = name_and_role(switch)
            try:
                click(switch)
            except Exception:
                continue  # a switch that left with its page
            time.sleep(0.3)
            if window.poll() is not None:
                return faults + [f"ended with status {window.returncode} at {named!r} on {page!r}"]
    return faults


def run_case(program, seeded, name, prepare, kept, message, log_check=None):
    faults = []
    hold = []
    with Session() as session:
        config = config_of(session)
        shutil.rmtree(config, ignore_errors=True)
        shutil.copytree(os.path.join(seeded, "brightmere"), config)
        through = prepare(config, hold) or []
        log = open(os.path.join(session.home, "window.log"), "wb")
        try:
            app = session.launch(through + [program], timeout=90, stderr=log)
            window = session.processes[-1]
            missing, _ = check_expectations(app, [("the window", "Brightmere", "frame")], timeout=60)
            faults += [f"not mapped: {row[0]}" for row in missing]
            if message:
                # The title, and where a case gives one, the reason in the words below it.
                title, reason = message if isinstance(message, tuple) else (message, None)
                try:
                    find(app, "heading", title)
                except LookupError:
                    faults.append(f"does not say {title!r}")
                said = (name for name, _ in filter(None, map(name_and_role, walk(app))))
                if reason and not any(reason in (name or "") for name in said):
                    faults.append(f"does not say why: {reason!r}")
                if title == NOT_SAVED and not faults:
                    faults += refuse_every_switch(app, window)
            else:
                # The first page the user opens reads the target's settings.
                click(find(app, "list item", "Desktop background"))
                find(app, "heading", "Picture")
            time.sleep(1)
            if window.poll() is not None:
                faults.append(f"ended with status {window.returncode}")
        except (LookupError, RuntimeError) as e:
            faults.append(str(e))
        finally:
            for con in hold:
                con.close()
            os.chmod(config, 0o755)
            log.close()
        lines = window_log(session)
        if through and any(line.startswith(b"on_full_disk:") for line in lines):
            return [f"skipped {name}: {b' '.join(lines).decode(errors='replace').strip()}"]
        faults += kept(config)
        if log_check:
            faults += log_check(config, lines)
        long_lines = [len(line) for line in lines if len(line) > LONGEST_LINE]
        if long_lines:
            faults.append(f"window.log has lines of {long_lines[:3]} bytes")
        if faults:  # to tell why
            faults.append("window.log ends: " + " | ".join(line[:300].decode(errors="replace") for line in lines[-8:]))
    return [f"{name}: {fault}" for fault in faults]


def main():
    program = sys.argv[1]
    if len(sys.argv) == 4:  # one case, in a process of its own: pyatspi keeps the first buses it saw
        faults = run_case(program, sys.argv[3], *CASES[int(sys.argv[2])])
        for fault in faults:
            print(fault, flush=True)
        return 1 if any(not fault.startswith("skipped ") for fault in faults) else 0
    if NO_IMMUTABLE:
        print(f"skipped local.db is immutable: {NO_IMMUTABLE}", flush=True)
    seeded = seed_in_own_process(program)
    try:
        # A few sessions at once, each with its own display and buses.
        failed = False
        for first in range(0, len(CASES), 4):
            pending = [subprocess.Popen([sys.executable, __file__, program, str(i), seeded], stdout=subprocess.PIPE)
                       for i in range(first, min(first + 4, len(CASES)))]
            for p in pending:
                out, _ = p.communicate()
                sys.stdout.write(out.decode())
                failed = failed or p.returncode != 0
    finally:
        shutil.rmtree(seeded, ignore_errors=True)
    return 1 if failed else 0


def seed_in_own_process(program):
    out = subprocess.run([sys.executable, __file__, program, "--seed"], stdout=subprocess.PIPE, check=True)
    return out.stdout.decode().strip().splitlines()[-1]


if __name__ == "__main__":
    if sys.argv[2:] == ["--seed"]:
        print(seed(sys.argv[1]))
        sys.exit(0)
    sys.exit(main())
