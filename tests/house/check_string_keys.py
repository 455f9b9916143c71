#!/usr/bin/env python3
"""Every string key the program shows has an English text in resources/strings.

The keys are collected from the sources where they are written as literals:
- C++: LocalizedStrings::Get(QStringLiteral("Key")), ::Get(QStringLiteral("Key"), args),
  ::Get(QStringLiteral("Map"), QStringLiteral("Key")) and ::Get("Map", "Key", args)
  (QStringLiteral, u"…"_s, QLatin1String and plain literals alike);
- QML: Strings.get("Key"), Strings.format("Key", [args]), in double or single quotes.
A key built at run time (a format filled with a member name) is not seen here: its
writer lists each key it can make in a comment of the form  // string keys: A, B, C
which this check reads too.
The tables: resources/strings/<Map>.json and every resources/strings/<Map>/*.json.

Usage: check_string_keys.py ROOT   (exit status 1 and one line per missing key)
"""
import json
import os
import re
import sys

LITERAL = r'(?:QStringLiteral\(\s*|QLatin1String\(\s*|QString::fromUtf8\(\s*|u)?"((?:[^"\\]|\\.)*)"(?:_s)?\s*\)?'
CPP_GET = re.compile(r"LocalizedStrings::Get\(\s*" + LITERAL + r"(?:\s*,\s*" + LITERAL + ")?")
QML_GET = re.compile(r"""\bStrings\.(?:get|format)\(\s*(["'])((?:(?!\1)[^\\]|\\.)*)\1""")
LISTED = re.compile(r"//\s*string keys(?: \((\w+)\))?:\s*(.+)$", re.M)
SOURCES = ("app", "cmd", "core", "data", "imaging", "tasks", "platform")


def load_tables(root):
    tables = {}
    base = os.path.join(root, "resources", "strings")
    for entry in sorted(os.listdir(base)):
        path = os.path.join(base, entry)
        if entry.endswith(".json"):
            tables.setdefault(entry[:-5], {}).update(json.load(open(path, encoding="utf-8")))
        elif os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.endswith(".json"):
                    tables.setdefault(entry, {}).update(json.load(open(os.path.join(path, name), encoding="utf-8")))
    return tables


def collect(root, maps):
    used = []  # (map, key, where)
    for top in SOURCES:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".qml")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                text = open(path, encoding="utf-8", errors="replace").read()
                line_of = lambda pos: text.count("\n", 0, pos) + 1
                if name.endswith(".qml"):
                    for m in QML_GET.finditer(text):
                        used.append(("Resources", m.group(2), f"{rel}:{line_of(m.start())}"))
                else:
                    for m in CPP_GET.finditer(text):
                        first, second = m.group(1), m.group(2)
                        if first in maps and second is not None:
                            used.append((first, second, f"{rel}:{line_of(m.start())}"))
                        elif first in maps and text[m.end():].lstrip().startswith(","):
                            continue  # a map and a key built at run time
                        else:
                            used.append(("Resources", first, f"{rel}:{line_of(m.start())}"))
                for m in LISTED.finditer(text):
                    for key in re.split(r"[,\s]+", m.group(2).strip()):
                        if key:
                            used.append((m.group(1) or "Resources", key, f"{rel}:{line_of(m.start())}"))
    return used


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    tables = load_tables(root)
    faults = [f"{where}: no English text for \"{key}\" in map {table}"
              for table, key, where in collect(root, tables)
              if key not in tables.get(table, {}) or not str(tables[table][key]).strip()]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
