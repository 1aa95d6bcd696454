#!/usr/bin/env python3
"""Writes a Murivo settings file (MV.ini), as the program writes it: the
keys in the program's order, CR LF lines, the names in the ANSI code page
of a Russian system (Windows-1251).

    settings_file.py OUT INTERVAL NAME...

OUT gets the list NAME... (Windows paths, as the program reads them), each
not yet shown, with the interval INTERVAL in days and no change made yet.
Other scripts import settings_text for the same bytes.
"""
import sys


def settings_text(names, interval, last_change=0, shown=()):
    """The file's bytes: names in their order, shown[i] the flag of
    names[i] (not shown where it is missing)."""
    lines = ["[MV]", "Frequence=%d" % interval, "Count=%d" % len(names), "LastChange=%d" % last_change, "[Names]"]
    lines += ["Name%d=%s" % (i + 1, name) for i, name in enumerate(names)]
    lines += ["[Were]"]
    lines += ["Was%d=%d" % (i + 1, 1 if i < len(shown) and shown[i] else 0) for i in range(len(names))]
    return "".join(line + "\r\n" for line in lines).encode("cp1251")


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], "wb") as out:
        out.write(settings_text(argv[3:], int(argv[2])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
