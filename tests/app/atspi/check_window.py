#!/usr/bin/python3
"""The window and its header are found by name and role through AT-SPI, and
every page a person reaches from the pane shows only controls with a name and
a clear role, and a target's preview as one picture that tells nothing from
inside.

Usage: check_window.py PATH_TO_BRIGHTMERE
Later checks add their rows to EXPECTED (what it is, accessible name, role)
and their pages to PAGES.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_harness import Session, check_expectations, click, find, pick, showing, unnamed_controls, walk  # noqa: E402

EXPECTED = [
    ("the window", "Brightmere", "frame"),
    ("the header", "", "tool bar"),
    ("the header's title", "Brightmere", "heading"),
    # The pane's entries, each a list item named by its page.
    ("the desktop-background entry", "Desktop background", "list item"),
    ("the lock-screen entry", "Lock screen", "list item"),
    ("the daily-archive entry", "Bing daily picture", "list item"),
    ("the Spotlight entry", "Windows Spotlight", "list item"),
    ("the network entry", "Network", "list item"),
    ("the about entry", "About", "list item"),
    ("the back button", "Back", "push button"),
]


# Each page as a person reaches it: the steps there from the page before
# (a click on a control of that role and name, or a pick of an item in a
# drop-down list) and a text only that page shows, with its role (a title
# or a section's is a heading).
PAGES = [
    ("the desktop-background page", [("click", "list item", "Desktop background")], ("heading", "Picture")),
    ("the text-settings page", [("pick", "Source", "Bing picture of the day"), ("click", "push button", "Text settings")],
     ("heading", "Font")),
    ("the lock-screen page", [("click", "list item", "Lock screen")], ("heading", "Lock screen")),
    # With a source of its own the page shows the lock screen's preview, clock and date.
    ("the lock-screen page with its preview", [("pick", "Source", "Bing picture of the day")], ("label", "Fit to the screen")),
    ("the daily-archive page", [("click", "list item", "Bing daily picture")], ("heading", "Bing daily picture")),
    ("the Spotlight page", [("click", "list item", "Windows Spotlight")], ("heading", "Windows Spotlight")),
    ("the network page", [("click", "list item", "Network")], ("heading", "Network")),
    ("the about page", [("click", "list item", "About")], ("heading", "Appearance and language")),
]


# The previews of a target: each one picture, with nothing under it that
# speaks (its mock clock, date and taskbar are drawn, not told).
PREVIEWS = {"Preview of the desktop", "Preview of the lock screen"}


def preview_faults(app):
    """What a screen reader is told from inside a shown preview."""
    faults = []
    for a in walk(app):
        try:
            if a.getRoleName() != "image" or a.name not in PREVIEWS or not showing(a):
                continue
            inside = list(walk(a))[1:]
            faults += [f"{a.name}: tells {inner.getRoleName()} {inner.name!r}" for inner in inside]
        except Exception:  # a page sliding out under the walk
            continue
    return faults


def page_faults(app):
    """Why a page could not be reached, what on it has no name or a vague
    role, and what inside a preview speaks."""
    faults = []
    for page, steps, shown in PAGES:
        try:
            for step, *what in steps:
                if step == "pick":
                    pick(app, *what)
                else:
                    click(find(app, *what))
            find(app, *shown)
        except LookupError as e:
            faults.append(f"{page}: not reached ({e})")
            continue
        faults += [f"{page}: {control}" for control in unnamed_controls(app)]
        faults += [f"{page}: {fault}" for fault in preview_faults(app)]
    return faults


def main():
    with Session() as session:
        app = session.launch([sys.argv[1]])
        missing, found = check_expectations(app, EXPECTED)
        faults = page_faults(app)
    for what, name, role in missing:
        print(f"not found: {what} ({role} named {name!r})")
    if missing:
        print("the tree has:", sorted(found))
    for fault in faults:
        print("unnamed, vague or speaking inside a picture:", fault)
    return 1 if missing or faults else 0


if __name__ == "__main__":
    sys.exit(main())
