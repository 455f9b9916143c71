#!/usr/bin/python3
"""The window opens whatever state its settings are in: for each bad store or
bad stored value the real program is started on a profile of its own, and
it must map its window, say what is wrong where the user can act on it,
keep running through its first page, and leave the stored values as they were.

Usage: check_bad_stores.py PATH_TO_BRIGHTMERE
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_harness import Session, check_expectations, click, find  # noqa: E402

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
]
if os.geteuid() != 0:  # nothing is read-only to root
    CASES.append(("the configuration folder is read-only", read_only_folder, nothing, NOT_SAVED))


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


def run_case(program, seeded, name, prepare, kept, message):
    faults = []
    hold = []
    with Session() as session:
        config = config_of(session)
        shutil.rmtree(config, ignore_errors=True)
        shutil.copytree(os.path.join(seeded, "brightmere"), config)
        prepare(config, hold)
        log = open(os.path.join(session.home, "window.log"), "wb")
        try:
            app = session.launch([program], timeout=90, stderr=log)
            window = session.processes[-1]
            missing, _ = check_expectations(app, [("the window", "Brightmere", "frame")], timeout=60)
            faults += [f"not mapped: {row[0]}" for row in missing]
            if message:
                try:
                    # The title of the dialog that tells it.
                    find(app, "heading", message)
                except LookupError:
                    faults.append(f"does not say {message!r}")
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
        faults += kept(config)
        long_lines = [len(line) for line in window_log(session) if len(line) > LONGEST_LINE]
        if long_lines:
            faults.append(f"window.log has lines of {long_lines[:3]} bytes")
    return [f"{name}: {fault}" for fault in faults]


def main():
    program = sys.argv[1]
    if len(sys.argv) == 4:  # one case, in a process of its own: pyatspi keeps the first buses it saw
        name, prepare, kept, message = CASES[int(sys.argv[2])]
        faults = run_case(program, sys.argv[3], name, prepare, kept, message)
        for fault in faults:
            print(fault, flush=True)
        return 1 if faults else 0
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
