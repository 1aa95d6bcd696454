#!/usr/bin/env python3
"""Checks the PE check itself on copies of a built Murivo.exe.

    check_exe_test.py EXE

The check that no text reaches the screen through the system's code page
must pass the file as built, and refuse a copy that names an ANSI display
call anywhere: imported, or only as the text that a lookup by name at run
time (the shell, the common controls) hands to GetProcAddress.
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_exe  # noqa: E402

CHECK = "test_shows_texts_only_through_the_wide_calls"


def replaced(old, new):
    """An edit of the file's bytes: every `old` becomes `new`, of its length."""
    assert len(old) == len(new)

    def edit(data):
        assert old in data, "the exe names no %r" % old
        return data.replace(old, new)
    return edit


def appended(name):
    """An edit that adds the name as a string of its own at the file's end."""
    return lambda data: data + b"\0" + name + b"\0"


class WideCallsCheck(unittest.TestCase):
    exe = None

    @classmethod
    def setUpClass(cls):
        with open(cls.exe, "rb") as f:
            cls.data = f.read()

    def failures_of(self, data):
        """The check's failure messages on a file of these bytes."""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Murivo.exe")
            with open(path, "wb") as f:
                f.write(data)
            case = type("Crafted", (check_exe.ExeProperties,), {"exe": path, "options": None})
            result = unittest.TestResult()
            # A suite, so that the case's class set-up reads the file.
            unittest.TestSuite([case(CHECK)]).run(result)
        self.assertEqual(result.errors, [], "the check broke on the file")
        return [message for _, message in result.failures]

    def test_passes_the_exe_as_built(self):
        self.assertEqual(self.failures_of(self.data), [])

    def test_refuses_an_ansi_display_call_named_anywhere_in_the_file(self):
        cases = [
            # Looked up by name at run time: in no import table.
            ("the folder chooser's lookup", b"SHBrowseForFolderA",
             replaced(b"SHBrowseForFolderW", b"SHBrowseForFolderA")),
            ("an import", b"MessageBoxA", replaced(b"MessageBoxW", b"MessageBoxA")),
            ("a dialog made from a template in memory", b"DialogBoxIndirectParamA",
             appended(b"DialogBoxIndirectParamA")),
            ("a menu item's text", b"InsertMenuItemA", appended(b"InsertMenuItemA")),
            ("a status bar's text", b"DrawStatusTextA", appended(b"DrawStatusTextA")),
            ("a text drawn in a rectangle", b"DrawTextExA", appended(b"DrawTextExA")),
        ]
        for what, name, edit in cases:
            with self.subTest(what):
                failures = self.failures_of(edit(self.data))
                self.assertEqual(len(failures), 1, "the copy passed")
                self.assertIn(name.decode(), failures[0])

    def test_takes_a_name_only_as_a_whole_word(self):
        # A longer name that merely holds an ANSI call's name is no call of
        # it.
        self.assertEqual(self.failures_of(appended(b"MyMessageBoxAlike")(self.data)), [])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    WideCallsCheck.exe = sys.argv[1]
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(WideCallsCheck)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
