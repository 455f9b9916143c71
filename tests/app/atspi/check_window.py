#!/usr/bin/python3
"""The window and its header are found by name and role through AT-SPI.

Usage: check_window.py PATH_TO_BRIGHTMERE
Later checks add their rows to EXPECTED (what it is, accessible name, role).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_harness import Session, check_expectations  # noqa: E402

# Qt 6.4's bridge gives a heading the role "label".
EXPECTED = [
    ("the window", "Brightmere", "frame"),
    ("the header", "", "tool bar"),
    ("the header's title", "Brightmere", "label"),
    # The pane's entries, each a list item named by its page.
    ("the desktop-background entry", "Desktop background", "list item"),
    ("the lock-screen entry", "Lock screen", "list item"),
    ("the daily-archive entry", "Bing daily picture", "list item"),
    ("the Spotlight entry", "Windows Spotlight", "list item"),
    ("the network entry", "Network", "list item"),
    ("the about entry", "About", "list item"),
    ("the back button", "Back", "push button"),
]


def main():
    with Session() as session:
        app = session.launch([sys.argv[1]])
        missing, found = check_expectations(app, EXPECTED)
    for what, name, role in missing:
        print(f"not found: {what} ({role} named {name!r})")
    if missing:
        print("the tree has:", sorted(found))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
