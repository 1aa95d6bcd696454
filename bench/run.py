#!/usr/bin/env python3
"""Murivo's benchmarks: whole processes under Wine, timed from outside, each
figure printed as a ratio to a baseline measured in the same run, pair by
pair, median of the runs.

    run.py BUILD [--runs N] [--only NAME...]

BUILD is the build folder (Murivo.exe, djpeg-static.exe and bench/*.exe in
it, a Wine session started for it). These machines are shared and noisy:
read the ratios, not the absolute times.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tools"))
from settings_file import settings_text  # noqa: E402  (the tools' folder first)

HERE = os.path.dirname(os.path.abspath(__file__))


def windows_path(unix_path):
    """Wine maps Z: to the root."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class Runner:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.wine = os.path.join(self.build, "wine-run")
        self.null = open(os.devnull, "wb")
        self.murivo = self.shipped_murivo()

    def shipped_murivo(self):
        """Murivo.exe as it is shipped: the tested build's code without its
        debug data, which Wine would otherwise read into memory at every
        start (3 MB and some milliseconds that no user meets)."""
        strip = None
        with open(os.path.join(self.build, "CMakeCache.txt")) as cache:
            for line in cache:
                if line.startswith("CMAKE_STRIP:"):
                    strip = line.split("=", 1)[1].strip()
        if not strip:
            raise RuntimeError("the build names no strip tool")
        shipped = os.path.join(self.build, "bench-data", "Murivo.exe")
        os.makedirs(os.path.dirname(shipped), exist_ok=True)
        subprocess.run([strip, "-o", shipped, os.path.join(self.build, "Murivo.exe")], check=True)
        return shipped

    def run(self, exe, *args, cwd=None):
        """One whole process: (wall seconds, peak resident bytes, output)."""
        command = [self.wine, exe, *args]
        # Every process meets a disk with nothing left to write: otherwise a
        # flush in one pays for the hundred megabytes the run before it left
        # unwritten, which a run at logon, days after the last, never meets.
        os.sync()
        start = time.perf_counter()
        process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=self.null,
                                   stdin=subprocess.DEVNULL)
        output = process.stdout.read()
        # wine becomes the Windows process itself (it execs its loader), so
        # the child's own peak is the program's, Wine's share included.
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            raise RuntimeError(f"{exe} {args} exited with {process.returncode}")
        return elapsed, usage.ru_maxrss * 1024, output.decode("latin-1")


def median(values):
    return statistics.median(values)


def ms(seconds):
    return f"{seconds * 1000:8.1f} ms"


def mb(size):
    return f"{size / 2**20:7.1f} MB"


def verdict(ok):
    return "meets" if ok else "MISSES"


def one_picture_settings(picture, due=True):
    """Interval 0: every run finds a change due and installs the one picture;
    an interval longer than any calendar: no run ever finds one due."""
    return settings_text([picture], 0 if due else 2000000000)


# The logon run with the default placement against djpeg's full decode of
# the same file, where a bound is set.
DJPEG_BOUNDS = {"mp12": 0.90, "mp24": 0.80}
# Murivo.exe's copy that Wine tells it runs on Windows 10, where the
# session's prefix reports Windows 7 to every other program.
AS_WINDOWS_10 = "MurivoAsWindows10.exe"


def as_windows_10(runner, on):
    """Wine's own per-program setting of the version it reports."""
    key = "HKCU\\Software\\Wine\\AppDefaults\\" + AS_WINDOWS_10
    command = ["reg", "add", key, "/v", "Version", "/d", "win10", "/f"] if on else ["reg", "delete", key, "/f"]
    subprocess.run([runner.wine, *command], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   stdin=subprocess.DEVNULL, check=on)


