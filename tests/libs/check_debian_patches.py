#!/usr/bin/env python3
"""Checks that every library tree built from a Debian source package holds
Debian's patches.

    check_debian_patches.py LIST

LIST is debian-sources.txt of the build folder: a line per tree, with the
package, its Debian version, its .orig tarball and the tree, separated by
tabs. For each tree, a copy of it has the patches of debian/patches/series
taken out again, last first, each of which must come out exactly; after
that, every file they touch must be the upstream release's own, byte for
byte. So each patch is in the tree, in the series' order, and nothing else
changed those files. A list without a tree (every library taken from an
installed build) is no failure: exit code 77, which CTest counts as skipped.
"""

import os
import shutil
import subprocess
import sys
import tarfile
import tempfile


def series_of(tree):
    """The patch names of the tree's series, in order."""
    path = os.path.join(tree, "debian", "patches", "series")
    if not os.path.exists(path):
        return []
    names = []
    with open(path, encoding="utf-8") as series:
        for line in series:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            names.append(line.split()[0])
    return names


def touched_files(patch):
    """The files a patch changes, as paths inside the tree."""
    files = []
    with open(patch, encoding="utf-8", errors="replace") as text:
        lines = text.read().splitlines()
    for before, after in zip(lines, lines[1:]):
        if before.startswith("--- ") and after.startswith("+++ "):
            for side in (after, before):
                name = side[4:].split("\t")[0].strip()
                if name != "/dev/null":
                    files.append(name.split("/", 1)[1])
                    break
    return files


def upstream_files(tarball):
    """The files of the .orig tarball, by their path below its top folder."""
    contents = {}
    with tarfile.open(tarball) as archive:
        for member in archive.getmembers():
            if member.isfile() and "/" in member.name:
                contents[member.name.split("/", 1)[1]] = archive.extractfile(member).read()
    return contents


def check(package, version, tarball, tree):
    """The faults found in one tree, as lines of text."""
    names = series_of(tree)
    if not names:
        return [f"{package} {version}: no debian/patches/series in {tree}"]
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "tree")
        shutil.copytree(tree, copy, symlinks=True)
        touched = set()
        for name in reversed(names):
            patch = os.path.join(tree, "debian", "patches", name)
            touched.update(touched_files(patch))
            result = subprocess.run(
                ["patch", "-R", "-p1", "--forward", "--batch", "--fuzz=0", "--remove-empty-files",
                 "--no-backup-if-mismatch", "--reject-file=-", "--silent", "--input", patch],
                cwd=copy, capture_output=True, text=True)
            if result.returncode != 0:
                faults.append(f"{package} {version}: the patch {name} is not in the tree\n"
                              f"{result.stdout}{result.stderr}")
                return faults
        upstream = upstream_files(tarball)
        for path in sorted(touched):
            mine = os.path.join(copy, path)
            have = open(mine, "rb").read() if os.path.exists(mine) else None
            if have != upstream.get(path):
                faults.append(f"{package} {version}: {path} differs from the upstream release "
                              "with Debian's patches taken out")
    if not faults:
        print(f"{package} {version}: the {len(names)} patches of its series are in the tree")
    return faults


def main():
    with open(sys.argv[1], encoding="utf-8") as listing:
        rows = [line.rstrip("\n").split("\t") for line in listing if line.strip()]
    if not rows:
        print("no library is built from a Debian source package here")
        return 77
    faults = []
    for package, version, tarball, tree in rows:
        faults += check(package, version, tarball, tree)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
