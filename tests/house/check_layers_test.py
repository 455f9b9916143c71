#!/usr/bin/env python3
"""The layer check refuses what breaks the rule and lets the rest through."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        # (file, its text, refused?)
        cases = [
            ("core/A.cpp", '#include "platform/Clock.h"\n', False),
            ("core/A.cpp", '#include "data/Settings.h"\n', True),
            ("platform/A.cpp", '#include "core/Telemetry.h"\n', True),
            ("data/A.cpp", '#include "data/migration/Step.h"\n', True),
            ("data/migration/A.cpp", '#include "data/Settings.h"\n', False),
            ("imaging/A.cpp", '#include "tasks/Task.h"\n', True),
            ("cmd/main.cpp", '#include "app/Shell.h"\n', False),
            ("app/A.cpp", '  #  include "cmd/Main.h"\n', True),
            ("imaging/A.cpp", '#include "imaging/helpers/internal/Pipeline.h"\n', False),
            ("tasks/A.cpp", '#include "imaging/helpers/internal/Pipeline.h"\n', True),
            ("data/migration/A.cpp", '#include "data/internal/Table.h"\n', True),
            ("tests/imaging/ATest.cpp", '#include "imaging/helpers/internal/Pipeline.h"\n', False),
            ("tests/core/ATest.cpp", '#include "imaging/Helper.h"\n', True),
            ("tests/support/Fixture.cpp", '#include "core/Telemetry.h"\n', True),
            ("bench/imaging/Bench.cpp", '#include "imaging/helpers/internal/Pipeline.h"\n', False),
            ("core/A.cpp", "#include <unistd.h>\n", True),
            ("data/A.h", "#include <sys/stat.h>\n", True),
            ("platform/A.cpp", "#include <sys/stat.h>\n", False),
            ("tests/core/ATest.cpp", "#include <unistd.h>\n", False),
            ("core/A.cpp", "#include <QString>\n#include <cstdio>\n", False),
            ("core/A.cpp", '#include "BuildConfig.h"\n', False),
            # The window's floors: each includes its own and those beneath it.
            ("app/shell/A.cpp", '#include "app/services/NavigationService.h"\n', False),
            ("app/services/A.cpp", '#include "app/shell/RootFrame.h"\n', True),
            ("app/theme/A.h", '#include "app/base/ElementTheme.h"\n', False),
            ("app/base/A.h", '#include "app/helpers/AsyncLock.h"\n', True),
            ("app/mvvm/A.h", '#include "app/converters/Converters.h"\n', True),
            ("app/controls/A.cpp", '#include "app/controls/B.h"\n', False),
            ("app/dialogs/A.cpp", '#include "app/App.h"\n', True),
            ("app/App.cpp", '#include "app/shell/RootFrame.h"\n', False),
            ("app/pages/about/A.cpp", '#include "app/App.h"\n', False),
            ("app/widgets/A.cpp", '#include "app/base/PageType.h"\n', True),
            ("app/shell/A.cpp", '#include "app/widgets/B.h"\n', True),
            ("tests/app/controls/ATest.cpp", '#include "app/shell/WindowLook.h"\n', False),
        ]
        for path, text, refused in cases:
            with self.subTest(path=path, text=text):
                code, out = run({path: text})
                self.assertEqual(code, 1 if refused else 0, out)
                if refused:
                    self.assertIn(path, out)

    def test_every_fault_is_listed(self):
        code, out = run({"core/A.cpp": '#include "data/X.h"\n#include "imaging/Y.h"\n'})
        self.assertEqual(code, 1)
        self.assertEqual(len(out.strip().splitlines()), 2, out)
        code, out = run({"app/helpers/A.cpp": '#include "app/dialogs/X.h"\n#include "app/services/Y.h"\n'})
        self.assertEqual(code, 1)
        self.assertEqual(len(out.strip().splitlines()), 2, out)


if __name__ == "__main__":
    unittest.main()