def conversion(runner, pictures, work, runs):
    """The window-less run converting one JPEG, as the logon run (-w: the
    file and the registry) and as the run that applies it at once, each
    against its limit: a process that does nothing, plus the bare decode and
    one write of the same bytes inside one process (plus, for the run that
    applies, the system's own taking of the new wallpaper). Against djpeg
    from the same libjpeg source where it was built, and in memory against
    the same process finding no change due."""
    murivo = runner.murivo
    djpeg = os.path.join(runner.build, "bench", "djpeg.exe")
    have_djpeg = os.path.exists(djpeg)
    minimal = os.path.join(runner.build, "bench", "minimal_gui.exe")
    apply = os.path.join(runner.build, "bench", "apply_wallpaper.exe")
    floor = os.path.join(runner.build, "bench", "decode_and_write.exe")
    rows = []
    for name in ["mp2", "mp12", "mp24", "mp12p", "mp12r", "mp12u"]:
        picture = os.path.join(pictures, name + ".jpg")
        folders = {}
        for kind, due in [("due", True), ("idle", False)]:
            folder = os.path.join(work, name + "-" + kind)
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            shutil.copy(murivo, os.path.join(folder, "Murivo.exe"))
            with open(os.path.join(folder, "MV.ini"), "wb") as f:
                f.write(one_picture_settings(windows_path(picture), due))
            folders[kind] = folder
        folder = folders["due"]
        exe = os.path.join(folder, "Murivo.exe")
        idle_exe = os.path.join(folders["idle"], "Murivo.exe")
        if name in DJPEG_BOUNDS:
            # The same run as Windows 8 and later take it: Wine reports
            # Windows 10 to this copy (by its own name, so that no test's
            # setting of Murivo.exe's version meets it).
            ten = os.path.join(work, name + "-due10")
            shutil.rmtree(ten, ignore_errors=True)
            os.makedirs(ten)
            shutil.copy(murivo, os.path.join(ten, AS_WINDOWS_10))
            with open(os.path.join(ten, "MV.ini"), "wb") as f:
                f.write(one_picture_settings(windows_path(picture), True))
        out_bmp = os.path.join(folder, "djpeg.bmp")
        wallpaper = os.path.join(folder, "Wallpaper.bmp")
        processes = [
            ("logon", exe, ["-w"], folder),
            ("now", exe, ["-now"], folder),
            ("idle", idle_exe, ["-w"], folders["idle"]),
            ("apply", apply, [windows_path(wallpaper)], folder),
            ("minimal", minimal, [], folder),
        ]
        if name in DJPEG_BOUNDS:
            processes.append(("logon10", os.path.join(ten, AS_WINDOWS_10), ["-w"], ten))
        if have_djpeg:
            processes.append(("djpeg", djpeg, ["-dct", "float", "-bmp", "-outfile", windows_path(out_bmp),
                                               windows_path(picture)], folder))
            processes.append(("djpeg_tiny", djpeg, ["-dct", "float", "-bmp", "-outfile",
                                                    windows_path(os.path.join(folder, "tiny.bmp")),
                                                    windows_path(os.path.join(pictures, "tiny.jpg"))], folder))
        times = {key: [] for key, *_ in processes}
        peaks = {key: [] for key, *_ in processes}
        for i in range(runs):
            # Pair by pair, in turn, so that a noisy moment hits all alike;
            # each round starts at another process, so that none always
            # comes first after the sync.
            turn = processes[i % len(processes):] + processes[:i % len(processes)]
            for key, exe_path, args, cwd in turn:
                if key == "apply" and not os.path.exists(wallpaper):
                    continue
                elapsed, peak, _ = runner.run(exe_path, *args, cwd=cwd)
                times[key].append(elapsed)
                peaks[key].append(peak)
        if not os.path.exists(wallpaper):
            raise RuntimeError(f"{name}: the run wrote no Wallpaper.bmp")
        if os.path.exists(os.path.join(folders["idle"], "Wallpaper.bmp")):
            raise RuntimeError(f"{name}: the run with no change due wrote a wallpaper")
        _, _, output = runner.run(floor, windows_path(picture), windows_path(os.path.join(folder, "floor.bin")),
                                  str(runs))
        samples = [line.split() for line in output.splitlines() if line.strip()]
        row = dict(name=name, width=int(samples[0][2]), height=int(samples[0][3]),
                   decode=median(float(s[0]) for s in samples) / 1000,
                   write=median(float(s[1]) for s in samples) / 1000)
        for key in times:
            row[key] = median(times[key])
            row["peak_" + key] = median(peaks[key])
        rows.append(row)

    print("\n== Conversion: Murivo.exe with a change due, process start to exit ==")
    print(f"median of {runs} runs each; limit = empty GUI process + bare decode + one write; "
          "the run that applies at once also has the system's own apply (a process that only sets the wallpaper)")
    if not have_djpeg:
        print("djpeg: none built (an installed MinGW libjpeg is in use), so no comparison with it; the rest is timed")
    for r in rows:
        limit = r["minimal"] + r["decode"] + r["write"]
        apply_alone = max(r["apply"] - r["minimal"], 0.0)
        megapixels = r["width"] * r["height"] / 1e6
        print(f"{r['name']:6} {r['width']}x{r['height']} ({megapixels:4.1f} MP): limit {ms(limit)} "
              f"(process {ms(r['minimal'])}, decode {ms(r['decode'])}, write {ms(r['write'])}), "
              f"system's apply alone {ms(apply_alone)}" + (f", djpeg {ms(r['djpeg'])}" if have_djpeg else ""))
        print(f"       the same process finding no change due {ms(r['idle'])} (for information)")
        to_limit = r["logon"] / limit
        line = (f"       logon run -w  {ms(r['logon'])}: vs limit {to_limit:5.2f} x "
                f"(goal <= 1.15: {verdict(to_limit <= 1.15)})")
        if have_djpeg:
            to_djpeg = r["logon"] / r["djpeg"]
            bound = DJPEG_BOUNDS.get(r["name"])
            goal = f" (goal <= {bound:.2f}: {verdict(to_djpeg <= bound)})" if bound else ""
            line += f"; vs djpeg {to_djpeg:5.2f} x{goal}"
        print(line)
        if "logon10" in r:
            line = f"       as Windows 10 {ms(r['logon10'])}"
            if have_djpeg:
                to_djpeg = r["logon10"] / r["djpeg"]
                bound = DJPEG_BOUNDS[r["name"]]
                line += f": vs djpeg {to_djpeg:5.2f} x (goal <= {bound:.2f}: {verdict(to_djpeg <= bound)})"
            print(line + "; the screen's depth is not asked from Windows 8 on")
        if have_djpeg:
            # Where the time goes: each process's own start and end (the
            # run that finds no change due; djpeg on an 8 x 8 picture), and
            # the work beyond it.
            ours, theirs = r["logon"] - r["idle"], r["djpeg"] - r["djpeg_tiny"]
            print(f"       beyond its own process: logon run {ms(ours)} (process {ms(r['idle'])}), djpeg "
                  f"{ms(theirs)} (process {ms(r['djpeg_tiny'])}): {ours / theirs:5.2f} x (for information)")
        to_limit = r["now"] / (limit + apply_alone)
        line = (f"       applied at once {ms(r['now'])}: vs limit + apply {to_limit:5.2f} x "
                f"(goal <= 1.15: {verdict(to_limit <= 1.15)})")
        if have_djpeg:
            line += f"; vs djpeg {r['now'] / r['djpeg']:5.2f} x"
        print(line)

    # The photo taken turned against the same photo stored upright: the
    # turn's own cost (the picture held whole and handed on turned).
    by_name = {r["name"]: r for r in rows}
    for name, how in [("mp12r", "Exif orientation 6, turned by 90 degrees"), ("mp12u", "Exif orientation 3, upside down")]:
        if name not in by_name or "mp12" not in by_name:
            continue
        turned, plain = by_name[name], by_name["mp12"]
        print(f"{name}  the 12 MP photo with {how}, against mp12, the same photo upright (for information):")
        print(f"       logon run -w {ms(turned['logon'])} vs {ms(plain['logon'])}: "
              f"{turned['logon'] / plain['logon']:5.2f} x, {ms(turned['logon'] - plain['logon'])} more; "
              f"beyond its own process {ms(turned['logon'] - turned['idle'])} vs {ms(plain['logon'] - plain['idle'])}; "
              f"memory {mb(turned['peak_logon'])} vs {mb(plain['peak_logon'])}")

    print("\n== Memory: peak working set of the logon run, beyond the same process finding no change due ==")
    print("goal: at most 8 MB beyond it; a progressive file also libjpeg's coefficients "
          "(1.5 coefficients of 2 bytes a pixel at 4:2:0)")
    for r in rows:
        beyond = r["peak_logon"] - r["peak_idle"]
        allowed = 8 * 2**20
        coefficients = 0
        if r["name"].endswith("p"):
            coefficients = int(r["width"] * r["height"] * 1.5 * 2)
            allowed += coefficients
        held = 0
        if r["name"].endswith("r"):
            # A photo shown turned by 90 degrees is held whole, 3 bytes a
            # pixel, before its first row goes out.
            held = r["width"] * r["height"] * 3
            allowed += held
        line = (f"{r['name']:6}: logon run {mb(r['peak_logon'])}, no change due {mb(r['peak_idle'])}: beyond "
                f"{mb(beyond)}; allowed {mb(allowed)}"
                + (f" (coefficients {mb(coefficients)} + 8 MB)" if coefficients else "")
                + (f" (the turned copy {mb(held)} + 8 MB)" if held else "")
                + f": {beyond / allowed:5.2f} of it ({verdict(beyond <= allowed)})")
        if have_djpeg:
            line += f"; djpeg {mb(r['peak_djpeg'])}"
        print(line)


