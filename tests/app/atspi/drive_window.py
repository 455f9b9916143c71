#!/usr/bin/python3
"""Drives the real window as a person would, for a test that runs it as a child.

Usage: drive_window.py SCREEN PROGRAM [ARGS…]   (SCREEN as Xvfb takes it: 1920x1080x24)

Keeps the caller's session bus and home, adds a display and the accessibility
bus, starts the program, then takes one command a line on stdin and answers
one line on stdout, "ok" or "fail: why":
    click ROLE<TAB>NAME          a pointer click on the middle of that control
    press ROLE<TAB>NAME          its accessible "Press" action, as a screen reader does
    pick NAME<TAB>ITEM           opens the drop-down list NAME and clicks ITEM in it
    expect NAME<TAB>ROLE[<TAB>NAME<TAB>ROLE…]   these are all in the window's tree
    named                        every control one can reach has a name and a role
    type TEXT                    types TEXT into the control that has the focus
    key KEY                      presses a key: Escape, Return, ctrl+a…
    state ROLE<TAB>NAME          "enabled", "disabled" or "not shown" for that control, once it stays so
    tree                         the shown part of the window's tree, one "role: name" a node (to tell why)
    focus                        "role: name" of the control that has the keyboard's focus, or "nothing"
    tab COUNT                    presses Tab COUNT times (Shift+Tab for a negative COUNT); answers
                                 where each press left the focus, "role: name | role: name…"
The window and the display end when stdin closes.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_harness import (Session, act, check_expectations, click, find, focused, name_and_role, pick, press,  # noqa: E402
                           showing, type_text, unnamed_controls, walk)


def control_state(app, role, name):
    import pyatspi
    try:
        control = find(app, role, name, timeout=5)
    except LookupError:
        return "not shown"
    return "enabled" if control.getState().contains(pyatspi.STATE_ENABLED) else "disabled"


def focus_of(app):
    now = focused(app)
    return f"{now.getRoleName()}: {now.name}" if now is not None else "nothing"


def tab(app, count):
    stops = []
    for _ in range(abs(count)):
        press("Tab" if count > 0 else "shift+Tab")
        time.sleep(0.2)
        stops.append(focus_of(app))
    return " | ".join(stops)


def run(app, line):
    command, _, rest = line.partition(" ")
    fields = rest.split("\t") if rest else []
    if command == "click":
        click(find(app, fields[0], fields[1]))
    elif command == "press":
        act(find(app, fields[0], fields[1]))
    elif command == "pick":
        pick(app, fields[0], fields[1])
    elif command == "expect":
        rows = [(f"{n} ({r})", n, r) for n, r in zip(fields[0::2], fields[1::2])]
        missing, found = check_expectations(app, rows)
        if missing:
            raise LookupError("missing " + ", ".join(w for w, _, _ in missing) + "; the tree has " + str(sorted(found)))
    elif command == "type":
        type_text(rest)
    elif command == "key":
        press(rest)
    elif command == "state":
        return control_state(app, fields[0], fields[1])
    elif command == "tree":
        shown = (name_and_role(a) for a in walk(app) if showing(a))
        return " | ".join(f"{role}: {name}".replace("\n", " ") for name, role in filter(None, shown))
    elif command == "focus":
        return focus_of(app)
    elif command == "tab":
        return tab(app, int(rest))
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
                said = run(app, line)
                print(said or "ok", flush=True)
            except Exception as e:
                gone = session.ended()
                print(f"fail: {e}" + (f" ({gone})" if gone else ""), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
