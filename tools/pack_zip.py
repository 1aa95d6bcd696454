#!/usr/bin/env python3
"""Packs the portable download: the folder Murivo with Murivo.exe, the
read-me and the notices of the libraries in the program (Murivo/Licenses),
the same bytes from the same inputs wherever it runs.

    pack_zip.py ZIP EPOCH EXE README [NOTICE...]

Every entry has the time EPOCH (a commit's time; a zip's dates begin in
1980), MS-DOS attributes and a fixed place. The read-me is made for
Notepad: UTF-8 with a byte-order mark, CR LF lines.
"""
import os
import sys
import time
import zipfile


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    path, epoch, exe, readme, notices = argv[1], int(argv[2]), argv[3], argv[4], argv[5:]
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip date begins in 1980
    text = open(readme, encoding="utf-8").read().replace("\r\n", "\n").replace("\n", "\r\n")
    entries = [("Murivo/", None, 0x10),
               ("Murivo/Murivo.exe", open(exe, "rb").read(), 0x20),
               ("Murivo/ReadMe.txt", b"\xef\xbb\xbf" + text.encode("utf-8"), 0x20)]
    if notices:
        entries.append(("Murivo/Licenses/", None, 0x10))
        # As the build copied them from the libraries' source trees.
        for notice in sorted(notices, key=os.path.basename):
            entries.append(("Murivo/Licenses/" + os.path.basename(notice), open(notice, "rb").read(), 0x20))
    with zipfile.ZipFile(path, "w") as archive:
        for name, data, attributes in entries:  # fixed order, times and attributes
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 0  # MS-DOS attributes
            info.external_attr = attributes
            if data is None:
                archive.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, data, compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