def conversion_as_both(runner, pictures, work, runs):
    as_windows_10(runner, True)
    try:
        conversion(runner, pictures, work, runs)
    finally:
        as_windows_10(runner, False)


def startup(runner, work, runs):
    """The window run with a list of 1024 pictures, from process start to the
    first painted main window (the first wait for input), against a minimal
    program that does the window run's required work (a window, the status
    bar and a sorted list box of the same 1024 names) and against a bare
    minimal window, each started the same way."""
    folder = os.path.join(work, "startup")
    pictures = os.path.join(folder, "pictures")
    os.makedirs(pictures, exist_ok=True)
    names = []
    tiny = bytes([66, 77, 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0]
                 + [0] * 4 + [4, 0, 0, 0] + [0] * 16 + [0x20, 0x80, 0xE0, 0])
    for i in range(1024):
        path = os.path.join(pictures, f"picture{i:04}.bmp")
        if not os.path.exists(path):
            with open(path, "wb") as f:
                f.write(tiny)
        names.append(windows_path(path))
    text = settings_text(names, 1)
    exe = os.path.join(folder, "Murivo.exe")
    shutil.copy(runner.murivo, exe)
    listed = os.path.join(folder, "names.txt")
    with open(listed, "wb") as f:
        f.write("".join(name + "\r\n" for name in names).encode("cp1251"))
    timer = os.path.join(runner.build, "bench", "start_to_idle.exe")
    minimal = os.path.join(runner.build, "bench", "minimal_window.exe")
    minimal_list = os.path.join(runner.build, "bench", "minimal_list_window.exe")
    murivo_times, list_times, minimal_times = [], [], []
    # Each round starts at another program, so that none always comes
    # first after the other two.
    order = ["murivo", "list", "minimal"]
    for round_ in range(runs):
        with open(os.path.join(folder, "MV.ini"), "wb") as f:
            f.write(text)
        for which in order[round_ % 3:] + order[:round_ % 3]:
            if which == "murivo":
                _, _, out = runner.run(timer, "1", "Murivo", windows_path(exe))
                murivo_times.append(float(out.split()[0]) / 1000)
            elif which == "list":
                _, _, out = runner.run(timer, "1", "MinimalList",
                                       f"{windows_path(minimal_list)} {windows_path(listed)}")
                list_times.append(float(out.split()[0]) / 1000)
            else:
                _, _, out = runner.run(timer, "1", "MinimalWindow", windows_path(minimal))
                minimal_times.append(float(out.split()[0]) / 1000)
    m, l, b = median(murivo_times), median(list_times), median(minimal_times)
    print("\n== Start-up: the window run with 1024 pictures, process start to the first painted window ==")
    print(f"murivo {ms(m)}, minimal window with status bar and list of 1024 {ms(l)}: {m / l:5.2f} x "
          f"(goal <= 1.15: {verdict(m / l <= 1.15)})")
    print(f"murivo {ms(m)}, bare minimal window {ms(b)}: {m / b:5.2f} x")
    # The list's fill alone, in one process: the names as the window run
    # lists them at start, against the sorting list box's own adds.
    phases = os.path.join(runner.build, "bench", "phases.exe")
    _, _, out = runner.run(phases, "listing", windows_path(listed), str(runs + runs % 2))
    samples = [line.split() for line in out.splitlines() if line.strip()]
    for s in samples:
        if int(s[2]) != len(names) or int(s[3]) != len(names):
            raise RuntimeError(f"the listing of {len(names)} names gave {s[2]} rows, the list box's own {s[3]}")
    listing = median(float(s[0]) for s in samples) / 1000
    own = median(float(s[1]) for s in samples) / 1000
    print(f"listing the 1024 names {ms(listing)}, the list box's own sorted adds {ms(own)}: {listing / own:5.2f} x")


