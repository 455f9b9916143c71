#!/usr/bin/python3
"""What a person on the keyboard and a screen reader meet in the real window:

- a modal dialog (ours, and Qt's own folder dialog) keeps Tab and Shift+Tab
  inside itself, hides the page list and the page behind it from the
  accessible tree's shown part, and gives the focus back where it was when it
  closes;
- page titles and section titles are headings, busy indicators progress bars
  with a name, and no node of the tree has a role a screen reader cannot tell;
- a control that is off (or inside a row that is off) is told as not
  enabled, and as enabled once it is on again;
- Tab down the text settings in a short window scrolls each control it stops
  on into view.

Usage: check_keyboard.py PATH_TO_BRIGHTMERE
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_harness import click, extents, find, focused, name_and_role, pick, press, run_check, showing, walk  # noqa: E402

# The pane's entries, hidden under every modal view.
PAGE_LIST = ["Desktop background", "Lock screen", "Bing daily picture", "Windows Spotlight", "Network", "About"]
# Roles no screen reader can tell a person anything by.
UNTOLD_ROLES = {"unknown", "invalid"}


def state_of(accessible, name):
    import pyatspi
    try:
        return accessible.getState().contains(getattr(pyatspi, "STATE_" + name))
    except Exception:  # gone with its page
        return False


def label(accessible):
    pair = name_and_role(accessible) if accessible is not None else None
    return f"{pair[1]} {pair[0]!r}" if pair else "nothing"


def nodes(app):
    """(node, name, role) of every node still there, shown or not: a page
    letting go of a node under the walk drops it."""
    for a in walk(app):
        pair = name_and_role(a)
        if pair is not None:
            yield a, pair[0], pair[1]


def inside(accessible, ancestor):
    at = accessible
    while at is not None:
        if at == ancestor:
            return True
        at = at.parent
    return False


def wait_for(condition, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.2)


def shown_page_list(app):
    shown = {name for a, name, role in nodes(app) if role == "list item" and showing(a)}
    return [name for name in PAGE_LIST if name in shown]


def modal_faults(app, what, opener, view_role, view_name):
    """Opens a modal view with `opener` (role, name), then checks it keeps
    the keyboard and hides what lies behind; Escape closes it."""
    faults = []
    button = find(app, *opener)
    click(button)
    view = find(app, view_role, view_name)
    # What lies behind is not shown to a screen reader.
    hidden = wait_for(lambda: not shown_page_list(app) and not showing(button))
    if not hidden:
        faults.append(f"{what}: the page behind shows through: {shown_page_list(app)}, {label(button)}")
    # Tab and Shift+Tab go round inside the view, never behind it.
    for key in ["Tab"] * 8 + ["shift+Tab"] * 8:
        press(key)
        time.sleep(0.15)
        now = wait_for(lambda: focused(app), timeout=3)
        if now is None or not inside(now, view):
            faults.append(f"{what}: {key} left the view for {label(now)}")
            break
    press("Escape")
    if not wait_for(lambda: not showing(view)):
        faults.append(f"{what}: Escape did not close it")
        return faults
    # The keyboard stands where it stood before.
    back = wait_for(lambda: label(focused(app)) == f"{opener[0]} {opener[1]!r}")
    if not back:
        faults.append(f"{what}: the focus went to {label(focused(app))}, not back to {opener[1]!r}")
    if shown_page_list(app) != PAGE_LIST:
        faults.append(f"{what}: the page list did not come back: {shown_page_list(app)}")
    return faults


def told_faults(app, page):
    """Nodes of the whole tree (shown or not) a screen reader cannot tell."""
    return [f"{page}: {role} {name!r}" for _, name, role in nodes(app) if role in UNTOLD_ROLES]


def heading_faults(app, page, titles):
    shown = {name for a, name, role in nodes(app) if role == "heading" and showing(a)}
    return [f"{page}: {title!r} is no heading" for title in titles if title not in shown]


def enabled(accessible):
    return state_of(accessible, "ENABLED") and state_of(accessible, "SENSITIVE")


def enabled_faults(app):
    """The alert time is off while alerts are, and on with them."""
    faults = []
    alerts = find(app, "check box", "Tell me about a new picture")
    was_on = state_of(alerts, "CHECKED")
    for step in range(2):
        on = was_on != (step == 1)
        box = find(app, "combo box", "When to tell me")
        if not wait_for(lambda: enabled(box) == on, timeout=10):
            faults.append(f"alerts {'on' if on else 'off'}: 'When to tell me' is told "
                          f"{'enabled' if enabled(box) else 'not enabled'}")
        if step == 0:
            click(alerts)
    # The switch the check pressed, as it was.
    click(find(app, "check box", "Tell me about a new picture"))
    return faults


def scroll_faults(app, frame):
    """Tab down the text settings: each control it stops on is in view."""
    faults = []
    window = extents(frame)
    top, bottom = window.y, window.y + window.height
    seen = set()
    for _ in range(40):
        press("Tab")
        time.sleep(0.3)
        now = focused(app)
        pair = name_and_role(now) if now is not None else None
        if pair is None or pair[1] == "scroll bar":
            continue
        box = extents(now)
        seen.add(pair[0])
        if box.y < top or box.y + box.height > bottom:
            faults.append(f"text settings: Tab stopped on {label(now)} out of view ({box.y}..{box.y + box.height}"
                          f" in {top}..{bottom})")
            break
    if len(seen) < 5:
        faults.append(f"text settings: Tab reached only {sorted(seen)}")
    return faults


def faults(app):
    found = []
    frame = find(app, "frame", "Brightmere")
    # The splash's ring is a named progress bar, in the tree while the program starts.
    if not any(role == "progress bar" and name for _, name, role in nodes(app)):
        found.append("no named progress bar in the tree: the busy indicators speak as " +
                     str(sorted({role for _, _, role in nodes(app)})))

    click(find(app, "list item", "Bing daily picture"))
    find(app, "heading", "Bing daily picture")
    found += heading_faults(app, "the daily-archive page", ["Bing daily picture", "Picture", "Notifications"])
    found += told_faults(app, "the daily-archive page")
    found += enabled_faults(app)

    # Qt's own folder dialog, where the desktop has no chooser of its own.
    saving = find(app, "check box", "Save each new picture")
    if not state_of(saving, "CHECKED"):
        click(saving)
    found += modal_faults(app, "the folder dialog", ("push button", "Choose a folder"), "dialog", "Choose a folder")

    click(find(app, "list item", "About"))
    find(app, "heading", "About")
    found += heading_faults(app, "the about page", ["About", "Appearance and language", "Help and support"])
    found += told_faults(app, "the about page")
    found += modal_faults(app, "the troubleshooting dialog", ("push button", "Run checks"), "dialog", "Troubleshooting")

    click(find(app, "list item", "Desktop background"))
    pick(app, "Source", "Bing picture of the day")
    click(find(app, "push button", "Text settings"))
    find(app, "heading", "Text on the picture")
    found += told_faults(app, "the text settings")
    found += scroll_faults(app, frame)
    return found


def main():
    return run_check(sys.argv[1], lambda app, session: faults(app))


if __name__ == "__main__":
    sys.exit(main())
