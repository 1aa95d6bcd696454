#!/usr/bin/env python3
"""The setup program end to end under Wine, as a user or an administrator's
script meets it: a default install clicked through, which turns the
change on (the autostart entry and the scheduled task); a silent install,
which does too, the files, the Start menu's two
shortcuts (the program, and its "next picture" command) and the
uninstall entry, the installed program's window-less run, an upgrade over
it, a silent uninstall, and what is gone and what stays (the user's own
placement given back); then an uninstall whose user says yes to removing
the list; and a silent install with /NOAUTOSTART, which leaves the change
off.

    setup_test.py SETUP MURIVO_EXE PRESS_BUTTONS_EXE WORK

It runs in a Wine prefix of its own under WORK (made once, copied fresh for
every run): the uninstaller removes the autostart values, which the other
tests' prefix holds, and the install writes the user's uninstall entries.
"""

import math
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools"))
from settings_file import settings_text as list_settings  # noqa: E402  (the tools' folder first)

SETUP = MURIVO_EXE = PRESS_BUTTONS = WORK = DISPLAY = None
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Murivo"
RUN_KEY = r"Software\Microsoft\Windows\CurrentVersion\Run"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
EARLIER_KEY = r"HKCU\Software\Murivo"


def wine_environment():
    env = dict(os.environ)
    env.update(WINEPREFIX=os.path.join(WORK, "wine"), WINEDEBUG="-all", LC_ALL="ru_RU.UTF-8", DISPLAY=DISPLAY,
               # No menu entries on the build machine for the Start menu's
               # shortcut, and no offer of Wine's .NET and HTML engines.
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    return env


def wine(*args, check=True):
    """Runs a Windows program; its exit code."""
    result = subprocess.run(["wine", *args], env=wine_environment(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if check and result.returncode != 0:
        raise AssertionError("wine %s: exit code %d\n%s" % (" ".join(args), result.returncode,
                                                           result.stdout.decode("utf-8", "replace")))
    return result.returncode


def wait_for_prefix():
    """Until every process of the prefix has ended (the uninstaller goes on
    in a copy of itself after the one started has returned)."""
    subprocess.run(["wineserver", "-w"], env=wine_environment(), timeout=120, check=True)


def start_x_server():
    """An X server of the test's own: the other tests' windows, keys and
    clicks on the shared screen would reach the editor and the uninstaller's
    pages here. It picks a free display itself."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        sys.exit("setup_test.py: the X server did not start")
    return server, ":" + number


def make_prefix():
    template = os.path.join(WORK, "template")
    if not os.path.exists(os.path.join(template, "system.reg")):
        shutil.rmtree(template, ignore_errors=True)
        env = wine_environment()
        env["WINEPREFIX"] = template
        subprocess.run(["wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        subprocess.run(["wineserver", "-w"], env=env, timeout=120, check=True)
    prefix = os.path.join(WORK, "wine")
    shutil.rmtree(prefix, ignore_errors=True)
    shutil.copytree(template, prefix, symlinks=True)
    # As in the tests' own session: the X server has no window manager,
    # which Wine would otherwise wait for at every hidden window.
    wine("reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f")


def windows_folder(variable):
    """A folder of the Wine user as Windows and as Linux name it."""
    result = subprocess.run(["wine", "cmd", "/c", "echo", "%" + variable + "%"], env=wine_environment(),
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=120, check=True)
    windows = result.stdout.decode("cp866").strip()
    unix = subprocess.run(["winepath", "-u", windows], env=wine_environment(), capture_output=True,
                          timeout=120, check=True).stdout.decode("utf-8").strip()
    return windows, unix.rstrip("/")


def export_key(key):
    """A registry key's values, {name: text or int}; None without the key."""
    out = os.path.join(WORK, "export.reg")
    if os.path.exists(out):
        os.remove(out)
    if wine("reg", "export", key, "Z:" + out.replace("/", "\\"), "/y", check=False) != 0:
        return None
    values = {}
    with open(out, encoding="utf-16") as f:
        for line in f.read().splitlines():
            if not line.startswith('"'):
                continue
            name, _, data = line.partition('"=')
            name = name[1:]
            if data.startswith("dword:"):
                values[name] = int(data[6:], 16)
            else:
                values[name] = data[1:-1].replace('\\"', '"').replace("\\\\", "\\")
    return values


def run_value(root, name):
    values = export_key(root + "\\" + RUN_KEY) or {}
    return values.get(name)


def tasks_folder():
    """Where Wine's Task Scheduler keeps the prefix's registered tasks."""
    return os.path.join(WORK, "wine", "drive_c", "windows", "system32", "tasks")


def register_task(name):
    """A task of that name, as the settings dialog of a copy registers it,
    through schtasks (Wine's takes a definition in UTF-16 only)."""
    xml = ('<?xml version="1.0" encoding="UTF-16"?>\r\n'
           '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">\r\n'
           '  <Triggers><SessionStateChangeTrigger><StateChange>SessionUnlock</StateChange>'
           '</SessionStateChangeTrigger></Triggers>\r\n'
           '  <Principals><Principal id="Author"><LogonType>InteractiveToken</LogonType></Principal></Principals>\r\n'
           '  <Settings><StartWhenAvailable>true</StartWhenAvailable></Settings>\r\n'
           '  <Actions Context="Author"><Exec><Command>"C:\\Murivo\\Murivo.exe"</Command>'
           '<Arguments>-t</Arguments></Exec></Actions>\r\n'
           '</Task>\r\n')
    path = os.path.join(WORK, "task.xml")
    with open(path, "wb") as f:
        f.write(xml.encode("utf-16"))
    wine("schtasks", "/create", "/tn", name, "/xml", "Z:" + path.replace("/", "\\"))


def read_shortcut(path):
    """What a shell link file (.lnk, the Shell Link binary format) starts:
    {"target", "arguments", "working_dir", "icon", "icon_index"}. The target is the local
    path of its link information where it has one; the strings are read
    as they are stored, UTF-16 or the code page's."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 76 or int.from_bytes(data[0:4], "little") != 0x4C:
        raise AssertionError("%s is no shell link" % path)
    flags = int.from_bytes(data[20:24], "little")
    icon_index = int.from_bytes(data[56:60], "little", signed=True)
    unicode = bool(flags & 0x80)
    at = 76
    if flags & 0x01:  # the target's item id list
        at += 2 + int.from_bytes(data[at:at + 2], "little")
    target = None
    if flags & 0x02:  # the link information
        size = int.from_bytes(data[at:at + 4], "little")
        info = data[at:at + size]
        info_flags = int.from_bytes(info[8:12], "little")
        if info_flags & 0x01:
            offset = int.from_bytes(info[16:20], "little")
            target = info[offset:info.index(b"\0", offset)].decode("cp1251")
        at += size
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative_path"), (0x10, "working_dir"), (0x20, "arguments"),
                      (0x40, "icon")):
        if not flags & bit:
            continue
        count = int.from_bytes(data[at:at + 2], "little")
        at += 2
        length = count * 2 if unicode else count
        # Wine's shell counts a terminating zero in, Windows' does not.
        strings[name] = data[at:at + length].decode("utf-16-le" if unicode else "cp1251").rstrip("\0")
        at += length
    return {"target": target, "arguments": strings.get("arguments", ""), "working_dir": strings.get("working_dir"),
            "icon": strings.get("icon"), "icon_index": icon_index}


def settings_text(picture, shown, last_change, placement=None):
    """One picture's list; a chosen placement on its line after the entries."""
    text = list_settings([picture], 1, last_change, [shown])
    return text + (b"Placement=%s\r\n" % placement.encode("ascii") if placement else b"")


class SetupProgram(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        make_prefix()
        cls.folder_windows, local = windows_folder("LOCALAPPDATA")
        cls.folder_windows += r"\Programs\Murivo"
        cls.folder = local + "/Programs/Murivo"
        _, roaming = windows_folder("APPDATA")
        programs = roaming + "/Microsoft/Windows/Start Menu/Programs/"
        cls.shortcut = programs + "Murivo.lnk"
        cls.next_shortcut = programs + "Следующая картинка.lnk"
        with open(MURIVO_EXE, "rb") as f:
            cls.program = f.read()

    def in_folder(self, name):
        return os.path.join(self.folder, name)

    def entries(self):
        return sorted(os.listdir(self.folder))

    def desktop(self):
        """The desktop settings; value names are not case-sensitive, the
        prefix has "Wallpaper"."""
        return {name.lower(): value for name, value in (export_key(DESKTOP_KEY) or {}).items()}

    def earlier_wallpaper(self):
        return (export_key(EARLIER_KEY) or {}).get("EarlierWallpaper")

    def placement(self):
        """The desktop's WallpaperStyle and TileWallpaper, None for a value
        that is not there."""
        desktop = self.desktop()
        return desktop.get("wallpaperstyle"), desktop.get("tilewallpaper")

    def set_placement(self, style, tile):
        for name, value in (("WallpaperStyle", style), ("TileWallpaper", tile)):
            if value is None:
                wine("reg", "delete", DESKTOP_KEY, "/v", name, "/f", check=False)
            else:
                wine("reg", "add", DESKTOP_KEY, "/v", name, "/d", value, "/f")

    def own_task(self):
        """This install's task, named as the program names it: "Murivo " and
        the folder, its \\ and : written as _."""
        return "Murivo " + self.folder_windows.replace("\\", "_").replace(":", "_")

    def tasks(self):
        return sorted(os.listdir(tasks_folder())) if os.path.isdir(tasks_folder()) else []

    def assert_change_on(self, on):
        """The autostart entry and the scheduled task, as the settings
        dialog's checked boxes leave them, or neither."""
        command = '"%s\\Murivo.exe" -w' % self.folder_windows
        self.assertEqual(run_value("HKCU", "WinMurivo"), command if on else None)
        self.assertEqual(self.own_task() in self.tasks(), on, self.tasks())

    def read_texts(self, name):
        """The texts press_buttons wrote, one block for each button it
        pressed (the caption and the controls' texts of its window)."""
        with open(os.path.join(WORK, name), encoding="utf-8") as f:
            return f.read().split("==\n")[1:]

    def test_install_run_upgrade_and_uninstall(self):
        # --- A silent install into a new prefix: the change is on.
        self.assertEqual(wine(SETUP, "/S"), 0)
        self.assertEqual(self.entries(), ["Licenses", "Murivo.exe", "Uninstall.exe"])
        self.assert_change_on(True)
        with open(self.in_folder("Murivo.exe"), "rb") as f:
            self.assertEqual(f.read(), self.program, "not the program that was built")
        # The notices of the libraries built into the program.
        self.assertEqual(sorted(os.listdir(self.in_folder("Licenses"))),
                         ["giflib-COPYING.txt", "libjpeg-turbo-LICENSE.txt", "libjpeg-turbo-README.ijg.txt",
                          "libpng-LICENSE.txt", "libwebp-COPYING.txt", "libwebp-PATENTS.txt", "zlib-LICENSE.txt"])
        with open(os.path.join(self.folder, "Licenses", "libpng-LICENSE.txt"), "rb") as f:
            self.assertIn(b"PNG Reference Library License", f.read())
        with open(self.shortcut, "rb") as f:
            link = f.read()
        target = self.folder_windows + r"\Murivo.exe"
        self.assertTrue(target.encode("utf-16-le") in link or target.encode("cp1251") in link,
                        "the shortcut does not start the installed program")
        # The second shortcut, which users pin to the taskbar: the program
        # with -next, in its own folder, with its icon.
        self.assertTrue(os.path.exists(self.next_shortcut), "no shortcut for the next picture")
        self.assertEqual(read_shortcut(self.next_shortcut), {
            "target": target, "arguments": "-next", "working_dir": self.folder_windows, "icon": target,
            "icon_index": 0})

        entry = export_key(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no uninstall entry")
        size = os.path.getsize(self.in_folder("Murivo.exe")) + os.path.getsize(self.in_folder("Uninstall.exe"))
        self.assertEqual(entry, {
            "EstimatedSize": math.ceil(size / 1024),  # in KB
            "DisplayName": "Murivo",
            "DisplayVersion": "2.5",
            "Publisher": "Авторы Murivo",
            "DisplayIcon": self.folder_windows + r"\Murivo.exe,0",
            "UninstallString": '"%s\\Uninstall.exe"' % self.folder_windows,
            "QuietUninstallString": '"%s\\Uninstall.exe" /S' % self.folder_windows,
            "InstallLocation": self.folder_windows,
            "NoModify": 1,
            "NoRepair": 1,
        })

        # --- The installed program's window-less run writes its list and
        # its wallpaper file beside itself, and its placement over a
        # desktop that had none.
        picture = os.path.join(WORK, "picture.jpg")
        subprocess.run(["convert", "-size", "64x48", "gradient:#ff9a3c-#5b1a6e", picture], check=True)
        picture_windows = "Z:" + picture.replace("/", "\\")
        with open(self.in_folder("MV.ini"), "wb") as f:
            f.write(settings_text(picture_windows, 0, 0, "fill"))
        self.set_placement(None, None)
        self.assertEqual(wine(self.folder_windows + r"\Murivo.exe", "-w"), 0)
        self.assertEqual(self.placement(), ("10", "0"))
        with open(self.in_folder("Wallpaper.bmp"), "rb") as f:
            self.assertEqual(f.read(2), b"BM")
        with open(self.in_folder("MV.ini"), "rb") as f:
            settings = f.read()
        self.assertIn(b"Was1=1\r\n", settings, "the picture is not marked shown")
        self.assertNotIn(b"LastChange=0\r\n", settings)
        self.assertIn(b"Placement=fill\r\n", settings)
        # Value names are not case-sensitive; the prefix has it as "Wallpaper".
        desktop = {name.lower(): value for name, value in export_key(DESKTOP_KEY).items()}
        self.assertEqual(desktop.get("wallpaper"), self.folder_windows + r"\Wallpaper.bmp")

        # --- The shortcut for the next picture, started as the Start menu
        # starts it (through the shell), with a change due: a new
        # wallpaper file, the picture marked shown, without a window.
        os.remove(self.in_folder("Wallpaper.bmp"))
        with open(self.in_folder("MV.ini"), "wb") as f:
            f.write(settings_text(picture_windows, 0, 0))
        self.assertEqual(wine("start", "/wait", "/unix", self.next_shortcut), 0)
        wait_for_prefix()
        with open(self.in_folder("Wallpaper.bmp"), "rb") as f:
            self.assertEqual(f.read(2), b"BM", "the shortcut changed no picture")
        with open(self.in_folder("MV.ini"), "rb") as f:
            settings = f.read()
        self.assertIn(b"Was1=1\r\n", settings, "the picture is not marked shown")
        self.assertNotIn(b"LastChange=0\r\n", settings)

        # --- An upgrade over it: the program is replaced, the user's list,
        # the wallpaper file and a file of the user's own stay as they are.
        with open(self.in_folder("Murivo.exe"), "wb") as f:
            f.write(b"MZ an earlier version")
        with open(self.in_folder("Notes.txt"), "wb") as f:
            f.write(b"the user's own\r\n")
        with open(self.in_folder("Wallpaper.bmp"), "rb") as f:
            wallpaper = f.read()
        self.assertEqual(wine(SETUP, "/S"), 0)
        with open(self.in_folder("Murivo.exe"), "rb") as f:
            self.assertEqual(f.read(), self.program, "the program was not replaced")
        with open(self.in_folder("MV.ini"), "rb") as f:
            self.assertEqual(f.read(), settings, "the upgrade changed the list")
        with open(self.in_folder("Wallpaper.bmp"), "rb") as f:
            self.assertEqual(f.read(), wallpaper)
        self.assertEqual(self.entries(),
                         ["Licenses", "MV.ini", "Murivo.exe", "Notes.txt", "Uninstall.exe", "Wallpaper.bmp"])

        # --- A silent uninstall, with the autostart entry of this install
        # under the user's key, one of a portable copy elsewhere under the
        # machine's key (an earlier version wrote there), and a value of
        # another program beside each.
        command = '"%s\\Murivo.exe" -w' % self.folder_windows
        portable = '"C:\\Murivo\\Murivo.exe" -w'
        wine("reg", "add", "HKCU\\" + RUN_KEY, "/v", "WinMurivo", "/d", command.upper(), "/f")
        wine("reg", "add", "HKLM\\" + RUN_KEY, "/v", "WinMurivo", "/d", portable, "/f")
        for root in ("HKCU", "HKLM"):
            wine("reg", "add", root + "\\" + RUN_KEY, "/v", "Other", "/d", "other.exe", "/f")
        with open(self.in_folder("MV.ini.damaged"), "wb") as f:
            f.write(b"[MV]\r\n")
        # The scheduled task of this install, and the one of a portable
        # copy in C:\Murivo, named as the program names them: "Murivo " and
        # the folder, its \ and : written as _.
        # The install registered its own.
        own_task = self.own_task()
        portable_task = "Murivo C__Murivo"
        register_task(portable_task)
        self.assertEqual(self.tasks(), sorted([own_task, portable_task]))
        # The wallpaper the user had before Murivo is a file gone since.
        wine("reg", "add", EARLIER_KEY, "/v", "EarlierWallpaper", "/d", r"C:\gone\holiday.bmp", "/f")
        self.assertEqual(wine(self.in_folder("Uninstall.exe"), "/S"), 0)
        wait_for_prefix()
        self.assertEqual(os.listdir(tasks_folder()), [portable_task], "this copy's task alone goes")
        # The desktop goes to the system's default rather than keep a
        # picture of a program that is gone; the value goes too. The
        # placement values it had not before Murivo's are gone.
        self.assertEqual(self.desktop().get("wallpaper"), "")
        self.assertIsNone(self.earlier_wallpaper())
        self.assertEqual(self.placement(), (None, None))
        self.assertEqual(export_key(EARLIER_KEY), None, "Murivo's key is left")
        # Silently the user's list, its damaged copy and the wallpaper file
        # stay, and nothing else is touched.
        self.assertEqual(self.entries(), ["MV.ini", "MV.ini.damaged", "Notes.txt", "Wallpaper.bmp"])
        with open(self.in_folder("MV.ini"), "rb") as f:
            self.assertEqual(f.read(), settings)
        self.assertFalse(os.path.exists(self.shortcut), "the shortcut is left")
        self.assertFalse(os.path.exists(self.next_shortcut), "the next picture's shortcut is left")
        self.assertIsNone(export_key(UNINSTALL_KEY), "the uninstall entry is left")
        self.assertIsNone(run_value("HKCU", "WinMurivo"), "the autostart entry is left")
        self.assertEqual(run_value("HKLM", "WinMurivo"), portable, "the portable copy's entry")
        for root in ("HKCU", "HKLM"):
            self.assertEqual(run_value(root, "Other"), "other.exe", "another program's autostart entry")

        # --- Installed again over what the user kept, and uninstalled by a
        # user who answers the question with Yes: the list, its damaged
        # copy and the wallpaper file go, the user's own file stays.
        # This time the entry under the machine's key is this install's.
        # Under Wine every process may write HKEY_LOCAL_MACHINE; on Windows
        # an uninstaller without administrator rights cannot remove it.
        self.assertEqual(wine(SETUP, "/S"), 0)
        wine("reg", "add", "HKLM\\" + RUN_KEY, "/v", "WinMurivo", "/d", command, "/f")
        # The second wallpaper file, which a conversion writes while another
        # program holds Wallpaper.bmp open, and what a stopped one left of
        # it go as well.
        for name in ("Wallpaper2.bmp", "Wallpaper2.bmp.tmp"):
            with open(self.in_folder(name), "wb") as f:
                f.write(b"BM")
        # The user's own wallpaper before Murivo's first change, which is
        # due at once, placed as the user had it: tiled.
        earlier = os.path.join(WORK, "earlier.bmp")
        subprocess.run(["convert", "-size", "8x8", "xc:#3c9aff", "BMP3:" + earlier], check=True)
        earlier_windows = "Z:" + earlier.replace("/", "\\")
        wine("reg", "add", DESKTOP_KEY, "/v", "WallPaper", "/d", earlier_windows, "/f")
        self.set_placement("0", "1")
        with open(self.in_folder("MV.ini"), "wb") as f:
            f.write(settings_text(picture_windows, 0, 0, "stretch"))
        self.assertEqual(wine(self.folder_windows + r"\Murivo.exe", "-w"), 0)
        self.assertEqual(self.desktop().get("wallpaper"), self.folder_windows + r"\Wallpaper.bmp")
        self.assertEqual(self.earlier_wallpaper(), earlier_windows)
        self.assertEqual(self.placement(), ("2", "0"))
        uninstaller = subprocess.Popen(["wine", self.in_folder("Uninstall.exe")], env=wine_environment(),
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        texts = os.path.join(WORK, "uninstall-texts.txt")
        if os.path.exists(texts):
            os.remove(texts)
        try:
            self.assertEqual(wine(PRESS_BUTTONS, "--texts", "Z:" + texts.replace("/", "\\"), "Удалить", "Да",
                                  "Закрыть", check=False), 0,
                             "the uninstaller's pages or its question did not come")
        finally:
            uninstaller.wait(timeout=120)
            wait_for_prefix()
        self.assertEqual(self.entries(), ["Notes.txt"])
        self.assertIsNone(export_key(UNINSTALL_KEY), "the uninstall entry is left")
        self.assertIsNone(run_value("HKLM", "WinMurivo"), "the autostart entry under the machine's key")
        # The pages name the program at the bottom, not the tool that made
        # them.
        pages = self.read_texts("uninstall-texts.txt")
        self.assertEqual(len(pages), 3)
        for page in (pages[0], pages[2]):
            self.assertIn("\nMurivo 2.5\n", page)
            self.assertNotIn("Nullsoft", page)
        # The earlier picture is the wallpaper again, tiled as it was, and
        # Murivo's values of it are gone.
        self.assertEqual(self.desktop().get("wallpaper"), earlier_windows)
        self.assertEqual(self.placement(), ("0", "1"))
        self.assertEqual(export_key(EARLIER_KEY), None, "Murivo's key is left")

        # --- With nothing of the user's left, the folder goes too. An
        # administrator's silent install that says /NOAUTOSTART leaves the
        # change off.
        os.remove(self.in_folder("Notes.txt"))
        self.assertEqual(wine(SETUP, "/S", "/NOAUTOSTART"), 0)
        self.assert_change_on(False)
        self.assertEqual(wine(self.in_folder("Uninstall.exe"), "/S"), 0)
        wait_for_prefix()
        self.assertFalse(os.path.exists(self.folder), "the empty folder is left")

    def setup_as_a_user(self, name, *buttons):
        """Runs the setup program as a user starts it, press_buttons
        pressing the buttons in turn; the texts of each page a button was
        pressed on, from the file `name`."""
        texts = os.path.join(WORK, name)
        if os.path.exists(texts):
            os.remove(texts)
        setup = subprocess.Popen(["wine", SETUP], env=wine_environment(), stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.assertEqual(wine(PRESS_BUTTONS, "--texts", "Z:" + texts.replace("/", "\\"), *buttons, check=False), 0,
                             "the setup's pages or its question did not come")
        finally:
            try:
                setup.wait(timeout=60)
            except subprocess.TimeoutExpired:
                # A page that did not come leaves the setup open.
                subprocess.run(["wineserver", "-k"], env=wine_environment(), check=False)
                setup.wait(timeout=60)
            wait_for_prefix()
        return self.read_texts(name)

    def test_a_default_install_turns_the_change_on(self):
        # The setup clicked through as a user does, the last page's boxes
        # as they come but the program's start (no window to close here).
        pages = self.setup_as_a_user("default-texts.txt", "Далее >", "Установить", "Запустить Murivo", "Готово")
        try:
            self.assertEqual(len(pages), 4)
            welcome, finish = pages[0], pages[3]
            # The welcome and the finish page name the program at the bottom
            # as the others do.
            for page in (welcome, finish):
                self.assertIn("\nMurivo 2.5\n", page)
            self.assertIn("\nМенять фон рабочего стола при входе в Windows\n", finish)
            self.assert_change_on(True)
            self.assertEqual(self.entries(), ["Licenses", "Murivo.exe", "Uninstall.exe"], "the program did not start")
        finally:
            # The next case starts from a prefix without Murivo.
            wine(self.in_folder("Uninstall.exe"), "/S", check=False)
            wait_for_prefix()
        self.assert_change_on(False)
        self.assertFalse(os.path.exists(self.folder))

    def test_the_pages_speak_for_the_program(self):
        # The setup program as a user starts it, stopped at its second page.
        pages = self.setup_as_a_user("setup-texts.txt", "Далее >", "Отмена", "Да")
        self.assertEqual(len(pages), 3)
        welcome, folder_page = pages[0], pages[1]
        # The program's name and version at the bottom, not the tool's.
        for page in (welcome, folder_page):
            self.assertIn("\nMurivo 2.5\n", page)
        for page in pages:
            self.assertNotIn("Nullsoft", page)
        # An install for the user alone: no administrator, no restart, and
        # no system files to update.
        self.assertIn("Эта программа установит Murivo 2.5 только для вас, в папку вашей учётной записи. "
                      "Права администратора для этого не нужны, перезагрузка компьютера тоже.\n\n"
                      "Если Murivo уже установлен, ваш список картинок останется прежним.\n\n", welcome)
        self.assertNotIn("системные файлы", welcome)
        self.assertFalse(os.path.exists(self.folder), "a stopped setup installed something")


def main():
    global SETUP, MURIVO_EXE, PRESS_BUTTONS, WORK, DISPLAY
    if len(sys.argv) != 5:
        sys.exit("usage: setup_test.py SETUP MURIVO_EXE PRESS_BUTTONS_EXE WORK")
    SETUP, MURIVO_EXE, PRESS_BUTTONS, WORK = (os.path.abspath(a) for a in sys.argv[1:])
    os.makedirs(WORK, exist_ok=True)
    x_server, DISPLAY = start_x_server()
    try:
        suite = unittest.defaultTestLoader.loadTestsFromTestCase(SetupProgram)
        result = unittest.TextTestRunner(verbosity=2).run(suite)
        subprocess.run(["wineserver", "-k"], env=wine_environment(), check=False)
    finally:
        x_server.terminate()
        x_server.wait(timeout=30)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