def folder_import(runner, work, runs):
    """The folder import of trees of 0, 128, 512 and 1024 JPEG-named files,
    in one process, against a bare walk of the same tree that adds the same
    names to a sorting list box; the two take turns at going first."""
    phases = os.path.join(runner.build, "bench", "phases.exe")
    results = {}
    for size in [0, 128, 512, 1024]:
        tree = os.path.join(work, f"import{size}")
        if not os.path.isdir(tree):
            os.makedirs(tree)
            for i in range(size):
                sub = os.path.join(tree, f"folder{i % 8}", f"inner{i % 3}")
                os.makedirs(sub, exist_ok=True)
                with open(os.path.join(sub, f"picture{i:04}.jpg"), "wb") as f:
                    f.write(b"\xff\xd8")
        # An even count, so that each goes first as often as the other.
        _, _, out = runner.run(phases, "import", windows_path(tree), str(runs + runs % 2))
        samples = [line.split() for line in out.splitlines() if line.strip()]
        for s in samples:
            if int(s[2]) != size or int(s[3]) != size:
                raise RuntimeError(f"import of {size} files listed {s[2]}, the bare walk {s[3]}")
        results[size] = (median(float(s[0]) for s in samples) / 1000, median(float(s[1]) for s in samples) / 1000)
    print("\n== Folder import: trees of JPEG-named files, in one process ==")
    for size, (imported, walked) in results.items():
        ratio = f"{imported / walked:5.2f} x" if walked > 0 else "-"
        print(f"{size:5} files: import {ms(imported)}, bare walk + LB_ADDSTRING {ms(walked)}: {ratio}")
    fixed = results[0][0]
    allowed = fixed + 8 * (results[128][0] - fixed)
    to_walk = results[1024][0] / results[1024][1]
    print(f"1024 files {ms(results[1024][0])} against the fixed cost (0 files) + 8 x (128 files - fixed cost) = "
          f"{ms(allowed)}: {results[1024][0] / allowed:5.2f} x (goal <= 1.00, linear: "
          f"{verdict(results[1024][0] <= allowed)})")
    print(f"1024 against the bare walk: {to_walk:5.2f} x (goal <= 3: {verdict(to_walk <= 3)})")


