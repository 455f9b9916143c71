#!/usr/bin/python3
"""Drives the real window as a person would, for a test that runs it as a child.

Usage: drive_window.py SCREEN PROGRAM [ARGS…]   (SCREEN as Xvfb takes it: 1920x1080x24)

Keeps the caller's session bus and home, adds a display and the accessibility
bus, starts the program, then takes one command a line on stdin and answers
one line on stdout, "ok" or "fail: why":
    click ROLE<TAB>NAME          a pointer click on the middle of that control
    pick NAME<TAB>ITEM           opens the drop-down list NAME and clicks ITEM in it
    expect NAME<TAB>ROLE[<TAB>NAME<TAB>ROLE…]   these are all in the window's tree
    named                        every control one can reach has a name and a role
The window and the display end when stdin closes.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_harness import Session, check_expectations, walk  # noqa: E402

TIMEOUT = 60
# Roles that name no control: a reachable control with one of these is a fault.
VAGUE_ROLES = {"unknown", "invalid", "redundant object"}
# Roles that speak for themselves without a name.
SELF_NAMED_ROLES = {"scroll bar"}


def showing(accessible):
    import pyatspi
    state = accessible.getState()
    return state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_VISIBLE)


def extents(accessible):
    import pyatspi
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def find(app, role, name, timeout=TIMEOUT):
    """The shown accessible of that role and name, once it is on the screen."""
    deadline = time.monotonic() + timeout
    while True:
        for a in walk(app):
            try:
                if a.name == name and a.getRoleName() == role and showing(a):
                    box = extents(a)
                    if box.width > 0 and box.height > 0:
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


def pick(app, name, item):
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


def run(app, line):
    command, _, rest = line.partition(" ")
    fields = rest.split("\t") if rest else []
    if command == "click":
        click(find(app, fields[0], fields[1]))
    elif command == "pick":
        pick(app, fields[0], fields[1])
    elif command == "expect":
        rows = [(f"{n} ({r})", n, r) for n, r in zip(fields[0::2], fields[1::2])]
        missing, found = check_expectations(app, rows)
        if missing:
            raise LookupError("missing " + ", ".join(w for w, _, _ in missing) + "; the tree has " + str(sorted(found)))
    elif command == "named":
        faults = unnamed_controls(app)
        if faults:
            raise LookupError("unnamed or vague: " + ", ".join(faults))
    else:
        raise ValueError(f"unknown command {command!r}")


def main():
    screen, program = sys.argv[1], sys.argv[2:]
    with Session(screen=screen, own_session=False) as session:
        try:
            app = session.launch(program, timeout=120)
        except Exception as e:  # the caller reads why
            print(f"fail: {e}", flush=True)
            return 1
        print("ok", flush=True)
        for line in sys.stdin:
            line = line.rstrip("\n")
            if not line:
                continue
            try:
                run(app, line)
                print("ok", flush=True)
            except Exception as e:
                print(f"fail: {e}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
