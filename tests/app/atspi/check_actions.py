#!/usr/bin/python3
"""What a screen reader's or an automation tool's press does in the real
window is what a click does, and a page one comes back to still answers:

- the accessible "Press" on a switch stores the new state, as a click does;
- "Press" on a push button does its work (it opens the page it names, and
  the header's Back goes back);
- back on the desktop-background page from its text settings, a click on a
  switch still changes and stores it;
- no next-change time shows as a number that will never come;
- what cannot work here (roaming, giving without a payment page) is not offered;
- a drop-down list holds no nameless editable text.

Usage: check_actions.py PATH_TO_BRIGHTMERE
"""
import os
import re
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_harness import act, click, find, pick, run_check, showing, walk  # noqa: E402

OVERLAY_SWITCH = "Text on the picture"
# The desktop background's own setting behind that switch.
OVERLAY_KEY = "HasOverlayDescription"


def stored(config, container_part, key):
    """The value stored under `key` in a container whose name holds
    `container_part`, from either store; None while it was never written."""
    for name in ("local.db", "roaming.db"):
        path = os.path.join(config, "brightmere", name)
        if not os.path.exists(path):
            continue
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
        try:
            rows = db.execute("SELECT container, value FROM settings WHERE key = ?", (key,)).fetchall()
        finally:
            db.close()
        for container, value in rows:
            if container_part.lower() in container.lower():
                return value
    return None


def wait_for(what, condition, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(what)
        time.sleep(0.2)


def checked(accessible):
    import pyatspi
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def never_as_number(app):
    """Shown texts that give a time as a number written in powers of ten."""
    pattern = re.compile(r"\d[eE][+-]?\d")
    return [a.name for a in walk(app) if a.name and pattern.search(a.name) and showing(a)]


def faults(app, config):
    found = []

    def expect(what, condition, timeout=20):
        try:
            wait_for(what, condition, timeout)
        except AssertionError as e:
            found.append(str(e))

    pick(app, "Source", "Bing picture of the day")
    switch = find(app, "check box", OVERLAY_SWITCH)
    was = checked(switch)
    # A screen reader's press: shown and stored alike.
    act(switch)
    expect("the press on the switch did not change it", lambda: checked(find(app, "check box", OVERLAY_SWITCH)) != was)
    expect("the press on the switch was not stored",
           lambda: stored(config, "Background", OVERLAY_KEY) == (0 if was else 1))

    # A press on a push button does its work: the text settings open, Back goes back.
    act(find(app, "push button", "Text settings"))
    find(app, "heading", "Font")
    act(find(app, "push button", "Back"))
    switch = find(app, "check box", OVERLAY_SWITCH)
    expect("the page come back to shows the switch as it was stored", lambda: checked(switch) != was)

    # Back from the text settings, a click still changes the switch and stores it.
    click(switch)
    expect("a click on the switch after coming back did not change it",
           lambda: checked(find(app, "check box", OVERLAY_SWITCH)) == was)
    expect("a click on the switch after coming back was not stored",
           lambda: stored(config, "Background", OVERLAY_KEY) == (1 if was else 0))

    # A list one only picks from holds no nameless editable text for a screen reader.
    for box in [a for a in walk(app) if a.getRoleName() == "combo box" and showing(a)]:
        for i in range(box.childCount):
            inner = box.getChildAtIndex(i)
            if inner is not None and inner.getRoleName() == "text" and not inner.name.strip():
                found.append(f"the drop-down list {box.name!r} holds a nameless text")

    # What cannot work on this system is not offered: nothing roams, and a
    # build without a payment page has nothing to give through.
    for role, name in (("check box", "Roam these settings"), ("list item", "Support the project")):
        if any(a.name == name and a.getRoleName() == role and showing(a) for a in walk(app)):
            found.append(f"the window offers {role} {name!r}, which cannot work here")

    # The lock screen with the Spotlight picture, on a desktop that shows none there.
    click(find(app, "list item", "Lock screen"))
    find(app, "heading", "Lock screen")
    pick(app, "Source", "Windows Spotlight")
    time.sleep(1)
    found += [f"a time as a number: {text!r}" for text in never_as_number(app)]
    return found


def main():
    return run_check(sys.argv[1], lambda app, session: faults(app, session.env["XDG_CONFIG_HOME"]))


if __name__ == "__main__":
    sys.exit(main())