def preview_samples(runner, picture, runs):
    """phases.exe's preview mode on picture: one dict of seconds a run."""
    phases = os.path.join(runner.build, "bench", "phases.exe")
    _, _, out = runner.run(phases, "preview", windows_path(picture), str(runs))
    keys = ["decode", "selected", "repaint", "viewer", "eighth", "bare_box", "decode_box", "render_box",
            "bare_viewer", "decode_viewer", "render_viewer"]
    samples = []
    for line in out.splitlines():
        if line.strip():
            values = line.split()
            sample = {key: float(value) / 1000 for key, value in zip(keys, values)}
            sample["box_eighths"], sample["viewer_eighths"] = int(values[-2]), int(values[-1])
            samples.append(sample)
    return samples


def preview_steps(figures, decode, box_eighths, viewer_eighths):
    """Where the time of the preview and of the viewer goes, each step alone
    against the bare full decode (for information)."""
    for area, eighths, request in (("box", box_eighths, "selected"), ("viewer", viewer_eighths, "viewer")):
        print(f"  {area}: bare decode at {eighths}/8 {ms(figures['bare_' + area])} "
              f"({figures['bare_' + area] / decode:5.2f} x), the program's decode at that size "
              f"{ms(figures['decode_' + area])} ({figures['decode_' + area] / decode:5.2f} x), decoded and averaged "
              f"into a bitmap {ms(figures['render_' + area])} ({figures['render_' + area] / decode:5.2f} x), "
              f"the whole request {ms(figures[request])} ({figures[request] / decode:5.2f} x)")


def preview(runner, pictures, runs):
    """A selection change that previews a 24-megapixel JPEG up to its
    painted preview, a repaint with the rendering cached, and opening the
    viewer on it up to its painted picture, in one process, against the
    bare decode of the same file in the same process; then each step of the
    preview and the viewer alone."""
    samples = preview_samples(runner, os.path.join(pictures, "mp24.jpg"), runs)
    figures = {key: median(s[key] for s in samples) for key in samples[0]}
    decode = figures["decode"]
    # Each ratio is the median of the runs' own ratios: pair by pair.
    ratio = {key: median(s[key] / s["decode"] for s in samples) for key in samples[0]}
    print("\n== Preview of a 24-megapixel JPEG, in one process ==")
    print(f"bare decode {ms(decode)}; the same at 1/8, the least a shown-smaller decode costs, "
          f"{ms(figures['eighth'])}: {ratio['eighth']:5.2f} x (for information)")
    print(f"selection change to painted preview {ms(figures['selected'])}: {ratio['selected']:5.2f} x the decode "
          f"(goal <= 0.40: {verdict(ratio['selected'] <= 0.4)})")
    repaint = figures["repaint"]
    print(f"repaint with the rendering cached {ms(repaint)}: 1/{figures['selected'] / max(repaint, 1e-9):.0f} of "
          f"the selection change (goal <= 1/200: {verdict(repaint * 200 <= figures['selected'])})")
    print(f"opening the viewer at the screen's size to its painted picture {ms(figures['viewer'])}: "
          f"{ratio['viewer']:5.2f} x the decode (goal <= 0.70: {verdict(ratio['viewer'] <= 0.7)})")
    print("where the time goes (for information):")
    preview_steps(figures, decode, samples[0]["box_eighths"], samples[0]["viewer_eighths"])


def png_decode(runner, pictures, runs):
    """A 24-megapixel PNG decoded by the program's decoder into a sink that
    keeps nothing, against a minimal libpng decode of the same file, pair
    by pair in one process."""
    exe = os.path.join(runner.build, "bench", "png_decode.exe")
    picture = windows_path(os.path.join(pictures, "mp24.png"))
    _, _, out = runner.run(exe, picture, str(runs))
    samples = [line.split() for line in out.splitlines() if line.strip()]
    ours = median(float(s[0]) / 1000 for s in samples)
    bare = median(float(s[1]) / 1000 for s in samples)
    ratio = median(float(s[0]) / float(s[1]) for s in samples)
    print("\n== PNG decode of a 24-megapixel picture, in one process ==")
    print(f"minimal libpng decode {ms(bare)}")
    print(f"the program's decoder {ms(ours)}: {ratio:5.2f} x (goal <= 1.10: {verdict(ratio <= 1.1)})")


def png_logon(runner, pictures, work, runs):
    """The logon run (-w) converting a 24-megapixel PNG picture (true colour,
    not interlaced), against its limit: a process that does nothing, plus a
    minimal libpng decode and one write of the same bytes inside one
    process; and its peak working set beyond the same process finding no
    change due."""
    logon_against_floor(runner, os.path.join(pictures, "mp24.png"), work, runs, "PNG", "minimal libpng decode")


