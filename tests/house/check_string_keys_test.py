#!/usr/bin/env python3
"""The string-key check finds a key missing from the tables in each way a key is written."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = [
    # (file, text, missing key reported?)
    ("app/a.cpp", 'LocalizedStrings::Get(QStringLiteral("Missing1"));', "Missing1"),
    ("app/b.cpp", 'Core::Resources::LocalizedStrings::Get(QStringLiteral("Missing2"), {1});', "Missing2"),
    ("app/c.cpp", 'LocalizedStrings::Get(QStringLiteral("Errors"), QStringLiteral("Missing3"));', "Missing3"),
    ("app/d.qml", 'Label { text: Strings.get("Missing4") }', "Missing4"),
    ("app/e.qml", "Label { text: Strings.format('Missing5', [2]) }", "Missing5"),
    ("app/f.cpp", '// string keys: Listed_A, Missing6\nGet(Format("Listed_{0}", x));', "Missing6"),
    ("app/g.cpp", 'LocalizedStrings::Get(QStringLiteral("Present"));', None),
    ("app/h.cpp", 'LocalizedStrings::Get(QStringLiteral("Errors"), QStringLiteral("ErrorPresent"));', None),
    ("app/i.cpp", 'LocalizedStrings::Get(QStringLiteral("Errors"), key);', None),
]


def main():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "resources/strings/Resources"))
        with open(os.path.join(root, "resources/strings/Resources/A.json"), "w") as f:
            f.write('{"Present": "Here", "Listed_A": "A"}')
        with open(os.path.join(root, "resources/strings/Errors.json"), "w") as f:
            f.write('{"ErrorPresent": "Broken"}')
        for path, text, _ in CASES:
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text + "\n")
        run = subprocess.run([sys.executable, os.path.join(HERE, "check_string_keys.py"), root],
                             capture_output=True, text=True)
        reported = run.stdout
        faults = []
        for path, _, missing in CASES:
            if missing and f'"{missing}"' not in reported:
                faults.append(f"{path}: the missing key {missing} was not reported")
            if not missing and path in reported:
                faults.append(f"{path}: a present key was reported")
        if run.returncode != 1:
            faults.append(f"exit status {run.returncode}, not 1")
        for fault in faults:
            print(fault)
        print(reported)
        return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