def tiff_logon(runner, pictures, work, runs):
    """The same for a 24-megapixel TIFF picture (LZW), which the system's
    imaging component decodes, against a bare decode of the whole picture
    through the same component and one write."""
    logon_against_floor(runner, os.path.join(pictures, "mp24.tif"), work, runs, "TIFF",
                        "bare decode through the imaging component")


def logon_against_floor(runner, picture, work, runs, name, floor_words):
    minimal = os.path.join(runner.build, "bench", "minimal_gui.exe")
    floor = os.path.join(runner.build, "bench", "decode_and_write.exe")
    folders = {}
    for kind, due in [("due", True), ("idle", False)]:
        folder = os.path.join(work, name.lower() + "-" + kind)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copy(runner.murivo, os.path.join(folder, "Murivo.exe"))
        with open(os.path.join(folder, "MV.ini"), "wb") as f:
            f.write(one_picture_settings(windows_path(picture), due))
        folders[kind] = folder
    processes = [("logon", os.path.join(folders["due"], "Murivo.exe"), ["-w"], folders["due"]),
                 ("idle", os.path.join(folders["idle"], "Murivo.exe"), ["-w"], folders["idle"]),
                 ("minimal", minimal, [], folders["due"])]
    times = {key: [] for key, *_ in processes}
    peaks = {key: [] for key, *_ in processes}
    for i in range(runs):
        turn = processes[i % len(processes):] + processes[:i % len(processes)]
        for key, exe, args, cwd in turn:
            elapsed, peak, _ = runner.run(exe, *args, cwd=cwd)
            times[key].append(elapsed)
            peaks[key].append(peak)
    wallpaper = os.path.join(folders["due"], "Wallpaper.bmp")
    if not os.path.exists(wallpaper):
        raise RuntimeError(name + ": the run wrote no Wallpaper.bmp")
    _, _, output = runner.run(floor, windows_path(picture), windows_path(os.path.join(folders["due"], "floor.bin")),
                              str(runs))
    samples = [line.split() for line in output.splitlines() if line.strip()]
    decode = median(float(s[0]) for s in samples) / 1000
    write = median(float(s[1]) for s in samples) / 1000
    width, height = int(samples[0][2]), int(samples[0][3])
    logon, idle, process = (median(times[k]) for k in ("logon", "idle", "minimal"))
    limit = process + decode + write
    print(f"\n== {name} conversion: Murivo.exe -w with a 24-megapixel {name} due, process start to exit ==")
    print(f"median of {runs} runs each; limit = empty GUI process + {floor_words} + one write")
    print(f"{width}x{height}: limit {ms(limit)} (process {ms(process)}, decode {ms(decode)}, write {ms(write)}); "
          f"no change due {ms(idle)} (for information)")
    print(f"logon run -w {ms(logon)}: vs limit {logon / limit:5.2f} x (goal <= 1.15: {verdict(logon <= 1.15 * limit)})")
    beyond = median(peaks["logon"]) - median(peaks["idle"])
    allowed = 8 * 2**20
    print(f"memory: logon run {mb(median(peaks['logon']))}, no change due {mb(median(peaks['idle']))}: beyond "
          f"{mb(beyond)}; allowed {mb(allowed)}: {verdict(beyond <= allowed)}")


def png_preview(runner, pictures, runs):
    """The preview and the viewer of a 24-megapixel PNG, in one process,
    against the minimal libpng decode of the same file in that process."""
    samples = preview_samples(runner, os.path.join(pictures, "mp24.png"), runs)
    figures = {key: median(s[key] for s in samples) for key in samples[0]}
    ratio = {key: median(s[key] / s["decode"] for s in samples) for key in samples[0]}
    print("\n== Preview of a 24-megapixel PNG, in one process ==")
    print(f"minimal libpng decode {ms(figures['decode'])}")
    print(f"selection change to painted preview {ms(figures['selected'])}: {ratio['selected']:5.2f} x the decode")
    print(f"repaint with the rendering cached {ms(figures['repaint'])}: {ratio['repaint']:7.4f} x the decode")
    print(f"opening the viewer to its painted picture {ms(figures['viewer'])}: {ratio['viewer']:5.2f} x the decode")


def placement(runner, pictures, runs):
    """A 6000 x 4000 JPEG's rows fitted and filled at 1920 x 1080, as the
    wallpaper file of a desktop without fit or fill gets them, in one
    process, against the bare decode of the same file in the same process."""
    exe = os.path.join(runner.build, "bench", "placed_rows.exe")
    picture = windows_path(os.path.join(pictures, "mp24.jpg"))
    _, _, out = runner.run(exe, picture, str(runs))
    samples = [[float(v) / 1000 for v in line.split()] for line in out.splitlines() if line.strip()]
    decode, fit, fill = (median(s[i] for s in samples) for i in range(3))
    print("\n== Placement of a 24-megapixel picture at 1920 x 1080, in one process ==")
    print(f"bare decode {ms(decode)}")
    for name, took in (("fit", fit), ("fill", fill)):
        print(f"{name} {ms(took)}: {took / decode:5.2f} x the decode")


def composed(runner, pictures, work, runs):
    """The wallpaper file composed for two monitors of 1920 x 1080 from two
    24-megapixel JPEGs, against the two single changes of the same pictures
    (each converted on its own, placed at 1920 x 1080), pair by pair in one
    process; and the peak working set the composition takes in a fresh
    process, read by the process itself before and after it (a peak read
    from outside also counts what the forked runner held before its exec)."""
    exe = os.path.join(runner.build, "bench", "composed_change.exe")
    folder = os.path.join(work, "composed")
    os.makedirs(folder, exist_ok=True)
    args = [windows_path(os.path.join(pictures, "mp24.jpg")), windows_path(os.path.join(pictures, "mp24b.jpg")),
            windows_path(folder) + "\\"]
    _, _, out = runner.run(exe, "pair", *args, str(runs))
    samples = [[float(v) / 1000 for v in line.split()] for line in out.splitlines() if line.strip()]
    together, apart, stacked = (median(s[i] for s in samples) for i in range(3))
    ratio = median(s[0] / s[1] for s in samples)
    grown = {mode: [] for mode in ("composed", "singles")}
    for i in range(runs):
        for mode in (["composed", "singles"] if i % 2 == 0 else ["singles", "composed"]):
            before, after = (int(v) for v in runner.run(exe, mode, *args)[2].split())
            grown[mode].append(after - before)
    beyond, single = median(grown["composed"]), median(grown["singles"])
    print("\n== Composed change: two 24-megapixel JPEGs for two monitors of 1920 x 1080, in one process ==")
    print(f"two single changes (each placed at 1920 x 1080) {ms(apart)}")
    print(f"the composed file (3840 x 1080) {ms(together)}: {ratio:5.2f} x (goal <= 1.20: {verdict(ratio <= 1.2)})")
    print(f"memory the process's peak grows by: composed {mb(beyond)} "
          f"(goal <= 8 MB: {verdict(beyond <= 8 * 2**20)}), the two single changes {mb(single)}")
    print(f"the monitors one above the other (1920 x 2160; whole rows, gathered into writes of a megabyte, "
          f"where side by side each row of a monitor is a write of its own) {ms(stacked)}: "
          f"{median(s[0] / s[2] for s in samples):5.2f} x side by side against it (for information)")


def screen_depth(runner, work, runs):
    """The cost of asking the screen: a process that asks its depth one way
    (or its size), against the same process asking nothing."""
    exe = os.path.join(runner.build, "bench", "screen_depth.exe")
    ways = ["none", "metrics", "enum", "ic", "dc"]
    times = {way: [] for way in ways}
    for i in range(runs):
        for way in ways[i % len(ways):] + ways[:i % len(ways)]:
            times[way].append(runner.run(exe, way, cwd=work)[0])
    none = median(times["none"])
    print("\n== Asking the screen: one process each, start to exit ==")
    print(f"asking nothing {ms(none)}")
    for way, what in (("metrics", "its size (GetSystemMetrics)"), ("enum", "its depth by EnumDisplaySettings"),
                      ("ic", "its depth by an information context"), ("dc", "its depth by the desktop's DC")):
        took = median(times[way])
        print(f"{what:40} {ms(took)}: {took / none:5.2f} x, {ms(took - none)} more")


def logon_placed(runner, pictures, work, runs):
    """The logon run with a placement that scales ("fill"): the file placed
    at the session's screen size. A 24-megapixel JPEG against djpeg's full
    decode of the same file; the 24-megapixel PNG against a process that
    does nothing plus a minimal libpng decode and the full-size write; the
    memory of each beyond the same process finding no change due."""
    djpeg = os.path.join(runner.build, "bench", "djpeg.exe")
    minimal = os.path.join(runner.build, "bench", "minimal_gui.exe")
    floor = os.path.join(runner.build, "bench", "decode_and_write.exe")
    print("\n== Logon run with \"fill\": Murivo.exe -w, process start to exit ==")
    for name in ["mp24.jpg", "mp24.png"]:
        picture = os.path.join(pictures, name)
        folders = {}
        for kind, due in [("due", True), ("idle", False)]:
            folder = os.path.join(work, "placed-" + name + "-" + kind)
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            shutil.copy(runner.murivo, os.path.join(folder, "Murivo.exe"))
            with open(os.path.join(folder, "MV.ini"), "wb") as f:
                f.write(one_picture_settings(windows_path(picture), due) + b"Placement=fill\r\n")
            folders[kind] = folder
        processes = [("logon", os.path.join(folders["due"], "Murivo.exe"), ["-w"], folders["due"]),
                     ("idle", os.path.join(folders["idle"], "Murivo.exe"), ["-w"], folders["idle"]),
                     ("minimal", minimal, [], folders["due"])]
        if name.endswith(".jpg") and os.path.exists(djpeg):
            processes.append(("djpeg", djpeg, ["-dct", "float", "-bmp", "-outfile",
                                               windows_path(os.path.join(folders["due"], "djpeg.bmp")),
                                               windows_path(picture)], folders["due"]))
            processes.append(("djpeg_tiny", djpeg, ["-dct", "float", "-bmp", "-outfile",
                                                    windows_path(os.path.join(folders["due"], "tiny.bmp")),
                                                    windows_path(os.path.join(pictures, "tiny.jpg"))], folders["due"]))
        times = {key: [] for key, *_ in processes}
        peaks = {key: [] for key, *_ in processes}
        for i in range(runs):
            for key, exe, args, cwd in processes[i % len(processes):] + processes[:i % len(processes)]:
                elapsed, peak, _ = runner.run(exe, *args, cwd=cwd)
                times[key].append(elapsed)
                peaks[key].append(peak)
        wallpaper = os.path.join(folders["due"], "Wallpaper.bmp")
        if not os.path.exists(wallpaper):
            raise RuntimeError(f"{name}: the run wrote no Wallpaper.bmp")
        size = os.path.getsize(wallpaper)
        with open(wallpaper, "rb") as f:
            header = f.read(26)
        placed = f"{int.from_bytes(header[18:22], 'little')} x {int.from_bytes(header[22:26], 'little')}"
        logon = median(times["logon"])
        beyond = median(peaks["logon"]) - median(peaks["idle"])
        line = f"{name}: logon run {ms(logon)}, file {mb(size)} ({placed}), memory beyond no change due {mb(beyond)}"
        if "djpeg" in times:
            d = median(times["djpeg"])
            line += f"; djpeg's full decode {ms(d)}: {logon / d:5.2f} x (goal <= 0.55: {verdict(logon <= 0.55 * d)})"
            # Where the time goes: each process's own start and end (the
            # run that finds no change due; djpeg on an 8 x 8 picture) and
            # the work beyond it.
            idle, tiny = median(times["idle"]), median(times["djpeg_tiny"])
            line += (f"\n       beyond its own process: logon run {ms(logon - idle)} (process {ms(idle)}), djpeg "
                     f"{ms(d - tiny)} (process {ms(tiny)}): {(logon - idle) / (d - tiny):5.2f} x (for information)")
        else:
            _, _, output = runner.run(floor, windows_path(picture),
                                      windows_path(os.path.join(folders["due"], "floor.bin")), str(runs))
            samples = [line.split() for line in output.splitlines() if line.strip()]
            limit = (median(times["minimal"]) + median(float(s[0]) for s in samples) / 1000
                     + median(float(s[1]) for s in samples) / 1000)
            line += (f"; process + bare decode + full-size write {ms(limit)}: {logon / limit:5.2f} x "
                     f"(goal <= 1.00: {verdict(logon <= limit)})")
        print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", nargs="*", default=None)
    args = parser.parse_args()
    if args.runs < 5:
        sys.exit("at least 5 runs: the median of fewer says little on a shared machine")
    runner = Runner(args.build)
    data = os.path.join(runner.build, "bench-data")
    pictures = os.path.join(data, "pictures")
    subprocess.run(["bash", os.path.join(HERE, "make_pictures.sh"), pictures], check=True)
    work = os.path.join(data, "runs")
    os.makedirs(work, exist_ok=True)
    benchmarks = {"conversion": lambda: conversion_as_both(runner, pictures, work, args.runs),
                  "preview": lambda: preview(runner, pictures, args.runs),
                  "png": lambda: png_decode(runner, pictures, args.runs),
                  "png-logon": lambda: png_logon(runner, pictures, work, args.runs),
                  "png-preview": lambda: png_preview(runner, pictures, args.runs),
                  "tiff-logon": lambda: tiff_logon(runner, pictures, work, args.runs),
                  "placement": lambda: placement(runner, pictures, args.runs),
                  "composed": lambda: composed(runner, pictures, work, args.runs),
                  "logon-placed": lambda: logon_placed(runner, pictures, work, args.runs),
                  "screen": lambda: screen_depth(runner, work, args.runs),
                  "import": lambda: folder_import(runner, work, args.runs),
                  "startup": lambda: startup(runner, work, args.runs)}
    for name, bench in benchmarks.items():
        if args.only is None or name in args.only:
            bench()


if __name__ == "__main__":
    main()
